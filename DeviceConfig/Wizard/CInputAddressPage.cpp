/*
 * Takes a typed printer address, by name or IP address or by IPX address, and either reads the
 * printer or just stores the text. m_protocol is the shared state: the radio buttons set it,
 * UpdateProtocol makes the buttons and entries agree with it, and Finish uses it to pick the entry
 * to read. A failed Finish keeps the wizard on this page.
 */
#include "CInputAddressPage.h"

#include "CVekDevice.h"
#include "CVekWizardUI.h"
#include "resource.h"

CInputAddressPage::CInputAddressPage(CVekWizardUI *wizard)
    : CUiWizPage(wizard, IDD_SPECIFY_ADDRESS, kBackFinish), m_wizard(wizard), m_address(IDC_ADDRESS),
      m_ipx(IDC_IPX_NETWORK), m_protocol(wizard->HasIPv4() || wizard->HasIPv6() ? kProtocolIp : kProtocolIpx)
{
    SetBackPageId(IDD_SEARCH_METHOD);
    SetTitleId(IDC_TITLE);
    SetTitleSize(9);
}

INT_PTR CInputAddressPage::OnInitDialog(WPARAM)
{
    m_address.Init(m_window, "");
    m_ipx.Init(m_window, "");
    // A disabled radio button sends no click, so OnCommand cannot switch m_protocol to a transport
    // the computer lacks.
    if (!m_wizard->HasIPv4() && !m_wizard->HasIPv6()) {
        EnableWindow(GetDlgItem(m_window, IDC_TCPIP), FALSE);
        m_address.Disable();
    }
    if (!m_wizard->HasIPX()) {
        EnableWindow(GetDlgItem(m_window, IDC_IPX), FALSE);
        m_ipx.Disable();
    }
    // m_getInfoNow starts as true and changes only when the box is clicked, so the box has to
    // start checked to agree with it.
    CheckDlgButton(m_window, IDC_GET_INFO_NOW, BST_CHECKED);
    UpdateProtocol();
    return 1;
}

void CInputAddressPage::UpdateProtocol()
{
    const bool ip = m_protocol == kProtocolIp;
    CheckDlgButton(m_window, IDC_TCPIP, ip ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_window, IDC_IPX, ip ? BST_UNCHECKED : BST_CHECKED);
    m_address.Enable(ip);
    m_ipx.Enable(!ip);
}

INT_PTR CInputAddressPage::OnCommand(UINT controlId, HWND controlWindow, UINT notificationCode)
{
    switch (controlId) {
    case IDC_TCPIP:
        m_protocol = kProtocolIp;
        UpdateProtocol();
        return 1;
    case IDC_IPX:
        m_protocol = kProtocolIpx;
        UpdateProtocol();
        return 1;
    case IDC_ADDRESS:
        m_address.OnCommand(controlId, controlWindow, notificationCode);
        return 1;
    case IDC_IPX_NETWORK:
    case IDC_IPX_NODE:
        m_ipx.OnCommand(controlId, controlWindow, notificationCode);
        return 1;
    case IDC_GET_INFO_NOW:
        m_getInfoNow = IsDlgButtonChecked(m_window, IDC_GET_INFO_NOW) == BST_CHECKED;
        return 1;
    default:
        return CUiWizPage::OnCommand(controlId, controlWindow, notificationCode);
    }
}

INT_PTR CInputAddressPage::OnNotify(WPARAM controlId, NMHDR *header)
{
    if (header == nullptr)
        return 0;
    switch (header->code) {
    case PSN_QUERYCANCEL:
        return m_wizard->QueryCancel();
    case PSN_WIZFINISH:
        if (Finish())
            return 0;
        {
            // The focus leaves the Finish button for the page again.
            HWND sheet = GetParent(m_window);
            // The keys are posted, not sent, so the sheet handles them after this notification has
            // returned.
            PostMessageA(sheet, WM_KEYDOWN, VK_TAB, 0);
            PostMessageA(sheet, WM_KEYUP, VK_TAB, 0);
        }
        return KeepPage();
    default:
        return CUiWizPage::OnNotify(controlId, header);
    }
}

bool CInputAddressPage::Finish()
{
    CVekDevice *device = m_wizard->Device();
    char text[CInetAddrControl::kMaxLength + 1];
    // Only the entry of the chosen protocol is read; text left in the other one is ignored.
    const bool typed = m_protocol == kProtocolIp ? m_address.GetText(text, static_cast<int>(sizeof text))
                                                 : m_ipx.GetText(text, static_cast<int>(sizeof text));
    if (!typed) {
        device->ShowWarning(m_window, IDS_BAD_ADDRESS);
        return false;
    }
    // m_protocol goes where CBroadcastPage passes its search kind, so the numbers of EProtocol
    // matter to RetrieveInfo and cannot be changed freely.
    if (m_getInfoNow)
        return device->RetrieveInfo(m_window, text, m_protocol, IDS_ADDRESS_UNREACHABLE);
    // With the box cleared, Finish succeeds without RetrieveInfo, so the wizard can end with an
    // address that was not tried.
    device->SetAddressOnly(text);
    return true;
}
