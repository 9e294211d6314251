/*
 * Lets the user choose how to find the printer and steers the wizard to the matching page. The
 * radio buttons only set the next page; the move itself comes with PSN_WIZNEXT, after the
 * community name has been checked and stored. The search details live in this page object, where
 * CBroadcastPage::Search reads them.
 */
#include "CSelectMethodPage.h"

#include "CVekDevice.h"
#include "CVekWizardUI.h"
#include "resource.h"

CSelectMethodPage::CSelectMethodPage(CVekWizardUI *wizard)
    : CUiWizPage(wizard, IDD_SEARCH_METHOD, kNext), m_wizard(wizard), m_details(wizard), m_community(IDC_COMMUNITY)
{
    SetNextPageId(IDD_SELECT_PRINTER);
    SetTitleId(IDC_TITLE);
    SetTitleSize(9);
}

INT_PTR CSelectMethodPage::OnInitDialog(WPARAM)
{
    CVekDevice *device = m_wizard->Device();
    m_communityShown = device->CommunityGiven();
    m_community.Init(m_window, device->Community(), m_communityShown);
    // Has to agree with the constructor, which makes the broadcast page the next one before any
    // click.
    CheckDlgButton(m_window, IDC_BROADCAST, BST_CHECKED);
    CheckDlgButton(m_window, IDC_SPECIFY_ADDRESS, BST_UNCHECKED);
    return 1;
}

INT_PTR CSelectMethodPage::OnCommand(UINT controlId, HWND controlWindow, UINT notificationCode)
{
    switch (controlId) {
    case IDC_SEARCH_DETAILS:
        // The answer of DoModal is not needed: on OK the dialog has already saved its choices in
        // m_details.
        m_details.DoModal(Tools(), m_window);
        return 1;
    case IDC_BROADCAST:
        SetNextPageId(IDD_SELECT_PRINTER);
        return 1;
    case IDC_SPECIFY_ADDRESS:
        SetNextPageId(IDD_SPECIFY_ADDRESS);
        return 1;
    case IDC_COMMUNITY:
        m_community.OnCommand(controlId, controlWindow, notificationCode);
        return 1;
    default:
        return CUiWizPage::OnCommand(controlId, controlWindow, notificationCode);
    }
}

INT_PTR CSelectMethodPage::OnNotify(WPARAM controlId, NMHDR *header)
{
    if (header == nullptr)
        return 0;
    switch (header->code) {
    case PSN_QUERYCANCEL:
        return m_wizard->QueryCancel();
    case PSN_WIZNEXT:
        if (m_communityShown) {
            if (!m_community.Validate()) {
                m_wizard->Device()->ShowWarning(m_window, IDS_BAD_COMMUNITY);
                SetFocus(GetDlgItem(m_window, IDC_COMMUNITY));
                return KeepPage();
            }
            WCHAR text[CCommuNamControl::kMaxLength + 1];
            m_community.GetTextW(text, CCommuNamControl::kMaxLength + 1);
            // Done before the base class moves on, because the broadcast page searches as soon as
            // it becomes active.
            m_wizard->Device()->SetCommunityFromUI(text);
        }
        return CUiWizPage::OnNotify(controlId, header);
    default:
        return CUiWizPage::OnNotify(controlId, header);
    }
}
