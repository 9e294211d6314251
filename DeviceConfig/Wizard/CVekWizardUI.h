// The printer search wizard of a device: page 1 chooses between a broadcast
// search and a typed address, page 2 lists the printers a search found,
// page 3 takes an address.  It leaves its outcome in the device status: 0 a
// printer was read and is current, 8 only an address was stored, 4 the user
// cancelled.
#pragma once

#include <windows.h>

#include "CUiWizard.h"

class CVekDevice;

class CVekWizardUI : public CUiWizard {
public:
    explicit CVekWizardUI(CVekDevice *device);

    // Takes the computer's transports, makes the three pages and shows the
    // wizard from `startPage`.  0 without showing anything when a page
    // cannot be made (message 4004, status 6).
    INT_PTR Run(HWND parent, UINT startPage) override;

    // Every page's answer to PSN_QUERYCANCEL: status 4, and the sheet may
    // end.
    INT_PTR QueryCancel();

    CVekDevice *Device() const { return m_device; }
    bool HasIPv4() const { return m_ipv4; }
    bool HasIPv6() const { return m_ipv6; }
    // Never in the browser mode: a web browser cannot reach an IPX address.
    bool HasIPX() const { return m_ipx; }

private:
    // Takes the transport flags; the pages read them from their first
    // message on.
    void TakeTransports();

    CVekDevice *m_device;
    bool m_ipv4 = false;
    bool m_ipv6 = false;
    bool m_ipx = false;
};
