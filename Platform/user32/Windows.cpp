// Windows: the handle table, creation and destruction, and the window
// properties (text, styles, ids, relations, enable, visible, focus).
#include "User32Internal.h"

#include <string.h>
#include <strings.h>

#include <atomic>
#include <new>
#include <unordered_map>

namespace lurui {
namespace {

// Keeps the windows of all threads in one table from handle to object and implements the window
// calls over it. Creation links a window into its parent's children or the top-level list, enters
// it in the table and then sends the creation messages; destruction sends its messages first and
// unlinks last. Code that has to run a window procedure gathers what it needs under the lock,
// releases it and then sends. Lists hold handles rather than pointers, so a handle is looked up
// again after the lock was released. Focus is kept per thread, outside the table.
pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
// Handles are never reused, so a destroyed window's handle stays invalid.
uintptr_t g_next_handle = 0x10020;
std::unordered_map<uintptr_t, Wnd *> &table() {
  // Never destroyed: it is still reached while the process exits, when
  // thread-local clean-up and static destructors run in no fixed order.
  using Table = std::unordered_map<uintptr_t, Wnd *>;
  // Placement new into a static buffer registers no destructor for the map. The static pointer is
  // initialised once, even when several threads arrive together.
  alignas(Table) static unsigned char storage[sizeof(Table)];
  static Table *table = new (storage) Table();
  return *table;
}
std::vector<HWND> &top_levels() {  // newest first
  // Never destroyed: it is still reached while the process exits, when
  // thread-local clean-up and static destructors run in no fixed order.
  using Table = std::vector<HWND>;
  alignas(Table) static unsigned char storage[sizeof(Table)];
  static Table *table = new (storage) Table();
  return *table;
}
// Needs no lock, since each thread sees its own copy.
thread_local HWND t_focus = nullptr;

// An absent handle is no error: DestroyWindow calls this for the top-level list even when the
// window is a child.
void remove_from(std::vector<HWND> &list, HWND h) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == h) {
      list.erase(list.begin() + (long)i);
      return;
    }
  }
}

// Every window of a tree, the window first (lock held).
void collect_tree(HWND h, std::vector<HWND> *out) {
  Wnd *w = find(h);
  if (!w) return;
  out->push_back(h);
  // Depth first: a window with children A and B, where A has a child C, gives window, A, C, B.
  for (HWND c : w->children) collect_tree(c, out);
}

// A child can take input only if it and each ancestor up to its top-level window are enabled. The
// walk ends at the first window without WS_CHILD, so a disabled owner does not count (lock held).
bool enabled_chain(Wnd *w) {
  while (w) {
    if (w->style & WS_DISABLED) return false;
    if (!(w->style & WS_CHILD)) return true;
    w = find(w->parent);
  }
  return true;
}

}  // namespace

// The mutex is not recursive: a thread that holds it must not call functions that take it again,
// such as IsWindow or send.
void lock() { pthread_mutex_lock(&g_lock); }
void unlock() { pthread_mutex_unlock(&g_lock); }
pthread_mutex_t *lock_handle() { return &g_lock; }

Wnd *find(HWND handle) {
  // Looking up with find, not operator[], keeps unknown handles from adding empty entries. A
  // window under destruction is still found until DestroyWindow erases it.
  auto it = table().find((uintptr_t)handle);
  return it == table().end() ? nullptr : it->second;
}

Wnd *find_or_fail(HWND handle) {
  Wnd *w = find(handle);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

void add_ref(Wnd *w) { ++w->refs; }

void release(Wnd *w) {
  // A live window normally has a count of 0 and is kept by the table. The object is freed only
  // when it has left the table and the last reference goes.
  if (--w->refs == 0 && w->destroyed) delete w;
}

// Does not take the lock, so the caller must hold it here; otherwise the window could be freed
// before it is counted.
WndRef::WndRef(Wnd *w) : w_(w) {
  if (w_) add_ref(w_);
}
WndRef::~WndRef() {
  if (w_) {
    // The destructor locks by itself, so a WndRef must go out of scope after the caller's own lock
    // is released.
    Locked l;
    release(w_);
  }
}

Text text_of_ansi(LPCSTR s) {
  Text t;
  if (!s) return t;
  int n = MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
  // The count includes the terminator: "abc" gives 4, and the text is trimmed to 3 below. A count
  // of 1 is an empty string and 0 a failed conversion; both answer an empty text.
  if (n <= 1) return t;
  t.resize((size_t)n);
  MultiByteToWideChar(CP_ACP, 0, s, -1, &t[0], n);
  t.resize((size_t)n - 1);
  return t;
}

Text text_of_settext(UINT msg, LPARAM lp) {
  if (msg == kSetTextWide) return lp ? Text(reinterpret_cast<LPCWSTR>(lp)) : Text();
  return text_of_ansi(reinterpret_cast<LPCSTR>(lp));
}

std::string ansi_of_text(const Text &t) {
  std::string s;
  // The conversion rejects a length of 0, so an empty text is answered before it.
  if (t.empty()) return s;
  int n = WideCharToMultiByte(CP_ACP, 0, t.data(), (int)t.size(), nullptr, 0, nullptr, nullptr);
  s.resize((size_t)n);
  WideCharToMultiByte(CP_ACP, 0, t.data(), (int)t.size(), &s[0], n, nullptr, nullptr);
  return s;
}

int copy_text_out(const Text &t, LPSTR out, int size) {
  if (!out || size <= 0) return 0;
  std::string s = ansi_of_text(t);
  // One unit is reserved for the terminator: "hello" with size 4 stores "hel" and answers 3, and
  // size 1 stores only the terminator.
  int n = (int)s.size() < size - 1 ? (int)s.size() : size - 1;
  memcpy(out, s.data(), (size_t)n);
  out[n] = '\0';
  return n;
}

int copy_text_out_wide(const Text &t, LPWSTR out, int size) {
  if (!out || size <= 0) return 0;
  int n = (int)t.size() < size - 1 ? (int)t.size() : size - 1;
  for (int i = 0; i < n; ++i) out[i] = t[(size_t)i];
  out[n] = 0;
  return n;
}

bool class_of_name(LPCSTR name, WndClass *cls) {
  if (!name) return false;
  // A small value in place of a pointer is a class ordinal and must not be read as a string.
  if (IS_INTRESOURCE(name)) return class_of_ordinal((WORD)(ULONG_PTR)name, cls);
  static const struct {
    const char *name;
    WndClass cls;
  } kClasses[] = {{"#32770", WndClass::kDialog}, {"Static", WndClass::kStatic}, {"Button", WndClass::kButton},
                  {"Edit", WndClass::kEdit},     {"ListBox", WndClass::kListBox}};
  for (const auto &c : kClasses) {
    if (strcasecmp(c.name, name) == 0) {
      *cls = c.cls;
      return true;
    }
  }
  return false;
}

// The ordinals by which dialog templates name the predefined classes. For any other value *cls is
// left untouched.
bool class_of_ordinal(WORD ordinal, WndClass *cls) {
  switch (ordinal) {
    case 0x0080: *cls = WndClass::kButton; return true;
    case 0x0081: *cls = WndClass::kEdit; return true;
    case 0x0082: *cls = WndClass::kStatic; return true;
    case 0x0083: *cls = WndClass::kListBox; return true;
    default: return false;
  }
}

WNDPROC class_proc(WndClass cls) {
  switch (cls) {
    case WndClass::kDialog: return dialog_window_proc;
    case WndClass::kStatic: return static_proc;
    case WndClass::kButton: return button_proc;
    case WndClass::kEdit: return edit_proc;
    case WndClass::kListBox: return listbox_proc;
  }
  // Reached only by a value outside the enumeration.
  return static_proc;
}

HWND create_window(DWORD ex_style, WndClass cls, const Text &text, DWORD style, int x, int y, int cx, int cy,
                   HWND parent, LONG_PTR id, HINSTANCE instance, LPVOID param, DLGPROC dlg_proc) {
  Wnd *w = new (std::nothrow) Wnd;
  if (!w) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  w->tid = GetCurrentThreadId();
  w->cls = cls;
  w->proc = class_proc(cls);
  w->style = style;
  w->ex_style = ex_style;
  w->text = text;
  w->instance = instance;
  w->dlg_proc = dlg_proc;
  w->rect = {x, y, x + cx, y + cy};
  {
    Locked l;
    // Messages may be posted to the window from now on.
    ensure_queue();
    // The parent is looked up under the same lock that links the window to it, so it cannot
    // disappear in between.
    Wnd *p = parent ? find(parent) : nullptr;
    if (parent && !p) {
      delete w;
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    w->handle = (HWND)g_next_handle;
    // The first window gets 0x10020, the next 0x10022. Null is never a handle in the table, which
    // lets find(nullptr) stand for "no parent".
    g_next_handle += 2;
    if (style & WS_CHILD) {
      if (!p) {
        delete w;
        SetLastError(ERROR_INVALID_PARAMETER);  // a child needs a parent
        return nullptr;
      }
      w->parent = parent;
      w->id = id;
      p->children.push_back(w->handle);
    } else {
      // Without WS_CHILD the parent argument names the owner, and the id is not stored in the
      // window.
      w->owner = parent;
      top_levels().insert(top_levels().begin(), w->handle);
    }
    if (cls == WndClass::kEdit && (style & ES_PASSWORD)) w->password_char = '*';
    // From here other threads can find the window, so its fields are filled in before this.
    table()[(uintptr_t)w->handle] = w;
  }
  // The object can still be read without the lock, because only this thread may destroy the window
  // and no procedure has run yet. After the sends only the handle may be used.
  HWND h = w->handle;
  CREATESTRUCTA cs = {param, instance, (HMENU)(ULONG_PTR)id, parent, cy, cx, y, x, (LONG)style, nullptr, nullptr,
                      ex_style};
  // The lock is released by now, as the procedures may call back into this code. A 0 from
  // WM_NCCREATE or a -1 from WM_CREATE refuses the window, which is then taken down by the normal
  // path.
  if (!send(h, WM_NCCREATE, 0, (LPARAM)&cs) || send(h, WM_CREATE, 0, (LPARAM)&cs) == -1) {
    DestroyWindow(h);
    return nullptr;
  }
  return h;
}

void notify_parent(HWND control, WORD code) {
  HWND parent;
  LONG_PTR id;
  {
    Locked l;
    Wnd *w = find(control);
    if (!w || !(w->style & WS_CHILD)) return;
    parent = w->parent;
    id = w->id;
  }
  // The id is the low word and the code the high word: id 5 with EN_CHANGE (0x0300) gives
  // 0x03000005.
  send(parent, WM_COMMAND, MAKELONG((WORD)id, code), (LPARAM)control);
}

void check_radio_group(HWND button) {
  std::vector<HWND> group;
  {
    Locked l;
    Wnd *w = find(button);
    Wnd *p = w ? find(w->parent) : nullptr;
    if (!p) return;
    // The group runs from the last WS_GROUP sibling at or before the button to
    // the next WS_GROUP sibling.
    size_t at = 0;
    while (at < p->children.size() && p->children[at] != button) ++at;
    size_t first = at;
    while (first > 0) {
      Wnd *s = find(p->children[first]);
      if (s && (s->style & WS_GROUP)) break;
      --first;
    }
    for (size_t i = first; i < p->children.size(); ++i) {
      Wnd *s = find(p->children[i]);
      if (!s) continue;
      // The first window may carry WS_GROUP itself, so only a later one ends the group. With
      // children A (group), B, C and D (group), a click on B covers A, B and C.
      if (i > first && (s->style & WS_GROUP)) break;
      // As the dialog manager's group walk, hidden and disabled siblings are
      // left as they are.
      bool usable = (s->style & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE || s->handle == button;
      if (usable && s->cls == WndClass::kButton && (s->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
        group.push_back(s->handle);
      }
    }
  }
  // Handles were collected first because each send runs a procedure, which must not happen under
  // the lock.
  for (HWND h : group) send(h, BM_SETCHECK, h == button ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace lurui

using namespace lurui;

extern "C" {

__attribute__((visibility("default"))) LONG lurplat_live_window_count(void) {
  Locked l;
  // Counts windows of all threads, including those whose destruction has not finished.
  return (LONG)table().size();
}

HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam) {
  WndClass cls;
  if (!class_of_name(lpClassName, &cls)) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  // The default marker in X also replaces Y, and the one in nWidth also replaces nHeight, whatever
  // those hold.
  if (X == CW_USEDEFAULT) X = Y = 0;
  if (nWidth == CW_USEDEFAULT) nWidth = nHeight = 0;
  return create_window(dwExStyle, cls, text_of_ansi(lpWindowName), dwStyle, X, Y, nWidth, nHeight, hWndParent,
                       (LONG_PTR)hMenu, hInstance, lpParam, nullptr);
}

// WM_DESTROY goes to the window before its children are destroyed (so its
// procedure may still destroy some of them in an order of its own), and
// WM_NCDESTROY after them, as on Windows.  Owned pop-ups (a message box over
// its dialog) go first.
BOOL WINAPI DestroyWindow(HWND hWnd) {
  std::vector<HWND> owned;
  {
    Locked l;
    Wnd *w = find_or_fail(hWnd);
    if (!w) return FALSE;
    // Only the creating thread may destroy a window, which is why other code on that thread can
    // rely on it between calls.
    if (w->tid != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    // A procedure that destroys its own window again during WM_DESTROY gets TRUE here, and the
    // outer call finishes the work.
    if (w->destroying) return TRUE;
    w->destroying = true;
    // Owned windows are collected before any is destroyed, since each destruction erases an entry
    // from the table being walked.
    for (auto &entry : table()) {
      if (entry.second->owner == hWnd && !entry.second->destroying) owned.push_back(entry.second->handle);
    }
  }
  for (HWND o : owned) DestroyWindow(o);
  {
    Locked l;
    // Cleared before WM_DESTROY, so the window already counts as hidden while its procedure
    // handles that message.
    if (Wnd *w = find(hWnd)) w->style &= ~WS_VISIBLE;
  }
  send(hWnd, WM_DESTROY, 0, 0);
  for (;;) {
    HWND child = nullptr;
    {
      Locked l;
      Wnd *w = find(hWnd);
      if (!w) break;
      // The search starts afresh after each child, because a destruction changes this list and
      // procedures may have removed siblings too. Children already being destroyed are left to the
      // call that is doing it.
      for (HWND c : w->children) {
        Wnd *cw = find(c);
        if (cw && !cw->destroying) {
          child = c;
          break;
        }
      }
    }
    if (!child) break;
    DestroyWindow(child);
  }
  send(hWnd, WM_NCDESTROY, 0, 0);
  Locked l;
  // The lock was released during the sends, so the earlier pointer cannot be kept.
  Wnd *w = find(hWnd);
  if (!w) return TRUE;
  forget_window(hWnd);
  if (t_focus == hWnd) t_focus = nullptr;
  if (Wnd *p = find(w->parent)) remove_from(p->children, hWnd);
  remove_from(top_levels(), hWnd);
  table().erase((uintptr_t)hWnd);
  w->destroyed = true;
  // Taking and dropping a reference frees the object at once if nobody holds it. If a WndRef does,
  // the count goes 1, 2, 1 and that WndRef frees it later.
  ++w->refs;
  release(w);
  return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd) {
  Locked l;
  return find(hWnd) != nullptr;
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int nIndex) {
  Locked l;
  Wnd *w = find_or_fail(hWnd);
  if (!w) return 0;
  switch (nIndex) {
    // The cast to LONG extends the sign, so a style with WS_POPUP (0x80000000) answers a negative
    // value.
    case GWL_STYLE: return (LONG)w->style;
    case GWL_EXSTYLE: return (LONG)w->ex_style;
    case GWLP_ID: return w->id;
    case GWLP_USERDATA: return w->user_data;
    case GWLP_WNDPROC: return (LONG_PTR)w->proc;
    case GWLP_HINSTANCE: return (LONG_PTR)w->instance;
    case GWLP_HWNDPARENT: return (LONG_PTR)(w->style & WS_CHILD ? w->parent : w->owner);
    default: break;
  }
  // These slots exist only for dialogs; for another class the same index is an error.
  if (w->cls == WndClass::kDialog) {
    if (nIndex == (int)DWLP_MSGRESULT) return w->msg_result;
    if (nIndex == (int)DWLP_DLGPROC) return (LONG_PTR)w->dlg_proc;
    if (nIndex == (int)DWLP_USER) return w->dlg_user;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  Locked l;
  Wnd *w = find_or_fail(hWnd);
  if (!w) return 0;
  LONG_PTR old = 0;
  switch (nIndex) {
    // Only the stored bits change: unlike EnableWindow and ShowWindow, this sends no message and
    // does not move the focus.
    case GWL_STYLE: old = (LONG)w->style; w->style = (DWORD)dwNewLong; return old;
    case GWL_EXSTYLE: old = (LONG)w->ex_style; w->ex_style = (DWORD)dwNewLong; return old;
    case GWLP_ID: old = w->id; w->id = dwNewLong; return old;
    case GWLP_USERDATA: old = w->user_data; w->user_data = dwNewLong; return old;
    // The old procedure is returned so that a subclass can pass messages on to it.
    case GWLP_WNDPROC: old = (LONG_PTR)w->proc; w->proc = (WNDPROC)dwNewLong; return old;
    case GWLP_HINSTANCE: old = (LONG_PTR)w->instance; w->instance = (HINSTANCE)dwNewLong; return old;
    default: break;
  }
  if (w->cls == WndClass::kDialog) {
    if (nIndex == (int)DWLP_MSGRESULT) { old = w->msg_result; w->msg_result = dwNewLong; return old; }
    if (nIndex == (int)DWLP_DLGPROC) { old = (LONG_PTR)w->dlg_proc; w->dlg_proc = (DLGPROC)dwNewLong; return old; }
    if (nIndex == (int)DWLP_USER) { old = w->dlg_user; w->dlg_user = dwNewLong; return old; }
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

// The answer is cut to 32 bits, so pointers should be read with GetWindowLongPtrA.
LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex) { return (LONG)GetWindowLongPtrA(hWnd, nIndex); }
LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
  return (LONG)SetWindowLongPtrA(hWnd, nIndex, dwNewLong);
}

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString) {
  {
    Locked l;
    // Checked here so that a bad handle sets the last error; the lock ends with this block because
    // WM_SETTEXT runs the window's procedure.
    if (!find_or_fail(hWnd)) return FALSE;
  }
  return (BOOL)send(hWnd, WM_SETTEXT, 0, (LPARAM)lpString);
}

// The text is read from the window itself, not through WM_GETTEXT, so that
// another thread can read it while the window's thread is busy.
int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
  Locked l;
  Wnd *w = find_or_fail(hWnd);
  if (!w) {
    // A caller that ignores the result still finds a terminated string.
    if (lpString && nMaxCount > 0) lpString[0] = '\0';
    return 0;
  }
  return copy_text_out(w->text, lpString, nMaxCount);
}

int WINAPI GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
  Locked l;
  Wnd *w = find_or_fail(hWnd);
  if (!w) {
    if (lpString && nMaxCount > 0) lpString[0] = 0;
    return 0;
  }
  return copy_text_out_wide(w->text, lpString, nMaxCount);
}

int WINAPI GetWindowTextLengthA(HWND hWnd) {
  Locked l;
  Wnd *w = find_or_fail(hWnd);
  // Measured after conversion, in the bytes GetWindowTextA would copy, which can differ from the
  // number of UTF-16 units.
  return w ? (int)ansi_of_text(w->text).size() : 0;
}

int WINAPI GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount) {
  // Indexed by WndClass, so the order must match the enumeration.
  static const char *const kNames[] = {"#32770", "Static", "Button", "Edit", "ListBox"};
  const char *name;
  {
    Locked l;
    Wnd *w = find_or_fail(hWnd);
    if (!w) return 0;
    name = kNames[(int)w->cls];
  }
  if (!lpClassName || nMaxCount <= 0) return 0;
  int n = (int)strlen(name) < nMaxCount - 1 ? (int)strlen(name) : nMaxCount - 1;
  memcpy(lpClassName, name, (size_t)n);
  lpClassName[n] = '\0';
  return n;
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
  bool was_disabled;
  bool changed;
  {
    Locked l;
    Wnd *w = find_or_fail(hWnd);
    if (!w) return FALSE;
    was_disabled = (w->style & WS_DISABLED) != 0;
    // Enabling a disabled window or disabling an enabled one is a change. For example,
    // was_disabled true with bEnable TRUE compares equal, so WM_ENABLE is sent; enabling an
    // enabled window sends nothing.
    changed = was_disabled == (bEnable != FALSE);
    if (bEnable) w->style &= ~WS_DISABLED;
    else w->style |= WS_DISABLED;
  }
  // A window that is disabled loses the focus, as on Windows.
  if (!bEnable && t_focus == hWnd) SetFocus(nullptr);
  if (changed) send(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
  // Answers the earlier state, not success: nonzero means the window was disabled before.
  return was_disabled;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
  Locked l;
  Wnd *w = find_or_fail(hWnd);
  return w && !(w->style & WS_DISABLED);
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  bool was_visible;
  bool show = nCmdShow != SW_HIDE && nCmdShow != SW_MINIMIZE;
  {
    Locked l;
    Wnd *w = find_or_fail(hWnd);
    if (!w) return FALSE;
    was_visible = (w->style & WS_VISIBLE) != 0;
    if (show) w->style |= WS_VISIBLE;
    else w->style &= ~WS_VISIBLE;
  }
  // Sent only when the visible bit flips; the result is again the earlier state.
  if (was_visible != show) send(hWnd, WM_SHOWWINDOW, show, 0);
  return was_visible;
}

BOOL WINAPI IsWindowVisible(HWND hWnd) {
  Locked l;
  Wnd *w = find_or_fail(hWnd);
  // A child is visible only if its ancestors up to the top-level window are too. If the chain
  // breaks, the answer is FALSE.
  while (w) {
    if (!(w->style & WS_VISIBLE)) return FALSE;
    if (!(w->style & WS_CHILD)) return TRUE;
    w = find(w->parent);
  }
  return FALSE;
}

// Focus belongs to the thread, as the keyboard state of a Windows thread.
HWND WINAPI SetFocus(HWND hWnd) {
  HWND old = t_focus;
  if (hWnd) {
    Locked l;
    Wnd *w = find_or_fail(hWnd);
    if (!w) return nullptr;
    // A window of another thread, or one that is disabled or below a disabled parent, leaves the
    // focus where it was.
    if (w->tid != GetCurrentThreadId() || !enabled_chain(w)) return nullptr;
  }
  if (old == hWnd) return old;
  // Set before the messages go out, so GetFocus inside either procedure answers the new window.
  // The loser is told first.
  t_focus = hWnd;
  if (old) send(old, WM_KILLFOCUS, (WPARAM)hWnd, 0);
  if (hWnd) send(hWnd, WM_SETFOCUS, (WPARAM)old, 0);
  return old;
}

HWND WINAPI GetFocus(void) {
  Locked l;
  if (t_focus && !find(t_focus)) t_focus = nullptr;
  return t_focus;
}

HWND WINAPI GetParent(HWND hWnd) {
  Locked l;
  Wnd *w = find_or_fail(hWnd);
  if (!w) return nullptr;
  if (w->style & WS_CHILD) return w->parent;
  // An owner is reported only for pop-ups; GetWindow with GW_OWNER answers it for other top-level
  // windows too.
  return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND WINAPI GetWindow(HWND hWnd, UINT uCmd) {
  Locked l;
  Wnd *w = find_or_fail(hWnd);
  if (!w) return nullptr;
  if (uCmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (uCmd == GW_OWNER) return (w->style & WS_CHILD) ? nullptr : w->owner;
  Wnd *p = (w->style & WS_CHILD) ? find(w->parent) : nullptr;
  // Top-level windows have one another as siblings, newest first and across threads, while
  // children are in creation order unless SetWindowPos moved them.
  const std::vector<HWND> &siblings = p ? p->children : top_levels();
  if (siblings.empty()) return nullptr;
  size_t at = 0;
  while (at < siblings.size() && siblings[at] != hWnd) ++at;
  switch (uCmd) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return at + 1 < siblings.size() ? siblings[at + 1] : nullptr;
    // If the window was not in the list, at equals its size, and the bounds tests here and for
    // GW_HWNDNEXT answer null.
    case GW_HWNDPREV: return at > 0 && at < siblings.size() ? siblings[at - 1] : nullptr;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd) {
  Locked l;
  Wnd *w = find(hWnd);
  // Ownership does not count: the walk stops at the first window without WS_CHILD, and a window is
  // not its own child.
  while (w && (w->style & WS_CHILD)) {
    if (w->parent == hWndParent) return TRUE;
    w = find(w->parent);
  }
  return FALSE;
}

DWORD WINAPI GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) {
  Locked l;
  Wnd *w = find_or_fail(hWnd);
  if (!w) return 0;
  if (lpdwProcessId) *lpdwProcessId = GetCurrentProcessId();
  return w->tid;
}

BOOL WINAPI EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam) {
  std::vector<HWND> list;
  {
    Locked l;
    for (HWND h : top_levels()) {
      Wnd *w = find(h);
      if (w && w->tid == dwThreadId) list.push_back(h);
    }
  }
  for (HWND h : list) {
    // The callback runs without the lock and may destroy windows, so each handle of the snapshot
    // is checked again before its turn.
    if (IsWindow(h) && !lpfn(h, lParam)) return FALSE;
  }
  // A thread without top-level windows answers FALSE, as does a callback that stops the walk.
  return !list.empty();
}

BOOL WINAPI EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  std::vector<HWND> list;
  {
    Locked l;
    collect_tree(hWndParent, &list);
    // The collected tree starts with the parent itself, which is not to be reported. An unknown
    // parent leaves the list empty and the answer TRUE.
    if (!list.empty()) list.erase(list.begin());
  }
  for (HWND h : list) {
    if (IsWindow(h) && !lpEnumFunc(h, lParam)) return FALSE;
  }
  return TRUE;
}

HWND WINAPI FindWindowExA(HWND hWndParent, HWND hWndChildAfter, LPCSTR lpszClass, LPCSTR lpszWindow) {
  WndClass cls = WndClass::kDialog;
  if (lpszClass && !class_of_name(lpszClass, &cls)) return nullptr;
  // The title must match exactly, case included, while class names ignore case. A null title or
  // class matches everything.
  Text title = text_of_ansi(lpszWindow);
  Locked l;
  std::vector<HWND> list;
  if (hWndParent) {
    Wnd *p = find_or_fail(hWndParent);
    if (!p) return nullptr;
    list = p->children;
  } else {
    list = top_levels();
  }
  bool started = hWndChildAfter == nullptr;
  for (HWND h : list) {
    if (!started) {
      // The search resumes just after this window, so passing the last result finds the next
      // match. If it is not in the list, nothing is found.
      started = h == hWndChildAfter;
      continue;
    }
    Wnd *w = find(h);
    if (!w || w->destroying) continue;
    if (lpszClass && w->cls != cls) continue;
    if (lpszWindow && w->text != title) continue;
    return h;
  }
  return nullptr;
}

HWND WINAPI FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName) {
  return FindWindowExA(nullptr, nullptr, lpClassName, lpWindowName);
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
  Locked l;
  Wnd *w = find_or_fail(hWnd);
  if (!w || !lpRect) return FALSE;
  *lpRect = {0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
  Locked l;
  Wnd *w = find_or_fail(hWnd);
  if (!w || !lpRect) return FALSE;
  RECT r = w->rect;
  // A child's rectangle is relative to its parent, so the origins of its ancestors are added. A
  // child at {10, 20, 60, 40} in a dialog at (100, 50) gives {110, 70, 160, 90}.
  for (Wnd *p = (w->style & WS_CHILD) ? find(w->parent) : nullptr; p;
       p = (p->style & WS_CHILD) ? find(p->parent) : nullptr) {
    r.left += p->rect.left;
    r.right += p->rect.left;
    r.top += p->rect.top;
    r.bottom += p->rect.top;
  }
  *lpRect = r;
  return TRUE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
  (void)bRepaint;
  Locked l;
  Wnd *w = find_or_fail(hWnd);
  if (!w) return FALSE;
  // Takes a size and stores edges; no message is sent.
  w->rect = {X, Y, X + nWidth, Y + nHeight};
  return TRUE;
}

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
  Locked l;
  Wnd *w = find_or_fail(hWnd);
  if (!w) return FALSE;
  Wnd *p = (w->style & WS_CHILD) ? find(w->parent) : nullptr;
  // Only children are reordered. Inserting a window after itself is skipped, because it would
  // already be gone from the list when searched for.
  if (!(uFlags & SWP_NOZORDER) && p && hWndInsertAfter != hWnd) {
    // The z-order of siblings, which is also the dialog's tab order.
    remove_from(p->children, hWnd);
    size_t at = 0;
    if (hWndInsertAfter != HWND_TOP) {
      while (at < p->children.size() && p->children[at] != hWndInsertAfter) ++at;
      // With children A, B and C, moving A after B first leaves B, C, and then gives B, A, C. A
      // handle that is not among the siblings puts the window last.
      at = at < p->children.size() ? at + 1 : p->children.size();
    }
    p->children.insert(p->children.begin() + (long)at, hWnd);
  }
  RECT r = w->rect;
  if (!(uFlags & SWP_NOMOVE)) {
    // The far edges shift before left and top are overwritten, which keeps the size: left 10 and
    // right 60 moved to X 20 give right 70.
    r.right += X - r.left;
    r.bottom += Y - r.top;
    r.left = X;
    r.top = Y;
  }
  if (!(uFlags & SWP_NOSIZE)) {
    // Uses the position just set, so moving and resizing combine in one call.
    r.right = r.left + cx;
    r.bottom = r.top + cy;
  }
  w->rect = r;
  return TRUE;
}

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT *lpRect, BOOL bErase) {
  (void)lpRect;
  (void)bErase;
  // Nothing is drawn, so only the handle is checked; null stands for all windows and succeeds.
  return hWnd ? IsWindow(hWnd) : TRUE;
}

BOOL WINAPI UpdateWindow(HWND hWnd) { return IsWindow(hWnd); }

// No desktop window or activation is tracked, so these three answer null whatever has the focus.
HWND WINAPI GetDesktopWindow(void) { return nullptr; }
HWND WINAPI GetActiveWindow(void) { return nullptr; }
HWND WINAPI GetForegroundWindow(void) { return nullptr; }
// Reports only whether the handle is live; no state changes.
BOOL WINAPI SetForegroundWindow(HWND hWnd) { return IsWindow(hWnd); }

}  // extern "C"
