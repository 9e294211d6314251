/*
 * Lets a test work a modal dialog that blocks its own thread. RunWithDriver runs the modal call on
 * the test's thread and the script on a second one, which finds dialogs by listing the first
 * thread's top-level windows and polls through WaitFor until they reach the wanted state. Messages
 * sent by the script are handled on the dialog's thread, inside its modal loop. The resource
 * module, its heap and the beep count are shared by the whole program.
 */
#include "UiTestSupport.h"

#include <gtest/gtest.h>
#include <prsht.h>

#include <atomic>
#include <string.h>
#include <thread>
#include <vector>

#include "CUiEditControl.h"
#include "CUiTools.h"
#include "VekHeap.h"

namespace {

const int kPollMs = 10;
const int kWaitMs = 5000;
// After its script the driver gives the dialog this long to end by itself.
const int kGraceMs = 2000;

struct ThreadDialogs {
    const char *caption;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectDialog(HWND window, LPARAM parameter)
{
    ThreadDialogs *search = reinterpret_cast<ThreadDialogs *>(parameter);
    char className[32] = "";
    GetClassNameA(window, className, sizeof className);
    if (strcmp(className, "#32770") == 0 &&
        (!search->caption || WindowText(window) == search->caption)) {
        search->found.push_back(window);
    }
    return TRUE;
}

std::atomic<int> g_beeps{0};

BOOL WINAPI CountBeep(UINT type)
{
    ++g_beeps;
    return TRUE;
}

}  // namespace

std::vector<HWND> ThreadDialogWindows(DWORD thread, const char *caption)
{
    ThreadDialogs search{caption, {}};
    EnumThreadWindows(thread, &CollectDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HMODULE UiResourceModule()
{
    // The initialiser runs once and makes the heap before it loads the library; a failed load
    // stays null for later calls.
    static HMODULE module = [] {
        VekCreateHeap();
        return LoadLibraryA("zelvek3.dll");
    }();
    return module;
}

INT_PTR RunWithDriver(const std::function<INT_PTR()> &modal, const std::function<void(DWORD)> &script)
{
    const DWORD uiThread = GetCurrentThreadId();
    std::atomic<bool> done{false};
    std::thread driver([&] {
        script(uiThread);
        for (int waited = 0; !done && waited < kGraceMs; waited += kPollMs) {
            Sleep(kPollMs);
        }
        // A dialog still open after the grace time is reported and asked to close every 100 ms,
        // for up to 5 s. The list is taken anew each round, so a dialog that appears once another
        // has closed is caught too.
        for (int waited = 0; !done && waited < kWaitMs; waited += 10 * kPollMs) {
            for (HWND window : ThreadDialogWindows(uiThread, nullptr)) {
                ADD_FAILURE() << "a dialog was left open: " << WindowText(window);
                PostMessageA(window, WM_CLOSE, 0, 0);
            }
            Sleep(10 * kPollMs);
        }
    });
    const INT_PTR result = modal();
    done = true;
    // The driver uses done and script by reference, so it must end before this function returns.
    driver.join();
    return result;
}

bool WaitFor(const std::function<bool()> &condition)
{
    for (int waited = 0; waited < kWaitMs; waited += kPollMs) {
        if (condition()) {
            return true;
        }
        Sleep(kPollMs);
    }
    // Catches a condition that came true during the last sleep.
    return condition();
}

HWND WaitForDialog(DWORD thread, const char *caption)
{
    HWND found = nullptr;
    WaitFor([&] {
        std::vector<HWND> windows = ThreadDialogWindows(thread, caption);
        found = windows.empty() ? nullptr : windows.front();
        return found != nullptr;
    });
    if (found) {
        // A window is listed as soon as it exists: the first message it
        // takes comes in its modal loop, after WM_INITDIALOG, once every
        // control is made.
        SendMessageA(found, WM_NULL, 0, 0);
        WaitFor([&] { return IsWindowVisible(found) != FALSE; });
    }
    return found;
}

HWND WaitForWizard(DWORD thread)
{
    HWND found = nullptr;
    WaitFor([&] {
        for (HWND window : ThreadDialogWindows(thread, nullptr)) {
            // A dialog that names no current page is passed over.
            HWND page = reinterpret_cast<HWND>(SendMessageA(window, PSM_GETCURRENTPAGEHWND, 0, 0));
            if (page != nullptr && IsWindowVisible(page)) {
                found = window;
                return true;
            }
        }
        return false;
    });
    return found;
}

std::string WindowText(HWND window)
{
    char text[2048] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

void Type(HWND edit, const char *keys)
{
    for (const char *key = keys; *key; ++key) {
        if (*key == '\x01') {
            SendMessageA(edit, EM_SETSEL, 0, 0);
        } else {
            // The BYTE cast keeps a character above 0x7F from being sign-extended where char is
            // signed: 0xE4 would otherwise arrive as a huge value.
            SendMessageA(edit, WM_CHAR, static_cast<BYTE>(*key), 1);
        }
    }
}

CBeepCounter::CBeepCounter()
{
    g_beeps = 0;
    CUiEditControl::SetBeepProc(&CountBeep);
}

CBeepCounter::~CBeepCounter()
{
    CUiEditControl::SetBeepProc(nullptr);
}

int CBeepCounter::Count() const
{
    return g_beeps;
}

void *PopupTemplateCopy(UINT dialogId, LANGID language)
{
    CUiTools tools(UiResourceModule());
    tools.SetLanguage(language);
    BYTE *copy = static_cast<BYTE *>(tools.CopyDialogTemplate(dialogId));
    if (!copy) {
        return nullptr;
    }
    // DLGTEMPLATEEX (signature 0xFFFF) has its style at byte 12, DLGTEMPLATE
    // at byte 0.
    WORD signature;
    // In a plain DLGTEMPLATE these two bytes are the high half of the style, which is not 0xFFFF
    // in a usable template.
    memcpy(&signature, copy + 2, sizeof signature);
    BYTE *at = copy + (signature == 0xFFFF ? 12 : 0);
    DWORD style;
    memcpy(&style, at, sizeof style);
    // WS_CHILD cannot go together with WS_POPUP, and a disabled dialog would take no input.
    style = (style & ~static_cast<DWORD>(WS_CHILD | WS_DISABLED | DS_CONTROL)) | WS_POPUP | WS_CAPTION;
    memcpy(at, &style, sizeof style);
    return copy;
}
