// Page 3 of the wizard: a printer's name or IP address, or its IPX address,
// read at once or only stored ("Get Information from Printer Now").
#pragma once

#include <stdint.h>

#include "CInetAddrControl.h"
#include "CIpxControl.h"
#include "CUiWizPage.h"

class CVekWizardUI;

class CInputAddressPage : public CUiWizPage {
public:
    enum EProtocol { kProtocolIp = 1, kProtocolIpx = 2 };

    explicit CInputAddressPage(CVekWizardUI *wizard);

    INT_PTR OnInitDialog(WPARAM wParam) override;
    INT_PTR OnCommand(UINT controlId, HWND controlWindow, UINT notificationCode) override;
    // Finish reads or stores the typed address; Cancel sets status 4.
    INT_PTR OnNotify(WPARAM controlId, NMHDR *header) override;
    // The radio buttons and entries of the chosen protocol.
    virtual void UpdateProtocol();
    // True when the printer was read, or its address stored.
    virtual bool Finish();

private:
    CVekWizardUI *m_wizard;
    CInetAddrControl m_address;
    CIpxControl m_ipx;
    int32_t m_protocol;
    bool m_getInfoNow = true;
};
