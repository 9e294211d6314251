// The set-up job: reads one printer and makes it the device's current printer
// (progress dialog 3103).
#pragma once

#include "CWorkerThread.h"

class CInfoRetriever : public CWorkerThread {
public:
    // Keeps its own copy of the address (at most 255 characters) for its
    // whole run, which may last beyond the caller's.
    CInfoRetriever(CVekDevice *device, const char *address, int32_t transport);

    // `failureMessageId`: the warning of a failed or timed-out set-up; -1
    // none, 0 the "printer not found" message.
    virtual bool RunWithMessage(HWND parent, int failureMessageId);

protected:
    DWORD ThreadProc() override;

private:
    char m_address[256];
    int32_t m_transport;
};
