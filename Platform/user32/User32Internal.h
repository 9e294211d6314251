// Shared internals of user32.so: windows as objects owned by the thread that
// made them, reached through validated handles; one message queue per
// thread.  All window and queue state is guarded by one lock, which is never
// held while a window procedure runs.
#pragma once
#include <windows.h>
#include <pthread.h>

#include <deque>
#include <string>
#include <vector>

namespace lurui {

// Window text: one UTF-16 unit per element.
typedef std::wstring Text;

enum class WndClass { kDialog, kStatic, kButton, kEdit, kListBox };

struct ListItem {
  Text text;
  LONG_PTR data = 0;
};

struct Wnd {
  HWND handle = nullptr;
  DWORD tid = 0;
  WndClass cls = WndClass::kStatic;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD ex_style = 0;
  Text text;
  HWND parent = nullptr;  // child windows
  HWND owner = nullptr;   // top-level windows
  std::vector<HWND> children;  // in creation (z) order
  LONG_PTR id = 0;
  LONG_PTR user_data = 0;
  HINSTANCE instance = nullptr;
  HFONT font = nullptr;
  RECT rect = {0, 0, 0, 0};
  int refs = 0;
  bool destroyed = false;
  bool destroying = false;
  // Dialogs.
  DLGPROC dlg_proc = nullptr;
  LONG_PTR msg_result = 0;
  LONG_PTR dlg_user = 0;
  bool ended = false;
  INT_PTR end_result = 0;
  HFONT own_font = nullptr;  // made from the template, deleted with the dialog
  HWND disabled_owner = nullptr;
  // Buttons.
  UINT check = BST_UNCHECKED;
  // Edits.
  int limit = 30000;
  WCHAR password_char = 0;
  int sel_start = 0;
  int sel_end = 0;
  // List boxes.
  std::vector<ListItem> items;
  int cur_sel = -1;
  int horizontal_extent = 0;
  std::vector<int> tab_stops;
  // Statics.
  HICON icon = nullptr;
};

// ---- the lock and the window table (Windows.cpp) ----------------------------------
void lock();
void unlock();
// The lock itself, for waits on a queue's condition.
pthread_mutex_t *lock_handle();
struct Locked {
  Locked() { lock(); }
  ~Locked() { unlock(); }
  Locked(const Locked &) = delete;
  Locked &operator=(const Locked &) = delete;
};
// The live window of a handle, or null (lock held).
Wnd *find(HWND handle);
// Same, setting ERROR_INVALID_WINDOW_HANDLE when there is none (lock held).
Wnd *find_or_fail(HWND handle);
// Keeps a window's object alive across a call without the lock.
void add_ref(Wnd *w);
void release(Wnd *w);  // lock held
struct WndRef {
  explicit WndRef(Wnd *w);
  ~WndRef();
  Wnd *get() const { return w_; }
  WndRef(const WndRef &) = delete;
  WndRef &operator=(const WndRef &) = delete;

 private:
  Wnd *w_;
};

// Reads (answering 0 for a window that is gone) or changes a live window
// under the lock.
template <class Read>
LRESULT read_window(HWND handle, Read read) {
  Locked l;
  Wnd *w = find(handle);
  return w ? (LRESULT)read(*w) : 0;
}
template <class Change>
void change_window(HWND handle, Change change) {
  Locked l;
  if (Wnd *w = find(handle)) change(*w);
}

HWND create_window(DWORD ex_style, WndClass cls, const Text &text, DWORD style, int x, int y, int cx, int cy,
                   HWND parent, LONG_PTR id, HINSTANCE instance, LPVOID param, DLGPROC dlg_proc);
bool class_of_name(LPCSTR name, WndClass *cls);
bool class_of_ordinal(WORD ordinal, WndClass *cls);
WNDPROC class_proc(WndClass cls);

// Text helpers.
Text text_of_ansi(LPCSTR s);
// The text of WM_SETTEXT (ANSI) or kSetTextWide.
Text text_of_settext(UINT msg, LPARAM lp);
std::string ansi_of_text(const Text &t);
// Copies text into an ANSI or wide buffer of size units, cut and terminated;
// answers the units copied.
int copy_text_out(const Text &t, LPSTR out, int size);
int copy_text_out_wide(const Text &t, LPWSTR out, int size);

// Sends WM_COMMAND with a notification to the parent of a control.
void notify_parent(HWND control, WORD code);
// The auto radio buttons of the group of a button (lock not held).
void check_radio_group(HWND button);

// ---- messages (Messages.cpp) -----------------------------------------------------------
// WM_SETTEXT with a wide text (SendMessageW), handled by every class.
constexpr UINT kSetTextWide = 0x03F0;
// Makes the calling thread's queue (lock held).
bool ensure_queue();
LRESULT send(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Answers every message sent to the calling thread (lock held on entry and
// exit; released around each procedure).
void receive_sent_messages();
// Runs the calling thread's messages until the dialog has ended or is gone.
void modal_loop(HWND dialog);
// Wakes the queue of a thread (lock held).
void wake_thread(DWORD tid);
// Drops the timers of a destroyed window and answers 0 to what is still
// sent to it (lock held).
void forget_window(HWND hwnd);

// ---- dialogs (Dialogs.cpp) -----------------------------------------------------------
HWND create_dialog(HINSTANCE instance, LPCDLGTEMPLATEA tpl, HWND parent, DLGPROC proc, LPARAM param,
                   DWORD style_clear, DWORD style_set, bool modal);
LRESULT CALLBACK dialog_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// ---- the controls ------------------------------------------------------------------
LRESULT CALLBACK static_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK button_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK edit_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK listbox_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// The default handling that every window class shares.
LRESULT default_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace lurui

// user32's own entry for comctl32: a dialog whose template style is adjusted
// (property-sheet pages become plain child controls).
extern "C" __attribute__((visibility("default"))) HWND lurplat_create_dialog_styled(
    HINSTANCE instance, LPCDLGTEMPLATEA tpl, HWND parent, DLGPROC proc, LPARAM param, DWORD style_clear,
    DWORD style_set);
