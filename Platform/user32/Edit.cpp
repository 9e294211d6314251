// The single-line edit control: text with a selection (the caret at its
// end), typed characters (WM_CHAR, backspace), ES_NUMBER, ES_UPPERCASE,
// ES_READONLY, the length limit and the password character.  After each
// change the parent gets EN_UPDATE (the new text is readable, not yet shown)
// and then EN_CHANGE, as on Windows.
#include "User32Internal.h"

#include <wctype.h>

namespace lurui {
namespace {

constexpr int kMaxLimit = 0x7FFFFFFE;

struct Selection {
  int start, end;
};

Selection ordered(const Wnd *w) {
  int a = w->sel_start, b = w->sel_end;
  return a <= b ? Selection{a, b} : Selection{b, a};
}

void notify_change(HWND hwnd) {
  notify_parent(hwnd, EN_UPDATE);
  notify_parent(hwnd, EN_CHANGE);
}

// Replaces the selection with units; with honour_limit, what does not fit is
// dropped (EN_MAXTEXT, then EN_UPDATE and EN_CHANGE all the same).  Answers whether the text changed (lock not held).
bool replace_selection(HWND hwnd, const Text &units, bool honour_limit) {
  bool changed = false;
  bool full = false;
  {
    Locked l;
    Wnd *w = find(hwnd);
    if (!w) return false;
    Selection s = ordered(w);
    Text insert = units;
    if (w->style & ES_UPPERCASE) {
      for (auto &c : insert) c = (WCHAR)towupper((wint_t)c);
    } else if (w->style & ES_LOWERCASE) {
      for (auto &c : insert) c = (WCHAR)towlower((wint_t)c);
    }
    int kept = (int)w->text.size() - (s.end - s.start);
    if (honour_limit && kept + (int)insert.size() > w->limit) {
      int room = w->limit - kept;
      insert.resize(room > 0 ? (size_t)room : 0);
      full = true;
    }
    if (s.end > s.start || !insert.empty()) {
      w->text.replace((size_t)s.start, (size_t)(s.end - s.start), insert);
      w->sel_start = w->sel_end = s.start + (int)insert.size();
      changed = true;
    }
  }
  // Typing into a full edit notifies as a change, as Wine does.
  if (full) notify_parent(hwnd, EN_MAXTEXT);
  if (changed || full) notify_change(hwnd);
  return changed;
}

// Backspace or Delete: the selection, else the unit before (after) the caret.
void erase(HWND hwnd, bool before) {
  {
    Locked l;
    Wnd *w = find(hwnd);
    if (!w || (w->style & ES_READONLY)) return;
    Selection s = ordered(w);
    if (s.start == s.end) {
      if (before && s.start > 0) w->sel_start = s.start - 1, w->sel_end = s.start;
      else if (!before && s.end < (int)w->text.size()) w->sel_start = s.start, w->sel_end = s.end + 1;
      else return;
    }
  }
  replace_selection(hwnd, Text(), false);
}

void on_char(HWND hwnd, WPARAM ch) {
  WCHAR c = (WCHAR)(ch & 0xFF);
  if (ch > 0xFF) c = (WCHAR)ch;
  else {
    char byte = (char)ch;
    char one[2] = {byte, 0};
    Text t = text_of_ansi(one);
    if (!t.empty()) c = t[0];
  }
  if (c == 8) {
    erase(hwnd, true);
    return;
  }
  if (c < 0x20) return;  // Enter, Tab and other controls are not text here
  {
    Locked l;
    Wnd *w = find(hwnd);
    if (!w || (w->style & ES_READONLY)) return;
    if ((w->style & ES_NUMBER) && (c < '0' || c > '9')) return;
  }
  replace_selection(hwnd, Text(1, c), true);
}

}  // namespace

LRESULT CALLBACK edit_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CHAR: on_char(hwnd, wp); return 0;
    case WM_KEYDOWN: {
      if (wp == VK_DELETE) {
        erase(hwnd, false);
        return 0;
      }
      Locked l;
      Wnd *w = find(hwnd);
      if (!w) return 0;
      int caret = w->sel_end;
      int len = (int)w->text.size();
      if (wp == VK_LEFT) caret = caret > 0 ? caret - 1 : 0;
      else if (wp == VK_RIGHT) caret = caret < len ? caret + 1 : len;
      else if (wp == VK_HOME) caret = 0;
      else if (wp == VK_END) caret = len;
      else return 0;
      w->sel_start = w->sel_end = caret;
      return 0;
    }
    case WM_SETTEXT:
    case kSetTextWide: {
      if (!default_proc(hwnd, msg, wp, lp)) return FALSE;
      change_window(hwnd, [](Wnd &w) { w.sel_start = w.sel_end = 0; });
      notify_change(hwnd);
      return TRUE;
    }
    case EM_REPLACESEL: replace_selection(hwnd, text_of_ansi(reinterpret_cast<LPCSTR>(lp)), true); return 0;
    case EM_GETSEL: {
      Locked l;
      Wnd *w = find(hwnd);
      if (!w) return 0;
      Selection s = ordered(w);
      if (wp) *reinterpret_cast<DWORD *>(wp) = (DWORD)s.start;
      if (lp) *reinterpret_cast<DWORD *>(lp) = (DWORD)s.end;
      return MAKELONG(s.start, s.end);
    }
    case EM_SETSEL: {
      Locked l;
      Wnd *w = find(hwnd);
      if (!w) return 0;
      int len = (int)w->text.size();
      int start = (int)wp, end = (int)lp;
      if (start == -1) {
        w->sel_start = w->sel_end;  // deselect, the caret stays
        return 0;
      }
      if (start < 0 || start > len) start = len;
      if (end < 0 || end > len) end = len;
      w->sel_start = start;
      w->sel_end = end;
      return 0;
    }
    case EM_LIMITTEXT:
      change_window(hwnd, [&](Wnd &w) { w.limit = wp == 0 || wp > (WPARAM)kMaxLimit ? kMaxLimit : (int)wp; });
      return 0;
    case EM_GETLIMITTEXT: return read_window(hwnd, [](Wnd &w) { return w.limit; });
    case EM_SETPASSWORDCHAR:
      change_window(hwnd, [&](Wnd &w) {
        w.password_char = (WCHAR)wp;
        w.style = wp ? (w.style | ES_PASSWORD) : (w.style & ~(DWORD)ES_PASSWORD);
      });
      return 0;
    case EM_GETPASSWORDCHAR: return read_window(hwnd, [](Wnd &w) { return w.password_char; });
    case EM_SETREADONLY:
      change_window(hwnd, [&](Wnd &w) { w.style = wp ? (w.style | ES_READONLY) : (w.style & ~(DWORD)ES_READONLY); });
      return TRUE;
    case EM_GETLINECOUNT: return 1;
    case WM_SETFOCUS: notify_parent(hwnd, EN_SETFOCUS); return 0;
    case WM_KILLFOCUS: notify_parent(hwnd, EN_KILLFOCUS); return 0;
    default: return default_proc(hwnd, msg, wp, lp);
  }
}

}  // namespace lurui
