// The "Search Details" dialog of the wizard's first page: the protocol of
// the broadcast search (TCP/IP or IPX) and, for IPv4, a broadcast address of
// the user's own.  Its settings last for one run of the wizard.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "CTcpipControl.h"
#include "CUiDialog.h"

class CVekWizardUI;

class CBroadcastDetailDialog : public CUiDialog {
public:
    static constexpr int kAddressLength = 30;
    // The size of the text GetAddress writes.
    static constexpr int kAddressSize = 32;

    // The search kind starts as IPv4 when the computer has it, else IPv6,
    // else IPX.
    explicit CBroadcastDetailDialog(CVekWizardUI *wizard);

    INT_PTR OnInitDialog(WPARAM wParam) override;
    INT_PTR OnCommand(UINT controlId, HWND controlWindow, UINT notificationCode) override;

    // Enables the broadcast-address check box and the octets as the chosen
    // protocol and the computer's transports allow.
    virtual void UpdateState();
    // Keeps the dialog's choices for the searches to come.
    virtual void Save();
    // The address to search into `text` (kAddressSize bytes) and the search
    // kind into `kind`.
    virtual void GetAddress(char *text, int32_t *kind) const;

private:
    bool IsChecked(UINT controlId) const;
    void EnableControl(UINT controlId, bool enable);

    CVekWizardUI *m_wizard;
    CTcpipControl m_octets;
    int32_t m_kind;
    bool m_specifyAddress = false;
    char m_address[kAddressLength + 1] = "255.255.255.255";
};
