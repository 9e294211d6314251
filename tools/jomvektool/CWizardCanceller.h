// A thread that cancels the printer search wizard, and answers the message
// boxes, that a selection shows on another thread: for hosts where nobody
// can see them (the Linux stand-ins have no screen), so that the selection
// returns instead of waiting for ever.
#pragma once
#include <windows.h>
#include "CTiqToolOutput.h"

class CWizardCanceller {
public:
    // Watches the windows of `uiThread` until the object ends, and says on
    // `out` what it did.  The thread of `uiThread` prints nothing meanwhile:
    // it is inside the selection.
    CWizardCanceller(DWORD uiThread, CTiqToolOutput &out);
    ~CWizardCanceller();

    bool Started() const { return m_thread != nullptr; }

private:
    CWizardCanceller(const CWizardCanceller &) = delete;
    CWizardCanceller &operator=(const CWizardCanceller &) = delete;

    static DWORD WINAPI Watch(LPVOID self);
    void Sweep();

    DWORD m_uiThread;
    CTiqToolOutput &m_out;
    HANDLE m_thread = nullptr;
    volatile LONG m_stop = 0;
};
