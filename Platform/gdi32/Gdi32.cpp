// Headless graphics: fonts as objects with a live count (so tests see
// leaks), device contexts that answer 96 pixels per inch, and text
// metrics and extents from a fixed rule instead of real glyphs:
// a character is as high as tmHeight = |height| * 13 / 11 and on average
// |height| * 6 / 11 wide (MS Shell Dlg 8 at 96 dpi: 13 and 6 pixels);
// "il.,:;'!| " count half, "mwMW" one and a half, other characters one.
#include <windows.h>
#include <lurplat_ui_test.h>
#include <pthread.h>
#include <string.h>

#include <new>
#include <unordered_map>

namespace {

constexpr int kDpi = 96;

enum class Kind { kFont, kDc };

struct Object {
  Kind kind;
  LOGFONTA font;     // fonts
  HGDIOBJ selected;  // device contexts: the font selected
};

pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
uintptr_t g_next = 0x30040;
LONG g_live_fonts = 0;
LOGFONTA g_stock_font;
const HGDIOBJ kStockFont = (HGDIOBJ)(uintptr_t)0x3000C;

std::unordered_map<uintptr_t, Object> &objects() {
  // Never destroyed: it is still reached while the process exits, when
  // thread-local clean-up and static destructors run in no fixed order.
  using Table = std::unordered_map<uintptr_t, Object>;
  alignas(Table) static unsigned char storage[sizeof(Table)];
  static Table *table = new (storage) Table();
  return *table;
}

struct Guard {
  Guard() { pthread_mutex_lock(&g_lock); }
  ~Guard() { pthread_mutex_unlock(&g_lock); }
};

Object *find(HGDIOBJ h) {
  auto it = objects().find((uintptr_t)h);
  return it == objects().end() ? nullptr : &it->second;
}

HGDIOBJ add(const Object &o) {
  uintptr_t h = g_next;
  g_next += 4;
  objects()[h] = o;
  return (HGDIOBJ)h;
}

const LOGFONTA &stock_font() {
  if (!g_stock_font.lfFaceName[0]) {
    g_stock_font.lfHeight = -11;
    g_stock_font.lfWeight = FW_NORMAL;
    strcpy(g_stock_font.lfFaceName, "MS Shell Dlg");
  }
  return g_stock_font;
}

// The font of a device context (lock held).
LOGFONTA font_of_dc(Object *dc) {
  Object *f = dc ? find(dc->selected) : nullptr;
  return f && f->kind == Kind::kFont ? f->font : stock_font();
}

int pixel_height(const LOGFONTA &lf) {
  int h = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight * 11 / 13;
  return h ? h : 11;
}

int average_width(const LOGFONTA &lf) { return (pixel_height(lf) * 6 + 5) / 11; }

int char_width(const LOGFONTA &lf, unsigned c) {
  int avg = average_width(lf);
  if (strchr("il.,:;'!| ", (int)c) && c) return (avg + 1) / 2;
  if (c == 'm' || c == 'w' || c == 'M' || c == 'W') return avg * 3 / 2;
  if (c >= 0x2E80) return avg * 2;  // CJK and other wide scripts
  return avg;
}

// The extent of c characters (bytes of 1252, or UTF-16 units) by the rule.
template <class Unit>
BOOL text_extent(HDC hdc, const Unit *text, int c, LPSIZE size) {
  Guard g;
  Object *dc = find(hdc);
  if (!dc || dc->kind != Kind::kDc || !size || (c && !text) || c < 0) return FALSE;
  LOGFONTA lf = font_of_dc(dc);
  LONG width = 0;
  for (int i = 0; i < c; ++i) width += char_width(lf, (unsigned)text[i]);
  size->cx = width;
  size->cy = (pixel_height(lf) * 13 + 5) / 11;
  return TRUE;
}

}  // namespace

extern "C" {

LONG lurplat_live_font_count(void) {
  Guard g;
  return g_live_fonts;
}

HFONT WINAPI CreateFontIndirectA(const LOGFONTA *lplf) {
  if (!lplf) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Guard g;
  Object o = {Kind::kFont, *lplf, nullptr};
  o.font.lfFaceName[LF_FACESIZE - 1] = '\0';
  ++g_live_fonts;
  return (HFONT)add(o);
}

HFONT WINAPI CreateFontIndirectW(const LOGFONTW *lplf) {
  if (!lplf) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LOGFONTA a;
  memcpy(&a, lplf, offsetof(LOGFONTA, lfFaceName));
  WideCharToMultiByte(CP_ACP, 0, lplf->lfFaceName, LF_FACESIZE, a.lfFaceName, LF_FACESIZE, nullptr, nullptr);
  return CreateFontIndirectA(&a);
}

BOOL WINAPI DeleteObject(HGDIOBJ ho) {
  Guard g;
  if (ho == kStockFont) return TRUE;  // stock objects are never deleted
  Object *o = find(ho);
  if (!o || o->kind == Kind::kDc) return FALSE;
  --g_live_fonts;
  objects().erase((uintptr_t)ho);
  return TRUE;
}

DWORD WINAPI GetObjectType(HGDIOBJ h) {
  Guard g;
  if (h == kStockFont) return OBJ_FONT;
  Object *o = find(h);
  if (!o) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return o->kind == Kind::kFont ? OBJ_FONT : OBJ_MEMDC;
}

int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv) {
  Guard g;
  Object *o = find(h);
  const LOGFONTA *lf = h == kStockFont ? &stock_font() : o && o->kind == Kind::kFont ? &o->font : nullptr;
  if (!lf) return 0;
  if (!pv) return (int)sizeof(LOGFONTA);
  int n = c < (int)sizeof(LOGFONTA) ? c : (int)sizeof(LOGFONTA);
  if (n <= 0) return 0;
  memcpy(pv, lf, (size_t)n);
  return n;
}

HGDIOBJ WINAPI GetStockObject(int i) { return i == DEFAULT_GUI_FONT || i == SYSTEM_FONT ? kStockFont : nullptr; }

HDC WINAPI CreateCompatibleDC(HDC hdc) {
  (void)hdc;
  Guard g;
  Object o = {Kind::kDc, LOGFONTA(), kStockFont};
  return (HDC)add(o);
}

BOOL WINAPI DeleteDC(HDC hdc) {
  Guard g;
  Object *o = find(hdc);
  if (!o || o->kind != Kind::kDc) return FALSE;
  objects().erase((uintptr_t)hdc);
  return TRUE;
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
  Guard g;
  Object *dc = find(hdc);
  Object *f = find(h);
  if (!dc || dc->kind != Kind::kDc || (h != kStockFont && (!f || f->kind != Kind::kFont))) return nullptr;
  HGDIOBJ old = dc->selected;
  dc->selected = h;
  return old;
}

int WINAPI GetDeviceCaps(HDC hdc, int index) {
  Guard g;
  Object *dc = find(hdc);
  if (!dc || dc->kind != Kind::kDc) return 0;
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return kDpi;
    case HORZRES: return 1024;
    case VERTRES: return 768;
    case BITSPIXEL: return 32;
    default: return 0;
  }
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm) {
  Guard g;
  Object *dc = find(hdc);
  if (!dc || dc->kind != Kind::kDc || !lptm) return FALSE;
  LOGFONTA lf = font_of_dc(dc);
  int h = pixel_height(lf);
  memset(lptm, 0, sizeof *lptm);
  lptm->tmHeight = (h * 13 + 5) / 11;
  lptm->tmAscent = lptm->tmHeight * 4 / 5;
  lptm->tmDescent = lptm->tmHeight - lptm->tmAscent;
  lptm->tmInternalLeading = lptm->tmHeight - h;
  lptm->tmAveCharWidth = average_width(lf);
  lptm->tmMaxCharWidth = average_width(lf) * 2;
  lptm->tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
  lptm->tmDigitizedAspectX = lptm->tmDigitizedAspectY = kDpi;
  lptm->tmLastChar = 0xFF;
  lptm->tmDefaultChar = '?';
  lptm->tmBreakChar = ' ';
  lptm->tmCharSet = lf.lfCharSet;
  return TRUE;
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
  return text_extent(hdc, reinterpret_cast<const unsigned char *>(lpString), c, psizl);
}

BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl) {
  return text_extent(hdc, lpString, c, psizl);
}

}  // extern "C"
