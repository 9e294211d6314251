// Page 1 of the wizard: search by broadcast (with its "Search Details") or
// type an address, and the community name when the driver gave one.
#pragma once

#include "CBroadcastDetailDialog.h"
#include "CCommuNamControl.h"
#include "CUiWizPage.h"

class CVekWizardUI;

class CSelectMethodPage : public CUiWizPage {
public:
    explicit CSelectMethodPage(CVekWizardUI *wizard);

    INT_PTR OnInitDialog(WPARAM wParam) override;
    INT_PTR OnCommand(UINT controlId, HWND controlWindow, UINT notificationCode) override;
    // Cancel sets status 4; Next checks and takes the community first.
    INT_PTR OnNotify(WPARAM controlId, NMHDR *header) override;

    // The search settings of this run of the wizard.
    CBroadcastDetailDialog &DetailDialog() { return m_details; }

private:
    CVekWizardUI *m_wizard;
    CBroadcastDetailDialog m_details;
    CCommuNamControl m_community;
    bool m_communityShown = false;
};
