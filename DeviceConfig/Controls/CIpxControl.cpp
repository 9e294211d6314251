/*
 * Guards two edits so that they hold only hexadecimal digits, and joins them into one address.
 * After each change OnPartUpdate either saves the part as its last valid text or restores the
 * saved one. GetText relies on that filter and checks lengths alone.
 */
#include "CIpxControl.h"

#include <string.h>

#include "UiText.h"

namespace {

const int kPartLength = 31;

bool IsHex(const char *text)
{
    for (const char *c = text; *c; ++c) {
        const bool hex = (*c >= '0' && *c <= '9') || (*c >= 'A' && *c <= 'F') || (*c >= 'a' && *c <= 'f');
        if (!hex) {
            return false;
        }
    }
    // Empty text passes too, so a part can be cleared and typed anew.
    return true;
}

}  // namespace

CIpxControl::CIpxControl(UINT firstControlId) : CUiEditControl(firstControlId)
{
    memset(m_lastValid, 0, sizeof m_lastValid);
}

bool CIpxControl::Init(HWND window, const char *text)
{
    SetParent(window);
    const int limits[2] = {kNetworkLength, kNodeLength};
    for (UINT i = 0; i < 2; ++i) {
        PrepareEdit(i, ES_UPPERCASE, limits[i]);
        EnableWindow(Edit(i), TRUE);
        m_lastValid[i][0] = '\0';
    }
    return CUiEditControl::SetText(text);
}

void CIpxControl::Enable(bool enable)
{
    EnableEdits(2, enable);
}

void CIpxControl::OnCommand(UINT controlId, HWND controlWindow, UINT notificationCode)
{
    if (notificationCode == EN_UPDATE && controlId >= m_controlId && controlId <= m_controlId + 1) {
        OnPartUpdate(controlId);
    }
}

bool CIpxControl::GetText(char *text, int size)
{
    char network[kPartLength + 1];
    char node[kPartLength + 1];
    GetDlgItemTextA(m_window, static_cast<int>(m_controlId), network, sizeof network);
    GetDlgItemTextA(m_window, static_cast<int>(m_controlId + 1), node, sizeof node);
    // A partly typed address is normal during entry; it gives false and leaves the caller's buffer
    // untouched.
    if (strlen(network) != kNetworkLength || strlen(node) != kNodeLength) {
        return false;
    }
    // Room for two full parts, the colon and the terminator: 31 + 1 + 31 + 1 = 64.
    char address[2 * kPartLength + 2];
    wsprintfA(address, "%s:%s", network, node);
    UiCopyText(text, size, address);
    return true;
}

void CIpxControl::OnPartUpdate(UINT controlId)
{
    const UINT part = controlId - m_controlId;
    char text[kPartLength + 1];
    GetDlgItemTextA(m_window, static_cast<int>(controlId), text, sizeof text);
    if (IsHex(text)) {
        UiCopyText(m_lastValid[part], sizeof m_lastValid[part], text);
    } else {
        // With "12AB" saved, typing G brings "12AB" back. An EN_UPDATE raised by the restore finds
        // valid text, so it ends there.
        RefuseChange(part, m_lastValid[part]);
    }
}
