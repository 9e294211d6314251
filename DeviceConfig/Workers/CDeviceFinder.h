// The search job: fills the wizard's printer list with the printers that
// answer a broadcast search (progress dialog 3102).
#pragma once

#include "CWorkerThread.h"

class CDeviceFinder : public CWorkerThread {
public:
    // Keeps its own copy of the broadcast address (at most 31 characters).
    CDeviceFinder(CVekDevice *device, const char *broadcastAddress, int32_t kind);

    // Takes the printer list of the wizard page, then runs the dialog.
    bool Run(HWND page) override;

protected:
    DWORD ThreadProc() override;

private:
    char m_broadcastAddress[32];
    int32_t m_kind;
    HWND m_listBox = nullptr;
};
