// The property-sheet wizard, headless: the sheet is a modal dialog of the
// window stand-in with the wizard buttons (Back 0x3023, Next 0x3024, Finish
// 0x3025, Cancel, Help) as its children; pages are child dialogs made when
// they are first shown.  Page moves, notifications and button states follow
// Wine: PSN_SETACTIVE before a page shows, PSN_WIZNEXT / PSN_WIZBACK then
// PSN_KILLACTIVE before a move, a result naming a page by its template (or
// resource id) selects that page, PSM_PRESSBUTTON acts whatever the buttons'
// state, and the sheet destroys its pages (windows and handles) at its end.
#include <commctrl.h>
#include <pthread.h>
#include <string.h>

#include <new>
#include <unordered_set>
#include <vector>

extern "C" HWND lurplat_create_dialog_styled(HINSTANCE instance, LPCDLGTEMPLATEA tpl, HWND parent, DLGPROC proc,
                                             LPARAM param, DWORD style_clear, DWORD style_set);

// A page handle is the address of this object. Callbacks and the page's dialog get a pointer to
// psp, which stays valid until free_page deletes the object.
struct _PSP {
  PROPSHEETPAGEA psp;
};

namespace {

constexpr int kBack = 0x3023, kNext = 0x3024, kFinish = 0x3025;

// Guards live_pages() only. It is not recursive, so it is released before a page callback runs, as
// the callback may create or destroy pages itself.
pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
std::unordered_set<HPROPSHEETPAGE> &live_pages() {
  // Never destroyed: it is still reached while the process exits, when
  // thread-local clean-up and static destructors run in no fixed order.
  using Table = std::unordered_set<HPROPSHEETPAGE>;
  alignas(Table) static unsigned char storage[sizeof(Table)];
  static Table *table = new (storage) Table();
  return *table;
}

// Looks up and removes in one step under the lock, so when two callers free the same page only one
// gets true and goes on to delete it.
bool take_page(HPROPSHEETPAGE page) {
  pthread_mutex_lock(&g_lock);
  bool live = live_pages().erase(page) > 0;
  pthread_mutex_unlock(&g_lock);
  return live;
}

HPROPSHEETPAGE make_page(LPCPROPSHEETPAGEA source) {
  if (!source || source->dwSize < PROPSHEETPAGEA_V1_SIZE) return nullptr;
  HPROPSHEETPAGE page = new (std::nothrow) _PSP;
  if (!page) return nullptr;
  // The caller's structure may be shorter than this one: dwSize bytes are copied and the fields
  // beyond them stay zero. A longer one is cut to the size known here.
  memset(&page->psp, 0, sizeof page->psp);
  memcpy(&page->psp, source, source->dwSize < sizeof page->psp ? source->dwSize : sizeof page->psp);
  pthread_mutex_lock(&g_lock);
  bool stored = live_pages().insert(page).second;
  pthread_mutex_unlock(&g_lock);
  (void)stored;
  return page;
}

void free_page(HPROPSHEETPAGE page) {
  // The page leaves the table before its release callback runs, so a callback that destroys the
  // same handle again finds nothing to free.
  if (!take_page(page)) return;
  if ((page->psp.dwFlags & PSP_USECALLBACK) && page->psp.pfnCallback) {
    page->psp.pfnCallback(nullptr, 0 /* PSPCB_RELEASE */, &page->psp);
  }
  delete page;
}

// State of one running sheet. pages and windows run in parallel: the same index means the same
// page, and a window is null until the page is first needed. current stays -1 until a page has
// accepted PSN_SETACTIVE.
struct Sheet {
  PROPSHEETHEADERA header;
  std::vector<HPROPSHEETPAGE> pages;
  std::vector<HWND> windows;
  int current = -1;
  HWND hwnd = nullptr;
};

LRESULT notify(Sheet *s, int index, UINT code) {
  HWND page = s->windows[(size_t)index];
  // A page without a window answers 0, which the callers take as consent.
  if (!page) return 0;
  PSHNOTIFY n;
  n.hdr.hwndFrom = s->hwnd;
  n.hdr.idFrom = 0;
  n.hdr.code = code;
  n.lParam = 0;
  return SendMessageA(page, WM_NOTIFY, 0, (LPARAM)&n);
}

LPCDLGTEMPLATEA template_of(const PROPSHEETPAGEA &psp) {
  if (psp.dwFlags & PSP_DLGINDIRECT) return psp.pResource;
  HRSRC res = FindResourceA(psp.hInstance, psp.pszTemplate, RT_DIALOG);
  return res ? static_cast<LPCDLGTEMPLATEA>(LockResource(LoadResource(psp.hInstance, res))) : nullptr;
}

// The page a notification's result names: by its template or resource id.
int page_named(Sheet *s, LRESULT result) {
  for (size_t i = 0; i < s->pages.size(); ++i) {
    const PROPSHEETPAGEA &psp = s->pages[i]->psp;
    // Names are compared as pointer values, not as text. A page made from resource id 105 matches
    // the result 105, but a string name matches only through the same pointer. The first match
    // wins.
    LPCVOID name = (psp.dwFlags & PSP_DLGINDIRECT) ? (LPCVOID)psp.pResource : (LPCVOID)psp.pszTemplate;
    if ((LRESULT)name == result) return (int)i;
  }
  return -1;
}

bool create_page_window(Sheet *s, int index) {
  // A window is made once and then only hidden and shown, so a page keeps the contents of its
  // controls when the user comes back to it.
  if (s->windows[(size_t)index]) return true;
  HPROPSHEETPAGE page = s->pages[(size_t)index];
  LPCDLGTEMPLATEA tpl = template_of(page->psp);
  if (!tpl) return false;
  // Whatever frame the template asks for, the page becomes a borderless child. Clearing WS_VISIBLE
  // keeps it hidden until activate shows it, after the page has accepted.
  const DWORD clear = WS_CAPTION | WS_DISABLED | WS_POPUP | WS_VISIBLE | DS_MODALFRAME | WS_SYSMENU | WS_THICKFRAME;
  const DWORD set = WS_CHILD | WS_TABSTOP | DS_CONTROL | DS_3DLOOK;
  HWND w = lurplat_create_dialog_styled(page->psp.hInstance, tpl, s->hwnd, page->psp.pfnDlgProc,
                                        (LPARAM)&page->psp, clear, set);
  // Pages come first in the sheet's z-order, so Tab runs through the page
  // before the buttons, as in Wine.
  if (w) SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  s->windows[(size_t)index] = w;
  return w != nullptr;
}

// Shows page index (moving on in direction while a page refuses with -1).
void activate(Sheet *s, int index, int direction) {
  // The limit ends a circle of pages that refer to each other. With two pages that name one
  // another, the loop stops after three rounds and the page shown before stays.
  for (size_t guard = 0; guard <= s->pages.size(); ++guard) {
    if (index < 0 || index >= (int)s->pages.size() || !create_page_window(s, index)) return;
    LRESULT r = notify(s, index, PSN_SETACTIVE);
    if (r == -1) {
      index += direction;
      continue;
    }
    if (r != 0) {
      int named = page_named(s, r);
      // A result that names no page, or names this page itself, counts as acceptance.
      if (named >= 0 && named != index) {
        index = named;
        continue;
      }
    }
    // The old page is hidden only now, once the new one has accepted, so a failed activation never
    // leaves the sheet blank.
    if (s->current >= 0 && s->current != index && s->windows[(size_t)s->current]) {
      ShowWindow(s->windows[(size_t)s->current], SW_HIDE);
    }
    s->current = index;
    ShowWindow(s->windows[(size_t)index], SW_SHOW);
    return;
  }
}

void move(Sheet *s, int direction) {
  if (s->current < 0) return;
  LRESULT r = notify(s, s->current, direction > 0 ? PSN_WIZNEXT : PSN_WIZBACK);
  if (r == -1) return;
  // 0 means the neighbouring page, other results the page they name. On the last of three pages
  // Next gives target 3, which is out of range, so the move ends before PSN_KILLACTIVE is sent. An
  // unknown name gives -1 and ends the same way.
  int target = r ? page_named(s, r) : s->current + direction;
  if (target < 0 || target >= (int)s->pages.size()) return;
  if (notify(s, s->current, PSN_KILLACTIVE)) return;
  activate(s, target, direction);
}

// A nonzero answer from the current page keeps the sheet open. Otherwise the 1 given to EndDialog
// becomes the result of PropertySheetA.
void finish(Sheet *s) {
  if (s->current >= 0 && notify(s, s->current, PSN_WIZFINISH)) return;
  EndDialog(s->hwnd, 1);
}

// Only the current page can veto, but each page that has a window hears PSN_RESET. This comes
// before EndDialog, while those windows still exist.
void cancel(Sheet *s) {
  if (s->current >= 0 && notify(s, s->current, PSN_QUERYCANCEL)) return;
  for (size_t i = 0; i < s->windows.size(); ++i) {
    if (s->windows[i]) notify(s, (int)i, PSN_RESET);
  }
  EndDialog(s->hwnd, 0);
}

void set_buttons(Sheet *s, DWORD flags) {
  EnableWindow(GetDlgItem(s->hwnd, kBack), (flags & PSWIZB_BACK) != 0);
  EnableWindow(GetDlgItem(s->hwnd, kNext), (flags & PSWIZB_NEXT) != 0);
  HWND next = GetDlgItem(s->hwnd, kNext), done = GetDlgItem(s->hwnd, kFinish);
  // Next and Finish share one place in the sheet, so showing one must hide the other.
  // PSWIZB_DISABLEDFINISH alone shows Finish greyed; together with PSWIZB_FINISH it is enabled.
  if (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) {
    ShowWindow(next, SW_HIDE);
    ShowWindow(done, SW_SHOW);
    EnableWindow(done, (flags & PSWIZB_FINISH) != 0);
  } else {
    ShowWindow(done, SW_HIDE);
    ShowWindow(next, SW_SHOW);
  }
}

void press(Sheet *s, WPARAM button) {
  switch (button) {
    case PSBTN_BACK: move(s, -1); break;
    case PSBTN_NEXT: move(s, +1); break;
    case PSBTN_FINISH: finish(s); break;
    case PSBTN_CANCEL: cancel(s); break;
    default: break;
  }
}

INT_PTR CALLBACK sheet_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Sheet *s = reinterpret_cast<Sheet *>(GetWindowLongPtrA(hwnd, DWLP_USER));
  // A dialog procedure's return value only says that the message was handled. The result for the
  // sender goes through DWLP_MSGRESULT, which lets answers such as 0 and -1 get through.
  auto answer = [hwnd](LONG_PTR value) {
    SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, value);
    return (INT_PTR)TRUE;
  };
  switch (msg) {
    case WM_INITDIALOG: {
      s = reinterpret_cast<Sheet *>(lp);
      // hwnd and DWLP_USER must be set before activate: the page window is created as a child of
      // hwnd, and a page may send PSM_ messages back while it handles PSN_SETACTIVE.
      s->hwnd = hwnd;
      SetWindowLongPtrA(hwnd, DWLP_USER, (LONG_PTR)s);
      if ((s->header.dwFlags & PSH_USEICONID) && s->header.pszIcon) {
        SendMessageA(hwnd, WM_SETICON, ICON_BIG, (LPARAM)LoadIconA(s->header.hInstance, s->header.pszIcon));
      }
      int start = (int)s->header.nStartPage;
      if (s->header.dwFlags & PSH_USEPSTARTPAGE) start = 0;
      if (start < 0 || start >= (int)s->pages.size()) start = 0;
      activate(s, start, +1);
      return FALSE;
    }
    case WM_COMMAND:
      if (!s) return FALSE;
      switch (LOWORD(wp)) {
        case kBack: move(s, -1); return TRUE;
        case kNext: move(s, +1); return TRUE;
        case kFinish: finish(s); return TRUE;
        case IDCANCEL: cancel(s); return TRUE;
        default: return FALSE;
      }
    case PSM_PRESSBUTTON:
      if (s) press(s, wp);
      return answer(TRUE);
    case PSM_SETWIZBUTTONS:
      if (s) set_buttons(s, (DWORD)lp);
      return answer(0);
    case PSM_GETCURRENTPAGEHWND:
      return answer(s && s->current >= 0 ? (LONG_PTR)s->windows[(size_t)s->current] : 0);
    case PSM_INDEXTOHWND:
      // A page that has not been created yet answers 0, like an index out of range.
      return answer(s && wp < s->windows.size() ? (LONG_PTR)s->windows[wp] : 0);
    case PSM_HWNDTOINDEX:
      for (size_t i = 0; s && i < s->windows.size(); ++i) {
        if (s->windows[i] == (HWND)wp) return answer((LONG_PTR)i);
      }
      return answer(-1);
    case PSM_SETCURSEL:
      if (s) activate(s, (int)wp, +1);
      return answer(TRUE);
    case WM_DESTROY:
      // Pages go in their order, before the sheet's own children.
      for (size_t i = 0; s && i < s->windows.size(); ++i) {
        if (s->windows[i]) DestroyWindow(s->windows[i]);
        s->windows[i] = nullptr;
      }
      return FALSE;
    default: return FALSE;
  }
}

// The sheet's template: caption and the wizard buttons, in dialog units.
struct TemplateWriter {
  // The template is built as 16-bit units, the layout that DialogBoxIndirectParamA reads. The
  // order of the pushes is the format, so none can be moved.
  std::vector<WORD> words;
  void dword(DWORD v) {
    words.push_back(LOWORD(v));
    words.push_back(HIWORD(v));
  }
  void text(const char *s) {
    // The BYTE cast stops sign extension: the byte 0xE9 becomes 0x00E9, not 0xFFE9. A null string
    // is written as an empty one.
    for (; s && *s; ++s) words.push_back((BYTE)*s);
    words.push_back(0);
  }
  void align() {
    // Each item must start on a 4-byte boundary counted from the template's start. After 17 words
    // one zero word is added, after 18 none.
    if (words.size() % 2) words.push_back(0);
  }
  void item(DWORD style, short x, short y, short cx, short cy, WORD id, const char *title) {
    align();
    dword(style | WS_CHILD);
    dword(0);
    words.push_back((WORD)x);
    words.push_back((WORD)y);
    words.push_back((WORD)cx);
    words.push_back((WORD)cy);
    words.push_back(id);
    // 0xFFFF says that the class follows as a number instead of a name. The zero after the title
    // means no creation data.
    words.push_back(0xFFFF);
    words.push_back(0x0080);  // Button
    text(title);
    words.push_back(0);
  }
};

std::vector<WORD> sheet_template(const char *caption) {
  TemplateWriter t;
  t.dword(WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK);
  t.dword(WS_EX_CONTROLPARENT);
  // The number of items, which must equal the item calls below, followed by the sheet's x, y,
  // width and height.
  t.words.push_back(5);
  t.words.push_back(0);
  t.words.push_back(0);
  t.words.push_back(327);
  t.words.push_back(210);
  t.words.push_back(0);  // menu
  t.words.push_back(0);  // class
  t.text(caption);
  // DS_SETFONT in the style requires this point size and the face name after the caption.
  t.words.push_back(8);
  t.text("MS Shell Dlg");
  const DWORD button = WS_TABSTOP | BS_PUSHBUTTON;
  t.item(button | WS_VISIBLE, 110, 190, 50, 14, kBack, "< &Back");
  t.item(button | WS_VISIBLE | BS_DEFPUSHBUTTON, 160, 190, 50, 14, kNext, "&Next >");
  // Finish lies on top of Next but starts without WS_VISIBLE; set_buttons swaps the two.
  t.item(button | WS_DISABLED, 160, 190, 50, 14, kFinish, "Finish");
  t.item(button | WS_VISIBLE, 215, 190, 50, 14, IDCANCEL, "Cancel");
  t.item(button, 270, 190, 50, 14, IDHELP, "Help");
  return t.words;
}

}  // namespace

extern "C" {

HPROPSHEETPAGE WINAPI CreatePropertySheetPageA(LPCPROPSHEETPAGEA constPropSheetPagePointer) {
  HPROPSHEETPAGE page = make_page(constPropSheetPagePointer);
  // The create callback may refuse the page by returning 0. By then the page is registered, so it
  // has to go through free_page.
  if (page && (page->psp.dwFlags & PSP_USECALLBACK) && page->psp.pfnCallback &&
      !page->psp.pfnCallback(nullptr, 1 /* PSPCB_CREATE */, &page->psp)) {
    free_page(page);
    return nullptr;
  }
  return page;
}

// A handle that is not (or no longer) a page is refused instead of freed.
BOOL WINAPI DestroyPropertySheetPage(HPROPSHEETPAGE hPSPage) {
  pthread_mutex_lock(&g_lock);
  bool live = live_pages().count(hPSPage) > 0;
  // Unlocked before free_page, which takes the same lock again.
  pthread_mutex_unlock(&g_lock);
  if (!live) return FALSE;
  free_page(hPSPage);
  return TRUE;
}

// Runs the sheet to its end and returns 1 after Finish, 0 after Cancel and -1 on failure. Once the
// arguments are accepted the sheet owns the live pages handed to it and frees them, even if the
// dialog cannot be made.
INT_PTR WINAPI PropertySheetA(LPCPROPSHEETHEADERA lppsph) {
  if (!lppsph || lppsph->dwSize < PROPSHEETHEADERA_V1_SIZE || (lppsph->dwFlags & PSH_MODELESS) ||
      (lppsph->nPages && !lppsph->phpage)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  Sheet *s = new (std::nothrow) Sheet;
  if (!s) return -1;
  memset(&s->header, 0, sizeof s->header);
  memcpy(&s->header, lppsph, lppsph->dwSize < sizeof s->header ? lppsph->dwSize : sizeof s->header);
  for (UINT i = 0; i < lppsph->nPages; ++i) {
    HPROPSHEETPAGE page;
    if (lppsph->dwFlags & PSH_PROPSHEETPAGE) {
      const BYTE *records = reinterpret_cast<const BYTE *>(lppsph->ppsp);
      // The step between records is the caller's own structure size, taken from the first record,
      // as it may differ from sizeof(PROPSHEETPAGEA).
      size_t stride = lppsph->ppsp[0].dwSize;
      page = CreatePropertySheetPageA(reinterpret_cast<LPCPROPSHEETPAGEA>(records + stride * i));
    } else {
      page = lppsph->phpage[i];
      pthread_mutex_lock(&g_lock);
      if (!live_pages().count(page)) page = nullptr;
      pthread_mutex_unlock(&g_lock);
    }
    // Refused pages are left out and later ones move up: if the second of three is dropped, the
    // third gets index 1.
    if (page) s->pages.push_back(page);
  }
  INT_PTR result = -1;
  if (!s->pages.empty()) {
    // Must match pages in size before the dialog starts, because WM_INITDIALOG already indexes
    // windows.
    s->windows.assign(s->pages.size(), nullptr);
    // A caption given as a resource id is not a readable string pointer, so it is replaced by an
    // empty caption.
    std::vector<WORD> tpl = sheet_template(lppsph->pszCaption && !IS_INTRESOURCE(lppsph->pszCaption)
                                               ? lppsph->pszCaption : "");
    result = DialogBoxIndirectParamA(lppsph->hInstance, reinterpret_cast<LPCDLGTEMPLATEA>(tpl.data()),
                                     lppsph->hwndParent, sheet_proc, (LPARAM)s);
  }
  // A handle listed twice is freed once, since the second free_page no longer finds it in the
  // table.
  for (HPROPSHEETPAGE page : s->pages) free_page(page);
  delete s;
  return result;
}

void WINAPI InitCommonControls(void) {}

// The requested control classes are not looked at; only a null pointer is refused.
BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX *picce) { return picce != nullptr; }

}  // extern "C"
