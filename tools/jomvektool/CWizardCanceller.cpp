#include "CWizardCanceller.h"

#include <prsht.h>
#include <string.h>

namespace {

constexpr DWORD kPollMs = 50;
// The watch ends within one poll of the object's end; this bounds the wait
// for a thread that is stuck in a send to a window that no longer answers.
constexpr DWORD kStopWaitMs = 5000;
// The message boxes' text control, as user32 makes it.
constexpr int kMessageTextId = 0xFFFF;

struct Found {
    HWND window[8];
    int count;
};

BOOL CALLBACK CollectDialog(HWND window, LPARAM parameter)
{
    Found *found = reinterpret_cast<Found *>(parameter);
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    if (strcmp(name, "#32770") == 0 && IsWindowVisible(window) && found->count < 8)
        found->window[found->count++] = window;
    return TRUE;
}

}  // namespace

CWizardCanceller::CWizardCanceller(DWORD uiThread, CTiqToolOutput &out) : m_uiThread(uiThread), m_out(out)
{
    m_thread = CreateThread(nullptr, 0, Watch, this, 0, nullptr);
}

CWizardCanceller::~CWizardCanceller()
{
    if (m_thread == nullptr)
        return;
    InterlockedExchange(&m_stop, 1);
    WaitForSingleObject(m_thread, kStopWaitMs);
    CloseHandle(m_thread);
}

DWORD WINAPI CWizardCanceller::Watch(LPVOID self)
{
    CWizardCanceller *canceller = static_cast<CWizardCanceller *>(self);
    while (InterlockedCompareExchange(&canceller->m_stop, 0, 0) == 0) {
        canceller->Sweep();
        Sleep(kPollMs);
    }
    return 0;
}

void CWizardCanceller::Sweep()
{
    Found found = {{}, 0};
    EnumThreadWindows(m_uiThread, CollectDialog, reinterpret_cast<LPARAM>(&found));
    for (int i = 0; i < found.count; ++i) {
        HWND window = found.window[i];
        // Posted, not sent: the wizard's thread may be busy in a modal loop
        // of its own, which handles them in turn.
        if (GetDlgItem(window, kMessageTextId) != nullptr) {
            char text[512] = "";
            GetDlgItemTextA(window, kMessageTextId, text, sizeof text);
            m_out.print("  message box answered with OK (--cancel-wizard): %s\n", text);
            PostMessageA(window, WM_COMMAND, IDOK, 0);
        } else if (SendMessageA(window, PSM_GETCURRENTPAGEHWND, 0, 0) != 0) {
            m_out.print("  the printer search wizard appeared: cancelled (--cancel-wizard)\n");
            PostMessageA(window, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        } else {
            continue;
        }
        // The window goes in its own time: it is not acted on twice.
        for (DWORD waited = 0; IsWindow(window) && IsWindowVisible(window) && waited < kStopWaitMs; waited += kPollMs)
            Sleep(kPollMs);
    }
}
