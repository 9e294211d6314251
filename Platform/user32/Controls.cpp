// The standard controls the dialogs use (static, button, list box) and the
// default handling shared by every window class.  The edit control is in
// Edit.cpp.
#include "User32Internal.h"

#include <string.h>
#include <wctype.h>

namespace lurui {

// Handles messages for static, button and list box windows. Each control procedure answers its own
// messages and hands foreign ones to default_proc, which keeps text and font and destroys the
// window on WM_CLOSE. The state lives in the Wnd record, looked up from the handle for each
// message rather than kept between calls. List box items and selection change together under one
// lock, while a button click releases the lock before it notifies the parent.
LRESULT default_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT:
    case kSetTextWide: {
      Locked l;
      Wnd *w = find(hwnd);
      if (!w) return FALSE;
      w->text = text_of_settext(msg, lp);
      return TRUE;
    }
    case WM_GETTEXT:
      return read_window(hwnd, [&](Wnd &w) { return copy_text_out(w.text, reinterpret_cast<LPSTR>(lp), (int)wp); });
    // Measured on the ANSI form, so this counts bytes, which can differ from the length of the
    // stored text.
    case WM_GETTEXTLENGTH: return read_window(hwnd, [](Wnd &w) { return ansi_of_text(w.text).size(); });
    case WM_SETFONT: change_window(hwnd, [&](Wnd &w) { w.font = (HFONT)wp; }); return 0;
    case WM_GETFONT: return read_window(hwnd, [](Wnd &w) { return w.font; });
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    default: return 0;
  }
}

LRESULT CALLBACK static_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case STM_SETICON: {
      Locked l;
      Wnd *w = find(hwnd);
      if (!w) return 0;
      // The previous icon goes back to the caller and is not destroyed here.
      HICON old = w->icon;
      w->icon = (HICON)wp;
      return (LRESULT)old;
    }
    case STM_GETICON: return read_window(hwnd, [](Wnd &w) { return w.icon; });
    default: return default_proc(hwnd, msg, wp, lp);
  }
}

LRESULT CALLBACK button_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case BM_GETCHECK:
    case BM_GETSTATE: return read_window(hwnd, [](Wnd &w) { return w.check; });
    case BM_SETCHECK: {
      Locked l;
      Wnd *w = find(hwnd);
      if (!w) return 0;
      DWORD type = w->style & BS_TYPEMASK;
      bool checkable = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                       type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE;
      // Other button types ignore the request but still return 0. The mask keeps the two low bits
      // of wp.
      if (checkable) w->check = (UINT)wp & 3;
      return 0;
    }
    // A click acts whether or not the button is enabled, as Windows and Wine
    // do for BM_CLICK (only real mouse input skips disabled windows); the
    // button takes the focus when it can.
    case BM_CLICK: {
      SetFocus(hwnd);  // the click's button-down takes the focus
      // Copied out of the record because w must not be used after the lock is released. The
      // parent's handler runs without the lock and may change or destroy this button.
      DWORD type;
      {
        Locked l;
        Wnd *w = find(hwnd);
        if (!w) return 0;
        type = w->style & BS_TYPEMASK;
        if (type == BS_AUTOCHECKBOX) w->check = w->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        // Cycles 0, 1, 2 and back to 0.
        if (type == BS_AUTO3STATE) w->check = (w->check + 1) % 3;
      }
      // Plain check boxes and radio buttons only notify; their check state stays as it was until
      // BM_SETCHECK.
      if (type == BS_AUTORADIOBUTTON) check_radio_group(hwnd);
      notify_parent(hwnd, BN_CLICKED);
      return 0;
    }
    default: return default_proc(hwnd, msg, wp, lp);
  }
}

namespace {

bool starts_with_no_case(const Text &text, const Text &prefix) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (towupper((wint_t)text[i]) != towupper((wint_t)prefix[i])) return false;
  }
  return true;
}

int compare_no_case(const Text &a, const Text &b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    wint_t x = towupper((wint_t)a[i]), y = towupper((wint_t)b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // With equal leading characters the shorter text sorts first, so "AB" comes before "abc".
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// LB_FINDSTRING / LB_FINDSTRINGEXACT: from the item after start, wrapping
// round; an empty prefix finds nothing.
LRESULT find_item(const Wnd *w, int start, const Text &wanted, bool exact) {
  int n = (int)w->items.size();
  if (n == 0 || wanted.empty()) return LB_ERR;
  if (start < -1 || start >= n) start = -1;
  // The start item is tried last: with n = 3 and start = 1 the order is 2, 0, 1. A start of -1
  // gives 0, 1, 2.
  for (int k = 1; k <= n; ++k) {
    int i = (start + k) % n;
    const Text &t = w->items[(size_t)i].text;
    if (exact ? compare_no_case(t, wanted) == 0 : starts_with_no_case(t, wanted)) return i;
  }
  return LB_ERR;
}

}  // namespace

LRESULT CALLBACK listbox_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg < LB_ADDSTRING || msg > LB_FINDSTRINGEXACT) return default_proc(hwnd, msg, wp, lp);
  Locked l;
  Wnd *w = find(hwnd);
  if (!w) return LB_ERR;
  int n = (int)w->items.size();
  // Many messages carry the item index in wp. LB_ADDSTRING does not, so validity is tested per
  // message and not up front.
  int index = (int)wp;
  bool valid = index >= 0 && index < n;
  switch (msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      ListItem item;
      item.text = text_of_ansi(reinterpret_cast<LPCSTR>(lp));
      int at = n;
      if (msg == LB_INSERTSTRING) {
        if (index > n) return LB_ERR;
        // A negative index keeps at = n and appends. Insertion by index ignores LBS_SORT.
        if (index >= 0) at = index;
      } else if (w->style & LBS_SORT) {
        // Goes past equal items, so duplicates stay in order of arrival: adding "b" to a, B, c
        // puts it at 2. The scan stops at the first greater item and so relies on the list being
        // sorted already.
        at = 0;
        while (at < n && compare_no_case(w->items[(size_t)at].text, item.text) <= 0) ++at;
      }
      w->items.insert(w->items.begin() + at, item);
      // Keeps the same item selected after the shift: inserting at 1 moves a selection of 2 to 3.
      // No selection (-1) is below every position and stays.
      if (w->cur_sel >= at) ++w->cur_sel;
      return at;
    }
    case LB_DELETESTRING:
      if (!valid) return LB_ERR;
      w->items.erase(w->items.begin() + index);
      // Deleting the selected item leaves none selected; deleting an earlier one moves the
      // selection down with its item.
      if (w->cur_sel == index) w->cur_sel = -1;
      else if (w->cur_sel > index) --w->cur_sel;
      // n was taken before the erase, so this is the number of items left.
      return n - 1;
    case LB_RESETCONTENT:
      w->items.clear();
      w->cur_sel = -1;
      return 0;
    case LB_GETCOUNT: return n;
    case LB_SETCURSEL:
      // Index -1 comes here too: it clears the selection and still returns LB_ERR.
      if (!valid) {
        w->cur_sel = -1;
        return LB_ERR;
      }
      w->cur_sel = index;
      return index;
    case LB_GETCURSEL: return w->cur_sel;
    case LB_GETSEL: return valid ? (index == w->cur_sel) : LB_ERR;
    case LB_SETSEL:
      if ((int)lp < -1 || (int)lp >= n) return LB_ERR;
      w->cur_sel = wp ? (int)lp : -1;
      return 0;
    case LB_GETTEXT:
      if (!valid) return LB_ERR;
      {
        std::string s = ansi_of_text(w->items[(size_t)index].text);
        // The message carries no buffer size, so the caller must provide LB_GETTEXTLEN plus one
        // byte for the terminator. A null buffer just gets the length.
        if (lp) memcpy(reinterpret_cast<char *>(lp), s.c_str(), s.size() + 1);
        return (LRESULT)s.size();
      }
    case LB_GETTEXTLEN: return valid ? (LRESULT)ansi_of_text(w->items[(size_t)index].text).size() : LB_ERR;
    case LB_GETITEMDATA: return valid ? w->items[(size_t)index].data : LB_ERR;
    case LB_SETITEMDATA:
      if (!valid) return LB_ERR;
      w->items[(size_t)index].data = lp;
      return TRUE;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      return find_item(w, index, text_of_ansi(reinterpret_cast<LPCSTR>(lp)), msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
      LRESULT found = find_item(w, index, text_of_ansi(reinterpret_cast<LPCSTR>(lp)), false);
      // A failed search leaves the current selection alone.
      if (found != LB_ERR) w->cur_sel = (int)found;
      return found;
    }
    case LB_SETTABSTOPS: {
      if (!(w->style & LBS_USETABSTOPS)) return FALSE;  // as Wine: only a list box made for them
      w->tab_stops.clear();
      const INT *stops = reinterpret_cast<const INT *>(lp);
      // wp is the number of stops and lp the array. A null array leaves the list empty whatever
      // the count.
      for (WPARAM i = 0; stops && i < wp; ++i) w->tab_stops.push_back(stops[i]);
      return TRUE;
    }
    case LB_GETHORIZONTALEXTENT: return w->horizontal_extent;
    case LB_SETHORIZONTALEXTENT: w->horizontal_extent = (int)wp; return 0;
    case LB_GETTOPINDEX: return 0;
    // No scroll position is kept; the index is only checked, and an empty list accepts any value.
    case LB_SETTOPINDEX: return valid || n == 0 ? 0 : LB_ERR;
    case LB_GETSELCOUNT: return LB_ERR;  // single-selection list boxes
    default: return 0;
  }
}

}  // namespace lurui
