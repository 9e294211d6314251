// Support of the UI tests: zelvek3's resources, and a driver thread that
// finds and works the windows of the test's thread through standard Win32
// calls while that thread runs a modal loop.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// zelvek3 loaded for its resources, and the kit's private heap of the test
// program created; both live until the program ends.
HMODULE UiResourceModule();

// Runs `modal` on this thread while `script` runs on a second thread with
// this thread's id.  Whatever dialog the script leaves open is closed after
// it, so a failing script never leaves the test hanging.  Answers what
// `modal` answered.
INT_PTR RunWithDriver(const std::function<INT_PTR()> &modal, const std::function<void(DWORD uiThread)> &script);

// Polls `condition` every 10 ms for up to 5 s; answers its last value.
bool WaitFor(const std::function<bool()> &condition);

// The top-level dialogs (class "#32770") of `thread` with `caption` (any
// caption when null), at this moment.
std::vector<HWND> ThreadDialogWindows(DWORD thread, const char *caption = nullptr);

// The first top-level dialog (class "#32770") of `thread` with `caption`
// (any caption when null), waited for up to 5 s; null when none came.
HWND WaitForDialog(DWORD thread, const char *caption = nullptr);

// The wizard of `thread` (a top-level dialog that names its current page),
// waited for up to 5 s once its page shows; null when none came.
HWND WaitForWizard(DWORD thread);

std::string WindowText(HWND window);

// Sends each character as WM_CHAR, as typing does; '\x01' moves the caret to
// the start instead.
void Type(HWND edit, const char *keys);

// Counts the entry controls' beeps while it exists.
class CBeepCounter {
public:
    CBeepCounter();
    ~CBeepCounter();
    int Count() const;
};

// A private-heap copy of template `dialogId` made into a pop-up dialog, so
// that a wizard page's controls can be run in a modal dialog of their own.
// Free with VekFree.
void *PopupTemplateCopy(UINT dialogId, LANGID language = 1033);
