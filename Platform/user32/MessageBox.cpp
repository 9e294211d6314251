// Message boxes as dialog windows that a program (or a test) finds by class
// "#32770", reads (caption, the text in static 0xFFFF, the icon in static
// 1088 answering STM_GETICON with LoadIcon(NULL, IDI_...)) and answers with
// BM_CLICK on a button; the layout follows Wine's.  MessageBeep is counted.
#include "User32Internal.h"

#include <atomic>

namespace lurui {
namespace {

constexpr int kIconId = 1088;
// Passed as positive 65535, unlike a template id of 0xFFFF, which create_dialog turns into -1.
constexpr int kTextId = 0xFFFF;

// Atomic because MessageBeep takes no lock and may be called from several threads.
std::atomic<LONG> g_beeps{0};
std::atomic<UINT> g_last_beep{0};

struct Button {
  int id;
  const char *text;
};

// Fills out from left to right and returns the count. The largest set is three buttons plus Help,
// so out needs room for four. An unknown type gets a lone OK.
int buttons_of(UINT type, Button *out) {
  static const Button kOk = {IDOK, "OK"}, kCancel = {IDCANCEL, "Cancel"}, kAbort = {IDABORT, "&Abort"},
                      kRetry = {IDRETRY, "&Retry"}, kIgnore = {IDIGNORE, "&Ignore"}, kYes = {IDYES, "&Yes"},
                      kNo = {IDNO, "&No"}, kTry = {IDTRYAGAIN, "&Try Again"}, kContinue = {IDCONTINUE, "&Continue"},
                      kHelp = {IDHELP, "Help"};
  int n = 0;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: out[n++] = kOk; out[n++] = kCancel; break;
    case MB_ABORTRETRYIGNORE: out[n++] = kAbort; out[n++] = kRetry; out[n++] = kIgnore; break;
    case MB_YESNOCANCEL: out[n++] = kYes; out[n++] = kNo; out[n++] = kCancel; break;
    case MB_YESNO: out[n++] = kYes; out[n++] = kNo; break;
    case MB_RETRYCANCEL: out[n++] = kRetry; out[n++] = kCancel; break;
    case MB_CANCELTRYCONTINUE: out[n++] = kCancel; out[n++] = kTry; out[n++] = kContinue; break;
    default: out[n++] = kOk; break;
  }
  if (type & MB_HELP) out[n++] = kHelp;
  return n;
}

// Null means no icon, and message_box then creates no icon control.
LPCSTR icon_of(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
  }
}

// A button's id is the result of the box. Escape and WM_CLOSE also arrive here as IDCANCEL, sent
// by IsDialogMessageA and dialog_window_proc, whether or not there is a Cancel button. A Yes/No
// box has neither Cancel nor OK, so it ignores them and stays open.
INT_PTR CALLBACK box_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  (void)lp;
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
    int id = LOWORD(wp);
    if (GetDlgItem(hwnd, id)) {
      EndDialog(hwnd, id);
    } else if (id == IDCANCEL && GetDlgItem(hwnd, IDOK) && !GetDlgItem(hwnd, IDNO)) {
      EndDialog(hwnd, IDOK);  // a lone OK box closes with OK
    }
    return TRUE;
  }
  return FALSE;
}

// Builds the box, runs its modal loop and returns the id of the chosen button, or 0 if the box
// could not be created or was destroyed from elsewhere.
int message_box(HWND owner, const Text &text, const Text *caption, UINT type) {
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  {
    Locked l;
    // The top-level ancestor becomes the owner, so that the whole window is disabled and not only
    // the child that was passed in.
    Wnd *w = find(owner);
    while (w && (w->style & WS_CHILD)) w = find(w->parent);
    owner = w ? w->handle : nullptr;
  }
  const DWORD style = WS_POPUP | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_NOIDLEMSG |
                      DS_SETFONT | DS_3DLOOK;
  // Only a null caption becomes "Error"; an empty one stays empty.
  Text title = caption ? *caption : text_of_ansi("Error");
  HWND box = create_window(WS_EX_DLGMODALFRAME, WndClass::kDialog, title, style, 0, 0, 300, 120, owner, 0, nullptr,
                           nullptr, box_proc);
  if (!box) return 0;
  if (LPCSTR icon = icon_of(type)) {
    HWND s = create_window(0, WndClass::kStatic, Text(), WS_CHILD | WS_VISIBLE | SS_ICON, 10, 10, 32, 32, box,
                           kIconId, nullptr, nullptr, nullptr);
    send(s, STM_SETICON, (WPARAM)LoadIconA(nullptr, icon), 0);
  }
  Button buttons[5];
  int count = buttons_of(type, buttons);
  // The default button is stored as an index in bits 8 to 11: MB_DEFBUTTON2 is 0x100 and gives 1.
  // An index beyond the set falls back to the first button, as MB_DEFBUTTON3 does with Yes and No.
  int default_index = (int)((type & MB_DEFMASK) >> 8);
  if (default_index >= count) default_index = 0;
  HWND focus = nullptr;
  for (int i = 0; i < count; ++i) {
    DWORD bstyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                   (i == default_index ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    // Buttons are 75 wide at a step of 80, so three of them start at 10, 90 and 170.
    HWND b = create_window(0, WndClass::kButton, text_of_ansi(buttons[i].text), bstyle, 10 + 80 * i, 80, 75, 23, box,
                           buttons[i].id, nullptr, nullptr, nullptr);
    if (i == default_index) focus = b;
  }
  create_window(0, WndClass::kStatic, text, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOPREFIX, 50, 10, 240, 60, box,
                kTextId, nullptr, nullptr, nullptr);
  // An owner that is already disabled is left alone and not recorded, so this box does not enable
  // it on closing while an outer dialog still needs it disabled.
  bool disabled_owner = owner && IsWindowEnabled(owner);
  if (disabled_owner) {
    EnableWindow(owner, FALSE);
    Locked l;
    // Recorded in the box so that EndDialog, or WM_NCDESTROY if the box goes without it, enables
    // the owner again.
    if (Wnd *w = find(box)) w->disabled_owner = owner;
  }
  ShowWindow(box, SW_SHOW);
  if (focus) SetFocus(focus);
  modal_loop(box);
  INT_PTR result = 0;
  {
    Locked l;
    // Read before DestroyWindow, because the result is kept in the window.
    if (Wnd *w = find(box)) result = w->end_result;
  }
  if (IsWindow(box)) DestroyWindow(box);
  return (int)result;
}

}  // namespace
}  // namespace lurui

using namespace lurui;

extern "C" {

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  Text caption = text_of_ansi(lpCaption);
  // The caption goes on as a pointer so that null and empty stay distinct.
  return message_box(hWnd, text_of_ansi(lpText), lpCaption ? &caption : nullptr, uType);
}

int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  Text caption = lpCaption ? Text(lpCaption) : Text();
  return message_box(hWnd, lpText ? Text(lpText) : Text(), lpCaption ? &caption : nullptr, uType);
}

BOOL WINAPI MessageBeep(UINT uType) {
  // The type is stored before the count rises, so a thread that sees the new count does not read
  // the type from before this beep.
  g_last_beep.store(uType);
  g_beeps.fetch_add(1);
  return TRUE;
}

__attribute__((visibility("default"))) LONG lurplat_beep_count(void) { return g_beeps.load(); }
__attribute__((visibility("default"))) UINT lurplat_last_beep_type(void) { return g_last_beep.load(); }
__attribute__((visibility("default"))) void lurplat_reset_beeps(void) {
  g_beeps.store(0);
  g_last_beep.store(0);
}

}  // extern "C"
