/*
 * Lets the user choose the protocol and broadcast address of a search, and keeps the choice in the
 * object between openings. OnInitDialog loads the controls from m_kind, m_specifyAddress and
 * m_address, UpdateState follows the clicks, and Save writes the members back on OK. GetAddress
 * reads the members, not the controls, so it also answers when the dialog was never opened.
 */
#include "CBroadcastDetailDialog.h"

#include "CVekWizardUI.h"
#include "TIQ.h"
#include "UiText.h"
#include "resource.h"

namespace {

const char kIpBroadcast[] = "255.255.255.255";
const char kIpxBroadcast[] = "00000000:FFFFFFFFFFFF";

}  // namespace

CBroadcastDetailDialog::CBroadcastDetailDialog(CVekWizardUI *wizard)
    : CUiDialog(IDD_SEARCH_DETAILS), m_wizard(wizard), m_octets(IDC_OCTET1)
{
    // The wizard must know its transports by now; CVekWizardUI::Run takes them before it makes the
    // page that holds this dialog.
    m_kind = wizard->HasIPv4()   ? kTIQTransportIPv4
             : wizard->HasIPv6() ? kTIQTransportIPv6
                                 : kTIQTransportIPX;
}

bool CBroadcastDetailDialog::IsChecked(UINT controlId) const
{
    return IsDlgButtonChecked(m_window, static_cast<int>(controlId)) == BST_CHECKED;
}

void CBroadcastDetailDialog::EnableControl(UINT controlId, bool enable)
{
    EnableWindow(GetDlgItem(m_window, static_cast<int>(controlId)), enable ? TRUE : FALSE);
}

INT_PTR CBroadcastDetailDialog::OnInitDialog(WPARAM)
{
    const bool tcpip = m_kind == kTIQTransportIPv4 || m_kind == kTIQTransportIPv6;
    CheckDlgButton(m_window, IDC_TCPIP, tcpip ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_window, IDC_IPX, tcpip ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(m_window, IDC_SPECIFY_BROADCAST, m_specifyAddress ? BST_CHECKED : BST_UNCHECKED);
    m_octets.Init(m_window, m_address);

    const bool ipv4 = m_wizard->HasIPv4();
    const bool ipv6 = m_wizard->HasIPv6();
    if (!ipv4 && !ipv6) {
        EnableControl(IDC_TCPIP, false);
        CheckDlgButton(m_window, IDC_TCPIP, BST_UNCHECKED);
    }
    if (!m_wizard->HasIPX()) {
        EnableControl(IDC_IPX, false);
        CheckDlgButton(m_window, IDC_IPX, BST_UNCHECKED);
    }
    if (ipv6 && !ipv4) {
        // The IPv6 search always goes to all nodes of the link.
        CheckDlgButton(m_window, IDC_SPECIFY_BROADCAST, BST_UNCHECKED);
        EnableControl(IDC_SPECIFY_BROADCAST, false);
        m_octets.Disable();
    }
    UpdateState();
    return 1;
}

// With TCP/IP checked but no IPv4, nothing changes here, so the check box and the octets stay
// disabled as OnInitDialog left them. With neither button checked nothing changes either.
void CBroadcastDetailDialog::UpdateState()
{
    if (IsChecked(IDC_TCPIP)) {
        if (m_wizard->HasIPv4()) {
            EnableControl(IDC_SPECIFY_BROADCAST, true);
            m_octets.Enable(IsChecked(IDC_SPECIFY_BROADCAST));
        }
    } else if (IsChecked(IDC_IPX)) {
        EnableControl(IDC_SPECIFY_BROADCAST, false);
        m_octets.Disable();
    }
}

INT_PTR CBroadcastDetailDialog::OnCommand(UINT controlId, HWND controlWindow, UINT notificationCode)
{
    switch (controlId) {
    case IDOK:
        Save();
        EndDialog(m_window, IDOK);
        return 1;
    case IDCANCEL:
        // Nothing is saved, so the next opening starts from the members as they were.
        EndDialog(m_window, IDCANCEL);
        return 1;
    case IDC_TCPIP:
    case IDC_IPX:
    case IDC_SPECIFY_BROADCAST:
        UpdateState();
        return 1;
    case IDC_OCTET1:
    case IDC_OCTET2:
    case IDC_OCTET3:
    case IDC_OCTET4:
        m_octets.OnCommand(controlId, controlWindow, notificationCode);
        return 1;
    default:
        return 0;
    }
}

void CBroadcastDetailDialog::Save()
{
    // TCP/IP searches both IP versions: the passes skip a transport the
    // computer lacks.
    m_kind = IsChecked(IDC_TCPIP) ? kTIQTransportIPv4 : kTIQTransportIPX;
    char typed[kAddressSize];
    // When GetText answers false, m_address keeps its earlier value.
    if (m_octets.GetText(typed, static_cast<int>(sizeof typed)))
        UiCopyText(m_address, static_cast<int>(sizeof m_address), typed);
    m_specifyAddress = IsChecked(IDC_SPECIFY_BROADCAST);
}

void CBroadcastDetailDialog::GetAddress(char *text, int32_t *kind) const
{
    *kind = m_kind;
    const char *address = kIpxBroadcast;
    if (m_kind != kTIQTransportIPX)
        address = m_specifyAddress ? m_address : kIpBroadcast;
    UiCopyText(text, kAddressSize, address);
}
