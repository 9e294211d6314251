// The Linux user-interface stand-ins: resources read from the embedded .res,
// message delivery between threads, stale handles and the test hooks.
#include <windows.h>
#include <lurplat_test.h>
#include <lurplat_ui_test.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// The first string of block 1 of a language, or "" with the error.
std::string FirstString(HRSRC res) {
  // A null handle returns before any API call, so the error left by the failed lookup is still
  // there for the test to read.
  if (!res) return "";
  const WORD *p = static_cast<const WORD *>(LockResource(LoadResource(nullptr, res)));
  std::string s;
  // Each entry is a length word followed by that many UTF-16 units, so an empty entry is a single
  // zero word. Stepping over it leaves the length of entry 1 in p[0] and its characters in p[1] to
  // p[p[0]].
  p += 1;  // entry 0 is empty; entry 1 follows
  // Keeps the low byte only, which is exact up to U+00FF: 0x00E7 becomes \xE7.
  for (WORD i = 1; i <= p[0]; ++i) s.push_back(static_cast<char>(p[i] & 0xFF));
  return s;
}

// One lookup and its outcome. The error is compared only when the lookup returns null, so the 0 in
// the rows that find a string is not checked.
struct LookupCase {
  const char *name;
  WORD language;     // FindResourceExW; 0: FindResourceA
  LANGID user;       // GetUserDefaultLangID
  const char *text;  // "" when not found
  DWORD error;
};

// The user language set by a case is shared state, so it is reset after each one, even a failed
// one.
class ResourceLookup : public ::testing::TestWithParam<LookupCase> {
  void TearDown() override { lurplat_reset_hooks(); }
};

TEST_P(ResourceLookup, FindsTheLanguageWindowsFinds) {
  const LookupCase &c = GetParam();
  lurplat_set_user_default_langid(c.user);
  SetLastError(0);
  // The two calls take their arguments in opposite order: type then name for FindResourceExW, name
  // then type for FindResourceA.
  HRSRC res = c.language ? FindResourceExW(nullptr, (LPCWSTR)RT_STRING, MAKEINTRESOURCEW(1), c.language)
                         : FindResourceA(nullptr, MAKEINTRESOURCEA(1), RT_STRING);
  EXPECT_EQ(FirstString(res), c.text);
  if (!res) {
    EXPECT_EQ(GetLastError(), c.error);
  }
}

// A language id has the primary language in its low ten bits and the sublanguage above them.
// 0x040C is primary 0x0C with sublanguage 1; 0x000C shares that primary but has sublanguage 0, and
// must not match. The literal is split after \xE7 because the hex escape would otherwise take in
// the following a.
const LookupCase kLookups[] = {
    {"exact", 0x040C, 0x0409, "Fran\xE7" "ais", 0},
    {"other_language_is_not_taken", 0x0407, 0x0409, "", ERROR_RESOURCE_LANG_NOT_FOUND},
    {"primary_neutral_is_exact_too", 0x000C, 0x0409, "", ERROR_RESOURCE_LANG_NOT_FOUND},
    {"neutral_takes_the_user_language", 0x0400, 0x040C, "Fran\xE7" "ais", 0},
    {"system_choice_follows_the_user", 0, 0x040C, "Fran\xE7" "ais", 0},
    {"absent_user_language_gives_english", 0, 0x041D, "English", 0},
};
INSTANTIATE_TEST_SUITE_P(Res, ResourceLookup, ::testing::ValuesIn(kLookups),
                         [](const ::testing::TestParamInfo<LookupCase> &i) { return std::string(i.param.name); });

TEST(Resources, SizesAndErrorsOfTheRealFormat) {
  HRSRC dialog = FindResourceA(nullptr, MAKEINTRESOURCEA(100), RT_DIALOG);
  ASSERT_NE(dialog, nullptr);
  const WORD *tpl = static_cast<const WORD *>(LockResource(LoadResource(nullptr, dialog)));
  EXPECT_EQ(tpl[0], 1);       // DLGTEMPLATEEX version
  EXPECT_EQ(tpl[1], 0xFFFF);  // and signature
  EXPECT_GT(SizeofResource(nullptr, dialog), 60u);
  // The two failures differ: dialogs exist but none has id 101, while no menu exists at all, so
  // there the type is reported although 100 is a known dialog id.
  EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(101), RT_DIALOG), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(100), RT_MENU), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
  // The address of a local variable is non-null but is no resource entry, so a size of 0 shows
  // that the handle is checked and not just followed.
  EXPECT_EQ(SizeofResource(nullptr, reinterpret_cast<HRSRC>(&tpl)), 0u) << "a foreign handle is refused";
}

// Drives the modal dialog without a user: initialisation starts timer 7 at 20 ms, and its first
// tick ends the dialog. The 42 given to EndDialog is what DialogBoxIndirectParamA returns.
INT_PTR CALLBACK TimedDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    SetTimer(dialog, 7, 20, nullptr);
    return TRUE;
  }
  if (message == WM_TIMER && wParam == 7) {
    KillTimer(dialog, 7);
    SetDlgItemTextA(dialog, 10, "done");
    EndDialog(dialog, 42);
    return TRUE;
  }
  return FALSE;
}

TEST(Dialogs, ModalDialogFromTheResourceEndsFromItsTimer) {
  HRSRC res = FindResourceA(nullptr, MAKEINTRESOURCEA(100), RT_DIALOG);
  ASSERT_NE(res, nullptr);
  LPCDLGTEMPLATEA tpl = static_cast<LPCDLGTEMPLATEA>(LockResource(LoadResource(nullptr, res)));
  // The counts are compared with these starting values, not with zero, so windows or fonts already
  // alive do not matter.
  const LONG windows = lurplat_live_window_count();
  const LONG fonts = lurplat_live_font_count();
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, tpl, nullptr, TimedDialog, 0), 42);
  EXPECT_EQ(lurplat_live_window_count(), windows) << "the dialog and its controls are gone";
  EXPECT_EQ(lurplat_live_font_count(), fonts) << "the template's font is deleted with the dialog";
  // Creating and destroying a window gives a handle that was once valid. Had the dialog run with
  // it as parent, the result would be 42 and not -1.
  HWND gone = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, tpl, gone, TimedDialog, 0), -1) << "a destroyed parent";
}

// A window procedure that records the thread it runs on.
std::atomic<DWORD> g_ran_on{0};
// Set on the window's thread before that thread takes messages, and read by RecordingProc on the
// same thread.
WNDPROC g_edit_proc = nullptr;
// Only WM_SETTEXT is recorded, so reading the text back later does not overwrite the thread id.
// Everything is passed on to the original procedure, which the edit needs to store its text.
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTEXT) g_ran_on = GetCurrentThreadId();
  return CallWindowProcA(g_edit_proc, hwnd, message, wParam, lParam);
}

TEST(Messages, SendFromAnotherThreadRunsOnTheWindowsThread) {
  std::atomic<HWND> edit{nullptr};
  std::atomic<DWORD> owner{0};
  // A window belongs to the thread that creates it, so creation, message loop and destruction all
  // happen here.
  std::thread ui([&] {
    HWND e = CreateWindowExA(0, "Edit", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    g_edit_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(e, GWLP_WNDPROC, (LONG_PTR)RecordingProc));
    owner = GetCurrentThreadId();
    // Stored last, because the test waits for a non-null handle and then relies on owner and the
    // replaced procedure being in place.
    edit = e;
    // Sends from other threads are delivered inside GetMessageA, so without this loop the test's
    // SendMessageA would block. WM_QUIT makes it return 0 and ends the loop.
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) DispatchMessageA(&m);
    DestroyWindow(e);
  });
  while (!edit) Sleep(1);
  EXPECT_TRUE(SendMessageA(edit, WM_SETTEXT, 0, (LPARAM)"typed"));
  EXPECT_EQ(g_ran_on.load(), owner.load());
  char text[16] = "";
  EXPECT_EQ(GetWindowTextA(edit, text, sizeof text), 5);
  EXPECT_STREQ(text, "typed");
  // PostQuitMessage would reach only the calling thread, so the quit is posted to the owner.
  // Joining before the last check ensures DestroyWindow has run.
  EXPECT_TRUE(PostThreadMessageA(owner, WM_QUIT, 0, 0));
  ui.join();
  EXPECT_FALSE(IsWindow(edit));
}

TEST(Messages, ASendToAWindowDestroyedMeanwhileIsAnswered) {
  HWND w = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  std::atomic<bool> sending{false};
  std::atomic<bool> answered{false};
  // Starts at -1 so that the final 0 must come from SendMessageA. It needs no atomic because it is
  // read after the join.
  LRESULT result = -1;
  std::thread sender([&] {
    sending = true;
    result = SendMessageA(w, WM_GETTEXTLENGTH, 0, 0);
    answered = true;
  });
  while (!sending) Sleep(1);
  Sleep(50);  // the send now waits for this thread, which takes no message
  EXPECT_FALSE(answered);
  DestroyWindow(w);
  // Waits up to 5 seconds in 10 ms steps without taking messages, so the destruction alone has to
  // release the sender.
  for (int waited = 0; !answered && waited < 5000; waited += 10) Sleep(10);
  EXPECT_TRUE(answered) << "the sender still waits for a window that is gone";
  // Reached with work to do only after the check above failed; without it the join would hang the
  // whole run.
  MSG m;
  while (!answered) PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);  // release it all the same
  sender.join();
  EXPECT_EQ(result, 0);
}

TEST(Windows, AStaleHandleFailsHarmlessly) {
  HWND w = CreateWindowExA(0, "Button", "x", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(IsWindow(w));
  ASSERT_TRUE(DestroyWindow(w));
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(SendMessageA(w, BM_CLICK, 0, 0), 0);
  EXPECT_FALSE(PostMessageA(w, WM_USER, 0, 0));
  // Read directly after the failed post, before another call can change the error.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_FALSE(SetWindowTextA(w, "y"));
  // A live popup has a nonzero style, so 0 can only mean failure here.
  EXPECT_EQ(GetWindowLongPtrA(w, GWL_STYLE), 0);
  EXPECT_FALSE(DestroyWindow(w));
}

TEST(Hooks, BeepsAndFontsAreCounted) {
  // The counter is shared by the whole process, so earlier beeps are cleared first.
  lurplat_reset_beeps();
  MessageBeep(0xFFFFFFFF);
  MessageBeep(MB_ICONWARNING);
  EXPECT_EQ(lurplat_beep_count(), 2);
  EXPECT_EQ(lurplat_last_beep_type(), static_cast<UINT>(MB_ICONWARNING));

  const LONG fonts = lurplat_live_font_count();
  LOGFONTA lf = {};
  lf.lfHeight = -12;
  HFONT f = CreateFontIndirectA(&lf);
  EXPECT_EQ(lurplat_live_font_count(), fonts + 1);
  EXPECT_EQ(GetObjectType(f), static_cast<DWORD>(OBJ_FONT));
  EXPECT_TRUE(DeleteObject(f));
  EXPECT_EQ(GetObjectType(f), 0u);
  // A second delete must fail and must not lower the count again: it goes from fonts + 1 back to
  // fonts, not to fonts - 1.
  EXPECT_FALSE(DeleteObject(f));
  EXPECT_EQ(lurplat_live_font_count(), fonts);
}

}  // namespace
