// The standard controls and message boxes as zelvek3 uses them, on both
// builds: under Wine with the real user32, on Linux against the stand-ins,
// which must behave the same.  The expected values are what Wine does.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// The ids also open the recorded notes: "5:400" comes from kEdit and "12:0" from kRadio2.
constexpr int kEdit = 5, kList = 6, kRadio1 = 11, kRadio2 = 12, kRadio3 = 13;

// A plain DLGTEMPLATE (not the EX form) with an edit, a list box and two
// groups of auto radio buttons, built in memory.
struct TemplateBuilder {
  // The template as a run of 16-bit words. page() and build() answer a pointer into this vector,
  // so the builder must outlive its use and must not grow afterwards.
  std::vector<WORD> w;
  // Low word first, as a DWORD lies in memory on Windows.
  void dword(DWORD v) {
    w.push_back(LOWORD(v));
    w.push_back(HIWORD(v));
  }
  // Writes one word per character and a closing 0. The cast to BYTE keeps characters above 0x7F
  // from being sign-extended.
  void text(const char *s) {
    while (*s) w.push_back(static_cast<BYTE>(*s++));
    w.push_back(0);
  }
  // Appends one control. Callers must add as many as they announced to header(), because the
  // dialog manager reads that number of items.
  void item(DWORD style, WORD id, WORD cls, const char *title) {
    // An item has to start on a DWORD boundary, so an odd number of words is padded with one.
    if (w.size() % 2) w.push_back(0);
    dword(style | WS_CHILD | WS_VISIBLE);
    dword(0);
    // Position and size; the controls may lie on top of one another, as the tests address them by
    // id.
    for (WORD v : {0, 0, 50, 12}) w.push_back(v);
    w.push_back(id);
    // 0xFFFF says that the next word is a predefined class number rather than the start of a class
    // name.
    w.push_back(0xFFFF);
    w.push_back(cls);
    text(title);
    // No creation data follows the item.
    w.push_back(0);
  }
  // DS_SETFONT promises a point size and a font name after the title. Without that bit the words
  // written for them would be read as the first item.
  void header(DWORD style, WORD count) {
    dword(DS_SETFONT | style);
    dword(0);
    for (WORD v : {count, WORD(0), WORD(0), WORD(200), WORD(100)}) w.push_back(v);
    // The two zeros mean no menu and the standard dialog class.
    w.push_back(0);
    w.push_back(0);
    text("Controls");
    w.push_back(8);
    text("MS Shell Dlg");
  }
  // A wizard page with two edits that are tab stops.
  LPCDLGTEMPLATEA page() {
    header(WS_CHILD | WS_DISABLED | WS_CAPTION, 2);
    item(WS_TABSTOP | WS_BORDER, kEdit, 0x0081, "");
    item(WS_TABSTOP | WS_BORDER, kEdit + 1, 0x0081, "");
    return reinterpret_cast<LPCDLGTEMPLATEA>(w.data());
  }
  // WS_GROUP starts a new group, so the first two radio buttons belong together and the third
  // stands alone. The count of 5 matches the items below.
  LPCDLGTEMPLATEA build() {
    header(WS_POPUP | WS_CAPTION, 5);
    item(ES_AUTOHSCROLL | WS_BORDER, kEdit, 0x0081, "");
    item(WS_BORDER | WS_VSCROLL, kList, 0x0083, "");
    item(BS_AUTORADIOBUTTON | WS_GROUP, kRadio1, 0x0080, "one");
    item(BS_AUTORADIOBUTTON, kRadio2, 0x0080, "two");
    item(BS_AUTORADIOBUTTON | WS_GROUP, kRadio3, 0x0080, "three");
    return reinterpret_cast<LPCDLGTEMPLATEA>(w.data());
  }
};

// Filled by RecordingDialog in the order the notifications arrive; the tests clear it before the
// step they watch.
std::vector<std::string> g_notes;

// Notes a WM_COMMAND as the control's id in decimal and the notification code in hex. For the
// edit, 400 is EN_UPDATE, 300 EN_CHANGE, 501 EN_MAXTEXT and 200 EN_KILLFOCUS; 0 from a button is
// BN_CLICKED.
INT_PTR CALLBACK RecordingDialog(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND) {
    char note[32];
    snprintf(note, sizeof note, "%d:%x", LOWORD(wParam), HIWORD(wParam));
    g_notes.push_back(note);
    return TRUE;
  }
  return FALSE;
}

// Makes a fresh modeless dialog for a test, so that text, selection and styles do not carry over.
// Messages sent from the test's own thread reach the dialog procedure directly, and the notes are
// complete when SendMessageA returns.
class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog_ = CreateDialogIndirectParamA(nullptr, builder_.build(), nullptr, RecordingDialog, 0);
    ASSERT_NE(dialog_, nullptr);
    // Creating the dialog may itself cause notifications, which are not part of a test.
    g_notes.clear();
  }
  void TearDown() override { DestroyWindow(dialog_); }
  HWND Item(int id) const { return GetDlgItem(dialog_, id); }
  std::string Text(int id) const {
    char text[64] = "";
    GetDlgItemTextA(dialog_, id, text, sizeof text);
    return text;
  }
  // Joins the notes with single spaces, so two notifications read "5:400 5:300" and none reads "".
  std::string Notes() const {
    std::string all;
    for (const std::string &n : g_notes) all += (all.empty() ? "" : " ") + n;
    return all;
  }
  TemplateBuilder builder_;
  HWND dialog_ = nullptr;
};

// The state of the edit before one typed character, and its text and notifications after it. Equal
// sel_start and sel_end place the caret without selecting.
struct EditCase {
  const char *name;
  const char *before;
  int sel_start, sel_end;
  int limit;  // 0: the default
  DWORD style;
  WPARAM typed;
  const char *after;
  const char *notes;  // the edit's notifications to the dialog
};

class EditTyping : public Controls, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditTyping, ChangesAndNotifiesAsWine) {
  const EditCase &c = GetParam();
  HWND edit = Item(kEdit);
  SetWindowTextA(edit, c.before);
  // Added after the window exists, so the edit has to look at its style when a character arrives
  // and not just at creation.
  SetWindowLongA(edit, GWL_STYLE, GetWindowLongA(edit, GWL_STYLE) | (LONG)c.style);
  if (c.limit) SendMessageA(edit, EM_LIMITTEXT, (WPARAM)c.limit, 0);
  SendMessageA(edit, EM_SETSEL, (WPARAM)c.sel_start, c.sel_end);
  // SetWindowTextA above notifies too, so the notes are emptied just before the key.
  g_notes.clear();
  SendMessageA(edit, WM_CHAR, c.typed, 0);
  EXPECT_EQ(Text(kEdit), c.after);
  EXPECT_EQ(Notes(), c.notes);
}

// In "abcd" the selection 1 to 3 covers "bc", so a backspace leaves "ad". With a limit of 2, "xy"
// refuses a third character, yet the update and change notes still follow the one about the limit.
// With both characters selected the replacement shortens the text to "q" and is allowed.
const EditCase kEditCases[] = {
    {"char_into_empty", "", 0, 0, 0, 0, 'a', "a", "5:400 5:300"},
    {"backspace_at_start_does_nothing", "ab", 0, 0, 0, 0, 8, "ab", ""},
    {"backspace_before_caret", "abc", 2, 2, 0, 0, 8, "ac", "5:400 5:300"},
    {"backspace_takes_the_selection", "abcd", 1, 3, 0, 0, 8, "ad", "5:400 5:300"},
    {"full_edit_refuses_yet_notifies", "xy", 2, 2, 2, 0, 'z', "xy", "5:501 5:400 5:300"},
    {"char_replaces_selection_within_limit", "xy", 0, 2, 2, 0, 'q', "q", "5:400 5:300"},
    {"uppercase_added_later", "q", 1, 1, 0, ES_UPPERCASE, 'b', "qB", "5:400 5:300"},
    {"tab_is_no_text", "q", 1, 1, 0, 0, '\t', "q", ""},
};
INSTANTIATE_TEST_SUITE_P(Edit, EditTyping, ::testing::ValuesIn(kEditCases),
                         [](const ::testing::TestParamInfo<EditCase> &i) { return std::string(i.param.name); });

TEST_F(Controls, EditSetTextNotifiesAndPutsTheCaretFirst) {
  HWND edit = Item(kEdit);
  SendMessageA(edit, EM_LIMITTEXT, 3, 0);
  SetWindowTextA(edit, "123456");
  EXPECT_EQ(Text(kEdit), "123456") << "WM_SETTEXT ignores the limit";
  EXPECT_EQ(Notes(), "5:400 5:300");
  // Set to 9, so that the zeros checked below must have been written by the call.
  DWORD start = 9, end = 9;
  SendMessageA(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 0u);
  // Given with the larger position first; the answer has the smaller one in its low word and the
  // larger in its high word. With null pointers EM_GETSEL gives both in its return value alone.
  SendMessageA(edit, EM_SETSEL, 4, 1);
  EXPECT_EQ(SendMessageA(edit, EM_GETSEL, 0, 0), MAKELONG(1, 4)) << "answered in order";
  SendMessageA(edit, EM_SETPASSWORDCHAR, '*', 0);
  EXPECT_TRUE(GetWindowLongA(edit, GWL_STYLE) & ES_PASSWORD);
  EXPECT_EQ(SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0), '*');
  EXPECT_EQ(Text(kEdit), "123456") << "masking changes only what is shown";
  SendMessageA(edit, EM_SETPASSWORDCHAR, 0, 0);
  EXPECT_FALSE(GetWindowLongA(edit, GWL_STYLE) & ES_PASSWORD);
}

// The search begins with the item after start, so -1 begins at the first one.
struct FindCase {
  UINT message;
  int start;
  const char *text;
  LRESULT found;
};

// The list has no sorting style, so the items keep their order: Beta 0, alpha 1, ALPHA2 2.
// Searching "al" after 2 wraps past Beta and finds 1. The exact search ignores case but needs the
// whole text, so "alp" finds nothing, and neither does an empty prefix.
TEST_F(Controls, ListBoxFindsByPrefixWithoutCaseAndWraps) {
  HWND list = Item(kList);
  for (const char *s : {"Beta", "alpha", "ALPHA2"}) SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)s);
  const FindCase cases[] = {
      {LB_FINDSTRING, -1, "AL", 1},      {LB_FINDSTRING, 1, "al", 2},      {LB_FINDSTRING, 2, "al", 1},
      {LB_FINDSTRING, -1, "x", LB_ERR},  {LB_FINDSTRING, -1, "", LB_ERR},  {LB_FINDSTRINGEXACT, -1, "ALPHA", 1},
      {LB_FINDSTRINGEXACT, -1, "alp", LB_ERR},
  };
  for (const FindCase &c : cases) {
    EXPECT_EQ(SendMessageA(list, c.message, (WPARAM)c.start, (LPARAM)c.text), c.found)
        << c.text << " after " << c.start;
  }
  EXPECT_EQ(SendMessageA(list, LB_SETITEMDATA, 2, 77), TRUE);
  EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 2, 0), 77);
  EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 9, 0), LB_ERR);
  // An index past the end is refused; the next call shows that a valid one is answered with
  // itself.
  EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 9, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, 2, 0), 6);
  char text[16] = "";
  EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 0, (LPARAM)text), 4);
  EXPECT_STREQ(text, "Beta");
  EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 0, 0), 2) << "answers the items left";
  EXPECT_EQ(Notes(), "") << "messages of the program are not notified";
}

// One text read twice by GetDlgItemInt, as unsigned and as signed, with the success flag expected
// from both.
struct IntCase {
  const char *text;
  UINT unsigned_value;
  BOOL unsigned_ok;
  int signed_value;
  BOOL signed_ok;
};

// Reading stops at the first character that is no digit, so "12a" gives 12. Read as unsigned, "-5"
// wraps to 2^32 - 5 = 4294967291. 4294967295 still fits unsigned but not signed, and one more fits
// neither; failures answer 0.
TEST_F(Controls, GetDlgItemIntReadsTheLeadingNumber) {
  const IntCase cases[] = {
      {" 12 ", 12, TRUE, 12, TRUE},          {"12a", 12, TRUE, 12, TRUE},
      {"", 0, FALSE, 0, FALSE},              {" ", 0, FALSE, 0, FALSE},
      {"-5", 4294967291u, TRUE, -5, TRUE},   {"+7", 7, TRUE, 7, TRUE},
      {"4294967295", 4294967295u, TRUE, 0, FALSE}, {"4294967296", 0, FALSE, 0, FALSE},
  };
  for (const IntCase &c : cases) {
    SetDlgItemTextA(dialog_, kEdit, c.text);
    BOOL ok = -1;
    EXPECT_EQ(GetDlgItemInt(dialog_, kEdit, &ok, FALSE), c.unsigned_value) << c.text;
    EXPECT_EQ(ok, c.unsigned_ok) << c.text;
    EXPECT_EQ(static_cast<int>(GetDlgItemInt(dialog_, kEdit, &ok, TRUE)), c.signed_value) << c.text;
    EXPECT_EQ(ok, c.signed_ok) << c.text;
  }
}

TEST_F(Controls, AutoRadioClickChecksWithinItsGroup) {
  // CheckDlgButton sets a single button and leaves its group alone, so the checks that change
  // later are the work of the click.
  CheckDlgButton(dialog_, kRadio1, BST_CHECKED);
  CheckDlgButton(dialog_, kRadio3, BST_CHECKED);
  g_notes.clear();
  SendMessageA(Item(kRadio2), BM_CLICK, 0, 0);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadio1), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadio2), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadio3), static_cast<UINT>(BST_CHECKED)) << "another group";
  EXPECT_EQ(Notes(), "5:200 12:0") << "the clicked button takes the focus from the edit first";
}

// A progress dialog as zelvek3 runs it: a worker thread started at
// WM_INITDIALOG reports with SendMessageA, which the dialog's modal loop
// takes on its own thread; a timer whose id is a pointer is its time-out.
constexpr UINT kReport = WM_USER + 1;
// Shared by the test, the dialog procedure and the worker. The test fills in the inputs before the
// dialog opens and reads the results after it has closed and the worker has been joined.
struct Progress {
  std::thread worker;
  DWORD ui_thread = 0;
  DWORD report_thread = 0;
  LRESULT send_result = 0;
  LPARAM report = 0;
  UINT timer_ms = 0;
};

INT_PTR CALLBACK ProgressDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG has stored the pointer, which is why that case takes it from lParam
  // instead.
  Progress *p = reinterpret_cast<Progress *>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      p = reinterpret_cast<Progress *>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      // The pointer doubles as the timer's id, so WM_TIMER can compare wParam with it and
      // KillTimer can name it again.
      SetTimer(dialog, reinterpret_cast<UINT_PTR>(p), p->timer_ms, nullptr);
      if (p->report) {
        // SendMessageA blocks the worker until the dialog's thread has handled kReport. The worker
        // therefore must not be joined from inside the dialog procedure.
        p->worker = std::thread([p, dialog] { p->send_result = SendMessageA(dialog, kReport, 0, p->report); });
      }
      return TRUE;
    case kReport:
      p->report_thread = GetCurrentThreadId();
      // EndDialog only marks the dialog as ending, so the procedure goes on and can still set the
      // answer for the sender. lParam becomes the result of DialogBoxIndirectParamA.
      EndDialog(dialog, lParam);
      // A dialog procedure's return value says just that the message was handled; the 7 that
      // SendMessageA answers travels through this slot.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 7);
      return TRUE;
    case WM_TIMER:
      if (wParam == reinterpret_cast<UINT_PTR>(p)) EndDialog(dialog, -3);
      return TRUE;
    case WM_DESTROY:
      KillTimer(dialog, reinterpret_cast<UINT_PTR>(p));
      return FALSE;
    default: return FALSE;
  }
}

// A way for the dialog to end: a report that is not 0 becomes the result, otherwise the timer ends
// it with -3.
struct ProgressCase {
  const char *name;
  LPARAM report;  // 0: no worker
  UINT timer_ms;
  INT_PTR result;
};

class ProgressDialogs : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressDialogs, EndByTheWorkersReportOrTheTimer) {
  const ProgressCase &c = GetParam();
  TemplateBuilder builder;
  // No controls are needed, so the count is 0 and no items follow.
  builder.header(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_MODALFRAME, 0);
  Progress p;
  p.ui_thread = GetCurrentThreadId();
  p.report = c.report;
  p.timer_ms = c.timer_ms;
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(builder.w.data()), nullptr,
                                    ProgressDialog, (LPARAM)&p),
            c.result);
  // Must come before send_result is read, because the worker writes it after the dialog has taken
  // the report. Without a report no thread was started and there is nothing to join.
  if (p.worker.joinable()) p.worker.join();
  if (c.report) {
    EXPECT_EQ(p.report_thread, p.ui_thread) << "the report is taken on the dialog's thread";
    EXPECT_EQ(p.send_result, 7) << "the sender gets DWLP_MSGRESULT";
  }
}

// The report comes long before its 5000 ms timer, giving 42; with no worker the 30 ms timer gives
// -3.
const ProgressCase kProgressCases[] = {
    {"report", 42, 5000, 42},
    {"time_out", 0, 30, -3},
};
INSTANTIATE_TEST_SUITE_P(Progress, ProgressDialogs, ::testing::ValuesIn(kProgressCases),
                         [](const ::testing::TestParamInfo<ProgressCase> &i) { return std::string(i.param.name); });

// The thread's property sheet once its page shows (its page into `page`),
// waited for up to 5 s; null when none came.  Only a dialog that names its
// current page counts: the thread owns other top-level windows too (under
// Wine its default IME window), which the sheet's messages must not go to.
HWND WaitForSheet(DWORD thread, HWND *page = nullptr) {
  // Carries both results out of the callback, which has no captures and gets just one LPARAM.
  struct Search {
    HWND sheet, page;
  } search = {nullptr, nullptr};
  for (int waited = 0; !search.sheet && waited < 5000; waited += 10) {
    Sleep(10);
    EnumThreadWindows(
        thread,
        [](HWND w, LPARAM p) -> BOOL {
          Search *s = reinterpret_cast<Search *>(p);
          char cls[16] = "";
          GetClassNameA(w, cls, sizeof cls);
          // The class is compared first, so the property sheet message goes to dialog windows
          // alone.
          HWND current = std::string(cls) == "#32770" ? reinterpret_cast<HWND>(SendMessageA(w, PSM_GETCURRENTPAGEHWND, 0, 0)) : nullptr;
          // TRUE goes on to the next window; the FALSE below ends the enumeration once a sheet is
          // found.
          if (current == nullptr || !IsWindowVisible(current)) return TRUE;
          s->sheet = w;
          s->page = current;
          return FALSE;
        },
        (LPARAM)&search);
  }
  if (page) *page = search.page;
  return search.sheet;
}

// Posted behind the keys, so it is taken after them: the focus then is
// recorded on the wizard's thread.
constexpr UINT kRecordFocus = WM_APP;
// Written on the wizard's thread and read there after PropertySheetA has returned, so it needs no
// lock.
std::vector<long> g_focus;

INT_PTR CALLBACK TabPage(HWND page, UINT message, WPARAM, LPARAM lParam) {
  if (message == kRecordFocus) {
    HWND focus = GetFocus();
    // -1 stands for no focus on this thread.
    g_focus.push_back(focus ? GetDlgCtrlID(focus) : -1);
    return TRUE;
  }
  if (message == WM_NOTIFY && reinterpret_cast<NMHDR *>(lParam)->code == PSN_SETACTIVE) {
    // Enabling Next alone leaves Back disabled, so the Tab key has to pass it over.
    PostMessageA(GetParent(page), PSM_SETWIZBUTTONS, 0, PSWIZB_NEXT);
  }
  // TRUE at WM_INITDIALOG lets the dialog manager place the first focus, which becomes the first
  // recorded id.
  return message == WM_INITDIALOG;
}

// A Tab key posted to the wizard moves the focus through the page's tab
// stops, then the usable wizard buttons, and round again.
TEST(Wizard, TabRunsThroughThePageThenTheButtons) {
  TemplateBuilder builder;
  PROPSHEETPAGEA psp = {};
  psp.dwSize = PROPSHEETPAGEA_V1_SIZE;
  psp.dwFlags = PSP_DLGINDIRECT;
  psp.pResource = builder.page();
  psp.pfnDlgProc = TabPage;
  HPROPSHEETPAGE page = CreatePropertySheetPageA(&psp);
  ASSERT_NE(page, nullptr);
  PROPSHEETHEADERA psh = {};
  psh.dwSize = PROPSHEETHEADERA_V1_SIZE;
  psh.dwFlags = PSH_WIZARD;
  psh.nPages = 1;
  psh.phpage = &page;
  // Taken here because the driver's lambda runs on its own thread, where the same call would give
  // another id.
  const DWORD ui = GetCurrentThreadId();
  g_focus.clear();
  // PropertySheetA does not return until the wizard ends, so the keys have to come from a second
  // thread started before it.
  std::thread driver([&] {
    HWND shown = nullptr;
    HWND sheet = WaitForSheet(ui, &shown);
    if (!sheet) return;
    // Records the focus before the first Tab, so four Tabs give five entries.
    PostMessageA(shown, kRecordFocus, 0, 0);
    for (int i = 0; i < 4; ++i) {
      PostMessageA(sheet, WM_KEYDOWN, 0x09, 0);
      PostMessageA(sheet, WM_KEYUP, 0x09, 0);
      PostMessageA(shown, kRecordFocus, 0, 0);
    }
    // Posted last, so it closes the wizard after the records are made; the cancel is why
    // PropertySheetA answers 0.
    PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
  });
  EXPECT_EQ(PropertySheetA(&psh), 0);
  driver.join();
  // Back is disabled, Finish and Help hidden.
  const std::vector<long> expected = {kEdit, kEdit + 1, 0x3024, IDCANCEL, kEdit};
  EXPECT_EQ(g_focus, expected);
}

// The wizard's notifications and page moves as Wine makes them: page 0's
// Next names page 2 by its template, Back from there is page 1 (the one
// before it), Cancel refused once, then Finish; the sheet destroys its pages
// in page order.
std::vector<std::string> g_sheet_log;
// Page 0 answers with the third entry to name its successor, so these must be the same pointers
// that were given as pResource.
LPCDLGTEMPLATEA g_templates[3];

// Logs what a page is told, with its index in front. The index is kept in DWLP_USER, since the
// three pages share this procedure.
INT_PTR CALLBACK LoggingPage(HWND page, UINT message, WPARAM, LPARAM lParam) {
  long index = (long)GetWindowLongPtrA(page, DWLP_USER);
  auto log = [&](const char *what) { g_sheet_log.push_back(std::to_string(index) + what); };
  switch (message) {
    case WM_INITDIALOG:
      // At WM_INITDIALOG lParam points to the page's PROPSHEETPAGEA, whose own lParam holds the
      // index set by the test.
      index = (long)reinterpret_cast<PROPSHEETPAGEA *>(lParam)->lParam;
      SetWindowLongPtrA(page, DWLP_USER, index);
      // The suffix turns a page that is shown too early into a mismatch with the expected log.
      log(IsWindowVisible(page) ? " init shown" : " init");
      return TRUE;
    case WM_DESTROY: log(" destroy"); return FALSE;
    case WM_NOTIFY: {
      const NMHDR *n = reinterpret_cast<NMHDR *>(lParam);
      switch (n->code) {
        case PSN_SETACTIVE:
          log(IsWindowVisible(page) ? " setactive shown" : " setactive");
          PostMessageA(GetParent(page), PSM_SETWIZBUTTONS, 0,
                       index == 0 ? PSWIZB_NEXT : index == 1 ? PSWIZB_BACK | PSWIZB_NEXT : PSWIZB_BACK | PSWIZB_FINISH);
          return TRUE;
        case PSN_KILLACTIVE: log(" killactive"); return TRUE;
        case PSN_WIZBACK: log(" back"); return TRUE;
        case PSN_WIZNEXT:
          log(" next");
          // Leaving the result at 0 would mean the page that follows, page 1; a template pointer
          // makes the sheet go to the page built from it.
          if (index == 0) SetWindowLongPtrA(page, DWLP_MSGRESULT, (LONG_PTR)g_templates[2]);
          return TRUE;
        case PSN_WIZFINISH: log(" finish"); return TRUE;
        case PSN_QUERYCANCEL: {
          static int asked = 0;
          log(" querycancel");
          // The comparison gives 1 the first time, which refuses the cancel, and 0 after that,
          // which allows it.
          SetWindowLongPtrA(page, DWLP_MSGRESULT, asked++ == 0);  // refused the first time
          return TRUE;
        }
        default: return FALSE;
      }
    }
    default: return FALSE;
  }
}

TEST(Wizard, MovesByTemplateAndEndsAsWine) {
  // The templates live in these builders, so they have to last until PropertySheetA has returned.
  TemplateBuilder builders[3];
  HPROPSHEETPAGE pages[3];
  for (int i = 0; i < 3; ++i) {
    g_templates[i] = builders[i].page();
    PROPSHEETPAGEA psp = {};
    psp.dwSize = PROPSHEETPAGEA_V1_SIZE;
    psp.dwFlags = PSP_DLGINDIRECT;
    psp.pResource = g_templates[i];
    psp.pfnDlgProc = LoggingPage;
    psp.lParam = i;
    pages[i] = CreatePropertySheetPageA(&psp);
    ASSERT_NE(pages[i], nullptr);
  }
  PROPSHEETHEADERA psh = {};
  psh.dwSize = PROPSHEETHEADERA_V1_SIZE;
  psh.dwFlags = PSH_WIZARD;
  psh.nPages = 3;
  psh.phpage = pages;
  g_sheet_log.clear();
  const DWORD ui = GetCurrentThreadId();
  std::string buttons;
  std::thread driver([&] {
    HWND sheet = WaitForSheet(ui);
    if (!sheet) return;
    // Posted at once and taken in order: Next goes from page 0 to 2, Back from 2 to 1, Cancel is
    // refused on page 1, and Finish ends the wizard there with result 1.
    for (UINT press : {PSBTN_NEXT, PSBTN_BACK, PSBTN_CANCEL, PSBTN_FINISH}) PostMessageA(sheet, PSM_PRESSBUTTON, press, 0);
  });
  EXPECT_EQ(PropertySheetA(&psh), 1);
  driver.join();
  const std::vector<std::string> expected = {
      "0 init", "0 setactive",                                   // made, then activated before it shows
      "0 next", "0 killactive", "2 init", "2 setactive",         // Next names page 2
      "2 back", "2 killactive", "1 init", "1 setactive",         // Back: the page before
      "1 querycancel",                                           // Cancel refused
      "1 finish", "0 destroy", "1 destroy", "2 destroy"};        // pages go in their order
  EXPECT_EQ(g_sheet_log, expected);
}

// Finds the thread's message box within 5 s.
HWND WaitForBox(DWORD thread) {
  // Looks again every 10 ms and answers null when the time is up. A hidden dialog is passed over,
  // so the box is found once it is visible.
  for (int waited = 0; waited < 5000; waited += 10) {
    HWND found = nullptr;
    EnumThreadWindows(
        thread,
        [](HWND w, LPARAM p) -> BOOL {
          char cls[16] = "";
          GetClassNameA(w, cls, sizeof cls);
          if (std::string(cls) == "#32770" && IsWindowVisible(w)) {
            *reinterpret_cast<HWND *>(p) = w;
            return FALSE;
          }
          return TRUE;
        },
        (LPARAM)&found);
    if (found) return found;
    Sleep(10);
  }
  return nullptr;
}

TEST(MessageBoxes, AreDialogsATestCanReadAndAnswer) {
  const DWORD ui = GetCurrentThreadId();
  std::string caption, text;
  bool warning_icon = false;
  bool buttons = false;
  // MessageBoxA blocks this thread until a button is chosen, so a second one reads the box and
  // answers it. The strings and flags it fills are read after the join.
  std::thread driver([&] {
    HWND box = WaitForBox(ui);
    if (!box) return;
    char buffer[128] = "";
    GetWindowTextA(box, buffer, sizeof buffer);
    caption = buffer;
    GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);
    text = buffer;
    warning_icon = SendDlgItemMessageA(box, 1088, STM_GETICON, 0, 0) == (LRESULT)LoadIconA(nullptr, IDI_WARNING);
    // MB_YESNOCANCEL must give exactly the three buttons asked for, so a box with an OK button
    // fails too.
    buttons = GetDlgItem(box, IDYES) && GetDlgItem(box, IDNO) && GetDlgItem(box, IDCANCEL) && !GetDlgItem(box, IDOK);
    // Clicking No closes the box and makes MessageBoxA answer IDNO; without a click the call would
    // keep waiting.
    SendMessageA(GetDlgItem(box, IDNO), BM_CLICK, 0, 0);
  });
  int answer = MessageBoxA(nullptr, "Hello text", nullptr, MB_YESNOCANCEL | MB_ICONWARNING);
  driver.join();
  EXPECT_EQ(answer, IDNO);
  EXPECT_EQ(caption, "Error") << "the caption of a box without one";
  EXPECT_EQ(text, "Hello text");
  EXPECT_TRUE(warning_icon);
  EXPECT_TRUE(buttons);
}

}  // namespace
