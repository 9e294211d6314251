// The dialog manager: dialogs from binary templates (DLGTEMPLATE and
// DLGTEMPLATEEX, read as Windows reads them), the dialog window procedure,
// modal dialogs, EndDialog and the item functions.
#include "User32Internal.h"

#include <stdlib.h>
#include <string.h>

namespace lurui {
namespace {

// A reader over a template in memory; fields are WORD-aligned, items DWORD-aligned.
struct Reader {
  // Start of the template, kept so that align4 can round offsets rather than addresses.
  const BYTE *base;
  const BYTE *p;
  // Copying through memcpy lets a field sit at any address, since a string before it can leave the
  // reader off a DWORD boundary.
  WORD word() {
    WORD v;
    memcpy(&v, p, 2);
    p += 2;
    return v;
  }
  DWORD dword() {
    DWORD v;
    memcpy(&v, p, 4);
    p += 4;
    return v;
  }
  // Rounds the offset from base up to a multiple of 4: offset 26 becomes (26 + 3) & ~3 = 28, and
  // 28 stays 28. The address of the template itself plays no part, so a template that is not
  // DWORD-aligned still reads correctly.
  void align4() {
    size_t off = (size_t)(p - base);
    p = base + ((off + 3) & ~(size_t)3);
  }
  // A string or ordinal field: 0 (none), 0xFFFF + ordinal, or a string.
  void name(WORD *ordinal, Text *text) {
    *ordinal = 0;
    // Both outputs are reset first, so the caller can tell the forms apart: a nonzero ordinal
    // comes with an empty text, and a missing field leaves both empty.
    text->clear();
    WORD first = word();
    if (first == 0) return;
    if (first == 0xFFFF) {
      *ordinal = word();
      return;
    }
    text->push_back(first);
    for (WORD c; (c = word()) != 0;) text->push_back(c);
  }
  // For fields that have no ordinal form, the dialog title and the font face. An empty string
  // still takes up its one zero WORD.
  Text string() {
    Text t;
    for (WORD c; (c = word()) != 0;) t.push_back(c);
    return t;
  }
};

// One control as read from the template, in dialog units and not yet scaled. class_name and title
// count only where their ordinal is 0.
struct Item {
  DWORD style, ex_style;
  short x, y, cx, cy;
  DWORD id;
  WORD class_ordinal;
  Text class_name;
  WORD title_ordinal;
  Text title;
};

// The parsed dialog, independent of the template memory. The defaults matter for a standard
// template, which carries a point size and face but no weight, italic or charset.
struct Template {
  DWORD style = 0, ex_style = 0;
  WORD count = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  Text title;
  bool has_font = false;
  WORD point_size = 0, weight = FW_NORMAL;
  BYTE italic = 0, charset = DEFAULT_CHARSET;
  Text face;
  std::vector<Item> items;
};

// Walks the template once from front to back. Each field must be consumed even when its value is
// dropped, because the position of the next one depends on it.
bool parse(LPCDLGTEMPLATEA tpl, Template *out) {
  Reader r = {reinterpret_cast<const BYTE *>(tpl), reinterpret_cast<const BYTE *>(tpl)};
  bool ex = false;
  {
    WORD version, signature;
    memcpy(&version, r.p, 2);
    memcpy(&signature, r.p + 2, 2);
    // A standard template begins with its style DWORD, so these two WORDs are then the low and
    // high halves of the style. Only the pair 1 and 0xFFFF selects the extended layout.
    ex = version == 1 && signature == 0xFFFF;
  }
  WORD ordinal;
  Text ignored;
  if (ex) {
    r.p += 4;
    r.dword();  // help id
    // The extended layout stores the extended style before the style; the standard one stores them
    // the other way round. The items below differ in the same way.
    out->ex_style = r.dword();
    out->style = r.dword();
  } else {
    out->style = r.dword();
    out->ex_style = r.dword();
  }
  out->count = r.word();
  out->x = (short)r.word();
  out->y = (short)r.word();
  out->cx = (short)r.word();
  out->cy = (short)r.word();
  // Menu and class are read only to move the reader past them.
  r.name(&ordinal, &ignored);  // menu
  r.name(&ordinal, &ignored);  // class
  out->title = r.string();
  // The font fields exist only when this bit is set; reading them without it would swallow the
  // start of the first item.
  if (out->style & DS_SETFONT) {
    out->has_font = true;
    out->point_size = r.word();
    if (ex) {
      out->weight = r.word();
      out->italic = *r.p++;
      out->charset = *r.p++;
    }
    out->face = r.string();
  }
  for (WORD i = 0; i < out->count; ++i) {
    // The previous item or the header can end on any WORD, and the next item starts at the next
    // DWORD boundary.
    r.align4();
    Item it;
    if (ex) {
      r.dword();  // help id
      it.ex_style = r.dword();
      it.style = r.dword();
    } else {
      it.style = r.dword();
      it.ex_style = r.dword();
    }
    it.x = (short)r.word();
    it.y = (short)r.word();
    it.cx = (short)r.word();
    it.cy = (short)r.word();
    // The id is a DWORD in the extended layout and a WORD in the standard one.
    it.id = ex ? r.dword() : r.word();
    r.name(&it.class_ordinal, &it.class_name);
    r.name(&it.title_ordinal, &it.title);
    WORD extra = r.word();
    // Creation data is skipped by its byte count and not kept.
    r.p += extra;
    out->items.push_back(it);
  }
  return true;
}

// Dialog base units of a font, as Windows derives them from its average
// character width and height.
void base_units(HFONT font, int *bx, int *by) {
  HDC dc = CreateCompatibleDC(nullptr);
  // Without a font the DC keeps the font it was created with, and that one is measured.
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  TEXTMETRICA tm;
  if (GetTextMetricsA(dc, &tm)) {
    *bx = tm.tmAveCharWidth;
    *by = tm.tmHeight;
  } else {
    *bx = 8;
    *by = 16;
  }
  // The font must be out of the DC before the DC goes, because the caller goes on using it and
  // deletes it later.
  if (old) SelectObject(dc, old);
  DeleteDC(dc);
}

// Multiplies before dividing and adds half the divisor, so positive values round to nearest: 50
// units at a base width of 7 give (350 + 2) / 4 = 88 pixels.
int scale(int value, int units, int divisor) { return (value * units + divisor / 2) / divisor; }

// The control that gets the focus first: the first tab stop, or without one
// the first control that can take the focus, as Wine chooses.
HWND first_tab_stop(HWND dialog) {
  Locked l;
  Wnd *d = find(dialog);
  if (!d) return nullptr;
  HWND usable = nullptr;
  for (HWND h : d->children) {
    Wnd *c = find(h);
    if (!c || !(c->style & WS_VISIBLE) || (c->style & WS_DISABLED)) continue;
    if (c->style & WS_TABSTOP) return h;
    // Remembered only as a fallback; the search goes on, as a later control may still be a real
    // tab stop.
    if (!usable && c->cls != WndClass::kStatic) usable = h;
  }
  return usable;
}

// The tab stops of a dialog in z-order, inside its visible child dialogs
// (lock held).
void collect_tab_stops(HWND dialog, std::vector<HWND> *out) {
  Wnd *d = find(dialog);
  if (!d) return;
  for (HWND h : d->children) {
    Wnd *c = find(h);
    // A hidden or disabled child dialog is skipped with everything inside it, so the controls of a
    // hidden page never join the order.
    if (!c || !(c->style & WS_VISIBLE) || (c->style & WS_DISABLED)) continue;
    // The controls of such a child dialog take its place in the order; the child dialog is not
    // itself added, even with WS_TABSTOP.
    if (c->cls == WndClass::kDialog && ((c->style & DS_CONTROL) || (c->ex_style & WS_EX_CONTROLPARENT))) {
      collect_tab_stops(h, out);
    } else if (c->style & WS_TABSTOP) {
      out->push_back(h);
    }
  }
}

// Climbs from a child window to the first ancestor without WS_CHILD, so that a modal dialog
// disables a whole top-level window and not just a control in it.
HWND owner_top_level(HWND parent) {
  Locked l;
  Wnd *w = find(parent);
  while (w && (w->style & WS_CHILD)) w = find(w->parent);
  return w ? w->handle : nullptr;
}

}  // namespace

// Shared by the modal and modeless entry points. The window is built hidden, filled with its
// controls, given WM_INITDIALOG and only then shown. Returns null when creation fails or when the
// dialog is destroyed during WM_INITDIALOG; the caller of a modal dialog runs the loop itself.
HWND create_dialog(HINSTANCE instance, LPCDLGTEMPLATEA tpl, HWND parent, DLGPROC proc, LPARAM param,
                   DWORD style_clear, DWORD style_set, bool modal) {
  if (!tpl) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (parent && !IsWindow(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  Template t;
  if (!parse(tpl, &t)) return nullptr;
  // Clearing comes before setting, so a bit in both masks ends up set. The font was already
  // decided in parse from the template's own style.
  t.style = (t.style & ~style_clear) | style_set;
  HFONT font = nullptr;
  if (t.has_font) {
    LOGFONTA lf = {};
    HDC dc = CreateCompatibleDC(nullptr);
    // A negative height asks for character height rather than cell height. The 36 rounds to
    // nearest: 8 points at 96 dpi give (768 + 36) / 72 = 11, so lfHeight is -11.
    lf.lfHeight = -(LONG)((t.point_size * GetDeviceCaps(dc, LOGPIXELSY) + 36) / 72);
    DeleteDC(dc);
    lf.lfWeight = t.weight;
    lf.lfItalic = t.italic;
    lf.lfCharSet = t.charset;
    std::string face = ansi_of_text(t.face);
    // lf was zeroed, so a face name cut at LF_FACESIZE - 1 bytes still ends in a zero.
    strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    font = CreateFontIndirectA(&lf);
  }
  int bx, by;
  base_units(font, &bx, &by);
  // Horizontal units are quarters of the base width and vertical ones eighths of the base height:
  // with a base of 8 by 16, 100 by 50 units become 200 by 100 pixels.
  int x = scale(t.x, bx, 4), y = scale(t.y, by, 8), cx = scale(t.cx, bx, 4), cy = scale(t.cy, by, 8);
  if ((t.style & DS_CENTER) && !(t.style & WS_CHILD)) {
    x = (GetSystemMetrics(SM_CXSCREEN) - cx) / 2;
    y = (GetSystemMetrics(SM_CYSCREEN) - cy) / 2;
  }
  HWND owner = (t.style & WS_CHILD) ? parent : owner_top_level(parent);
  // WS_VISIBLE is held back so that the dialog does not appear before its controls exist and
  // WM_INITDIALOG has run.
  HWND dlg = create_window(t.ex_style, WndClass::kDialog, t.title, t.style & ~WS_VISIBLE, x, y, cx, cy, owner, 0,
                           instance, nullptr, proc);
  if (!dlg) {
    if (font) DeleteObject(font);
    return nullptr;
  }
  {
    Locked l;
    // From here the window owns the font and WM_NCDESTROY deletes it, so the failure paths below
    // only destroy the window.
    if (Wnd *w = find(dlg)) w->own_font = font;
  }
  if (font) send(dlg, WM_SETFONT, (WPARAM)font, FALSE);
  for (const Item &it : t.items) {
    WndClass cls;
    bool known = it.class_ordinal ? class_of_ordinal(it.class_ordinal, &cls)
                                  : class_of_name(ansi_of_text(it.class_name).c_str(), &cls);
    if (!known) {
      // With DS_NOFAILCREATE a control that cannot be made is left out; otherwise one failure
      // takes down the whole dialog.
      if (t.style & DS_NOFAILCREATE) continue;
      DestroyWindow(dlg);
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    // The id is narrowed to 16 bits and sign-extended, so 0xFFFF in the template becomes -1, the
    // value GetDlgItem then compares with.
    HWND c = create_window(it.ex_style, cls, it.title, it.style | WS_CHILD, scale(it.x, bx, 4), scale(it.y, by, 8),
                           scale(it.cx, bx, 4), scale(it.cy, by, 8), dlg, (LONG_PTR)(int)(short)it.id, instance,
                           nullptr, nullptr);
    if (!c) {
      if (t.style & DS_NOFAILCREATE) continue;
      DestroyWindow(dlg);
      return nullptr;
    }
    // An ordinal title on a static names an icon resource of the instance. On other classes the
    // ordinal is not used.
    if (it.title_ordinal && cls == WndClass::kStatic) {
      HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(it.title_ordinal));
      send(c, STM_SETICON, (WPARAM)icon, 0);
    }
    if (font) send(c, WM_SETFONT, (WPARAM)font, FALSE);
  }
  HWND focus = first_tab_stop(dlg);
  if (modal && owner) {
    // Only an owner that was enabled is disabled and recorded, so closing this dialog does not
    // enable a window that something else had disabled.
    if (IsWindowEnabled(owner)) {
      EnableWindow(owner, FALSE);
      Locked l;
      if (Wnd *w = find(dlg)) w->disabled_owner = owner;
    }
  }
  // The dialog procedure answers TRUE to accept the proposed focus, or FALSE when it has set its
  // own. It may also have destroyed the dialog, hence the IsWindow check.
  if (send(dlg, WM_INITDIALOG, (WPARAM)focus, param) && focus && IsWindow(dlg)) SetFocus(focus);
  if (!IsWindow(dlg)) return nullptr;
  bool ended;
  {
    Locked l;
    Wnd *w = find(dlg);
    ended = w && w->ended;
  }
  // A modal dialog is shown even without WS_VISIBLE, as nobody could answer it otherwise. One that
  // called EndDialog in WM_INITDIALOG stays hidden.
  if (!ended && ((t.style & WS_VISIBLE) || modal)) ShowWindow(dlg, SW_SHOW);
  return dlg;
}

// The window procedure of every dialog: the dialog procedure first, with
// DWLP_MSGRESULT cleared; what it does not handle gets the default handling.
LRESULT CALLBACK dialog_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  DLGPROC proc;
  {
    Locked l;
    Wnd *w = find(hwnd);
    if (!w) return 0;
    proc = w->dlg_proc;
    w->msg_result = 0;
  }
  // Called without the lock, since it runs program code that can take any time and call back into
  // this library.
  INT_PTR handled = proc ? proc(hwnd, msg, wp, lp) : 0;
  if (handled) {
    // For these messages the return value itself is the answer; for others it only says "handled"
    // and the result is in msg_result.
    if (msg == WM_INITDIALOG || msg == WM_GETDLGCODE) return handled;
    Locked l;
    // Looked up again because the dialog procedure may have destroyed the window.
    Wnd *w = find(hwnd);
    return w ? w->msg_result : 0;
  }
  switch (msg) {
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(hwnd, IDCANCEL);
      // Closing acts as a click on Cancel. A disabled Cancel button blocks it, while a dialog
      // without one still gets the command, with a null control.
      if (!cancel || IsWindowEnabled(cancel)) send(hwnd, WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), (LPARAM)cancel);
      return 0;
    }
    case WM_SETFONT: {
      Locked l;
      if (Wnd *w = find(hwnd)) w->font = (HFONT)wp;
      return 0;
    }
    case WM_NCDESTROY: {
      HFONT own = nullptr;
      HWND disabled_owner = nullptr;
      {
        Locked l;
        // Font and owner are taken out and cleared under the lock, so each is handled once; the
        // calls that use them follow after the lock is released.
        if (Wnd *w = find(hwnd)) {
          own = w->own_font;
          w->own_font = nullptr;
          disabled_owner = w->disabled_owner;
          w->disabled_owner = nullptr;
        }
      }
      // EndDialog has already cleared this field, so it is set only for a modal dialog destroyed
      // without EndDialog, for instance after WM_QUIT left the modal loop.
      if (disabled_owner) EnableWindow(disabled_owner, TRUE);
      if (own) DeleteObject(own);
      return 0;
    }
    default: return default_proc(hwnd, msg, wp, lp);
  }
}

}  // namespace lurui

using namespace lurui;

extern "C" {

// Creates a modeless dialog with changed style bits; the change is made on the parsed copy and the
// caller's template stays as it is.
HWND lurplat_create_dialog_styled(HINSTANCE instance, LPCDLGTEMPLATEA tpl, HWND parent, DLGPROC proc, LPARAM param,
                                  DWORD style_clear, DWORD style_set) {
  return create_dialog(instance, tpl, parent, proc, param, style_clear, style_set, false);
}

INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  HWND dlg = create_dialog(hInstance, hDialogTemplate, hWndParent, lpDialogFunc, dwInitParam, 0, 0, true);
  if (!dlg) return -1;
  modal_loop(dlg);
  INT_PTR result = 0;
  {
    Locked l;
    // The result lives in the window, so it must be read before DestroyWindow. If the dialog is
    // already gone the result stays 0.
    if (Wnd *w = find(dlg)) result = w->end_result;
  }
  if (IsWindow(dlg)) DestroyWindow(dlg);
  return result;
}

HWND WINAPI CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  return create_dialog(hInstance, lpTemplate, hWndParent, lpDialogFunc, dwInitParam, 0, 0, false);
}

// Does not destroy the dialog: it marks it ended, stores the result and hides it. The modal loop
// sees the mark and returns, and DialogBoxIndirectParamA then destroys the window.
BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
  HWND owner;
  {
    Locked l;
    Wnd *w = find_or_fail(hDlg);
    if (!w) return FALSE;
    w->ended = true;
    w->end_result = nResult;
    owner = w->disabled_owner;
    w->disabled_owner = nullptr;
    // The modal loop may be asleep waiting for messages; the wake makes it check the ended mark
    // again.
    wake_thread(w->tid);
  }
  // The owner comes back before the dialog goes, as on Windows.
  if (owner) EnableWindow(owner, TRUE);
  ShowWindow(hDlg, SW_HIDE);
  return TRUE;
}

LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return dialog_window_proc(hDlg, Msg, wParam, lParam);
}

// Searches direct children only and returns the first match, so with duplicate ids the earlier
// child wins.
HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
  Locked l;
  Wnd *d = find_or_fail(hDlg);
  if (!d) return nullptr;
  for (HWND h : d->children) {
    Wnd *c = find(h);
    if (c && (int)c->id == nIDDlgItem) return h;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hWnd) {
  Locked l;
  Wnd *w = find_or_fail(hWnd);
  return w && (w->style & WS_CHILD) ? (int)w->id : 0;
}

LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item ? send(item, Msg, wParam, lParam) : 0;
}

BOOL WINAPI SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item ? SetWindowTextA(item, lpString) : FALSE;
}

UINT WINAPI GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  if (!item) {
    // A missing control still leaves the caller with a terminated, empty string.
    if (lpString && cchMax > 0) lpString[0] = '\0';
    return 0;
  }
  return (UINT)GetWindowTextA(item, lpString, cchMax);
}

UINT WINAPI GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  if (!item) {
    if (lpString && cchMax > 0) lpString[0] = 0;
    return 0;
  }
  return (UINT)GetWindowTextW(item, lpString, cchMax);
}

BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
  // Large enough for the longest value, "-2147483648", with its terminator.
  char text[16];
  if (bSigned) snprintf(text, sizeof text, "%d", (int)uValue);
  else snprintf(text, sizeof text, "%u", uValue);
  return SetDlgItemTextA(hDlg, nIDDlgItem, text);
}

// Reads the number at the start of the text as Wine does: blanks, a sign and
// digits; what follows the digits is ignored.  Nothing to read, or a value
// beyond 32 bits (31 and the sign when signed), does not translate; unsigned,
// a minus sign negates in 32 bits.
UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL *lpTranslated, BOOL bSigned) {
  // Set first so that each early return below reports failure.
  if (lpTranslated) *lpTranslated = FALSE;
  char text[64];
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  if (!item) return 0;
  GetWindowTextA(item, text, sizeof text);
  const char *p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return 0;
  unsigned long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (unsigned)(*p - '0');
    // Checking after each digit keeps the 64-bit value from overflowing, however many digits
    // follow.
    if (value > 0xFFFFFFFFull) return 0;
  }
  // Signed, "-2147483648" is accepted but "2147483648" is not, since the negative range reaches
  // one further.
  if (bSigned && value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
  if (lpTranslated) *lpTranslated = TRUE;
  // Negating as unsigned is defined for all values: "-5" gives 4294967291, which reads as -5 when
  // cast to int.
  return negative ? (UINT)(0 - (UINT)value) : (UINT)value;
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  HWND item = GetDlgItem(hDlg, nIDButton);
  if (!item) return FALSE;
  send(item, BM_SETCHECK, uCheck, 0);
  return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  HWND item = GetDlgItem(hDlg, nIDButton);
  return item ? (UINT)send(item, BM_GETCHECK, 0, 0) : 0;
}

// Both ends of the range are included, and ids without a control are skipped.
BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
    HWND item = GetDlgItem(hDlg, id);
    if (item) send(item, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  (void)bPrevious;
  return hCtl ? hCtl : first_tab_stop(hDlg);
}

HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  Locked l;
  Wnd *d = find_or_fail(hDlg);
  if (!d || d->children.empty()) return nullptr;
  size_t n = d->children.size();
  size_t at = 0;
  while (at < n && d->children[at] != hCtl) ++at;
  for (size_t k = 1; k <= n; ++k) {
    // Steps around the children in a circle and reaches hCtl itself last. With 3 children and hCtl
    // at 2, going forward tries 0, 1, 2 and going back tries 1, 0, 2.
    size_t i = bPrevious ? (at + n - k) % n : (at + k) % n;
    // If hCtl is not a direct child, the search starts at the first child, or at the last when
    // going back.
    if (at == n) i = bPrevious ? n - k : k - 1;
    Wnd *c = find(d->children[i]);
    if (c && (c->style & WS_TABSTOP) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) return c->handle;
  }
  return nullptr;
}

BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect) {
  HFONT font = nullptr;
  {
    Locked l;
    Wnd *d = find_or_fail(hDlg);
    if (!d || d->cls != WndClass::kDialog || !lpRect) return FALSE;
    // The same font that scaled the controls at creation, so mapped rectangles match them; a later
    // WM_SETFONT does not change it.
    font = d->own_font;
  }
  int bx, by;
  base_units(font, &bx, &by);
  lpRect->left = scale(lpRect->left, bx, 4);
  lpRect->right = scale(lpRect->right, bx, 4);
  lpRect->top = scale(lpRect->top, by, 8);
  lpRect->bottom = scale(lpRect->bottom, by, 8);
  return TRUE;
}

LONG WINAPI GetDialogBaseUnits(void) { return MAKELONG(8, 16); }

// Keyboard handling of a dialog: Tab moves the focus to the next tab stop
// (through child dialogs such as property-sheet pages, in z-order), Escape
// is Cancel, Enter the default button.
BOOL WINAPI IsDialogMessageA(HWND hDlg, LPMSG lpMsg) {
  if (!lpMsg || !lpMsg->hwnd || !IsWindow(hDlg)) return FALSE;
  if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)) return FALSE;
  if (lpMsg->message == WM_KEYDOWN && lpMsg->wParam == VK_TAB) {
    std::vector<HWND> stops;
    {
      Locked l;
      collect_tab_stops(hDlg, &stops);
    }
    if (stops.empty()) return TRUE;
    HWND focus = GetFocus();
    size_t at = 0;
    while (at < stops.size() && stops[at] != focus) ++at;
    // Wraps from the last stop to the first, and also starts at the first when the focus is on
    // none of the stops.
    HWND next = stops[at < stops.size() ? (at + 1) % stops.size() : 0];
    SetFocus(next);
    WndClass cls = WndClass::kStatic;
    {
      Locked l;
      if (Wnd *w = find(next)) cls = w->cls;
    }
    if (cls == WndClass::kEdit) send(next, EM_SETSEL, 0, -1);  // a tabbed-to edit selects its text
    return TRUE;
  }
  if (lpMsg->message == WM_KEYDOWN && (lpMsg->wParam == VK_ESCAPE || lpMsg->wParam == VK_RETURN)) {
    int id = lpMsg->wParam == VK_ESCAPE ? IDCANCEL : IDOK;
    send(hDlg, WM_COMMAND, MAKELONG(id, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, id));
    return TRUE;
  }
  // The message is dispatched here, so a caller that gets TRUE must not dispatch it again.
  DispatchMessageA(lpMsg);
  return TRUE;
}

}  // extern "C"
