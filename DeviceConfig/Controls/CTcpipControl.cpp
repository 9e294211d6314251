/*
 * Splits a dotted address over four edits and joins it again. ReadOctet is the one range check,
 * used both for text set by the program and for typing. A change that fails it is replaced by the
 * octet's last valid text, which OnOctetUpdate records after each accepted change.
 */
#include "CTcpipControl.h"

#include <string.h>

#include "UiText.h"

namespace {

const int kOctetLength = 3;
const UINT kMaxOctet = 255;
const int kMaxAddressLength = 31;

// True for a non-empty run of decimal digits whose value is at most 255.
bool ReadOctet(const char *text, int length, UINT *value)
{
    if (length < 1) {
        return false;
    }
    UINT number = 0;
    for (int i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        number = number * 10 + static_cast<UINT>(text[i] - '0');
        // Testing after every digit keeps the number from overflowing, however long the run is:
        // "256" goes 2, 25, 256 and fails. Leading zeros are accepted, so "007" reads as 7.
        if (number > kMaxOctet) {
            return false;
        }
    }
    *value = number;
    return true;
}

}  // namespace

CTcpipControl::CTcpipControl(UINT firstControlId) : CUiEditControl(firstControlId)
{
    memset(m_lastValid, 0, sizeof m_lastValid);
}

bool CTcpipControl::Init(HWND window, const char *text)
{
    SetParent(window);
    for (UINT i = 0; i < kOctets; ++i) {
        PrepareEdit(i, ES_NUMBER, kOctetLength);
        EnableWindow(Edit(i), TRUE);
        m_lastValid[i][0] = '\0';
    }
    // Runs after the loop, so that the reset of m_lastValid cannot wipe what the edits report
    // while they are being filled.
    return text ? SetText(text) : true;
}

void CTcpipControl::Enable(bool enable)
{
    EnableEdits(kOctets, enable);
}

void CTcpipControl::OnCommand(UINT controlId, HWND controlWindow, UINT notificationCode)
{
    if (notificationCode == EN_UPDATE && controlId >= m_controlId && controlId < m_controlId + kOctets) {
        OnOctetUpdate(controlId);
    }
}

bool CTcpipControl::SetText(const char *text)
{
    char address[kMaxAddressLength + 1];
    if (UiCopyText(address, sizeof address, text) == 0) {
        return false;
    }
    int dots = 0;
    for (const char *c = address; *c; ++c) {
        dots += *c == '.';
    }
    // Checked before any edit is written: "10.0.0" has two dots and changes nothing.
    if (dots != 3) {
        return false;
    }
    const char *piece = address;
    for (UINT i = 0; i < kOctets; ++i) {
        const char *dot = strchr(piece, '.');
        const int length = dot ? static_cast<int>(dot - piece) : static_cast<int>(strlen(piece));
        UINT value = 0;
        if (!ReadOctet(piece, length, &value)) {
            return false;
        }
        SetDlgItemInt(m_window, static_cast<int>(m_controlId + i), value, FALSE);
        // Steps over the dot. After the fourth piece it points past the terminator, but the loop
        // ends before reading there.
        piece += length + 1;
    }
    return true;
}

bool CTcpipControl::GetText(char *text, int size)
{
    UINT octets[kOctets];
    for (UINT i = 0; i < kOctets; ++i) {
        BOOL read = FALSE;
        octets[i] = GetDlgItemInt(m_window, static_cast<int>(m_controlId + i), &read, FALSE);
        // The flag tells an empty octet from a real 0, since GetDlgItemInt returns 0 for both.
        if (!read) {
            return false;
        }
    }
    char address[32];
    wsprintfA(address, "%d.%d.%d.%d", octets[0], octets[1], octets[2], octets[3]);
    UiCopyText(text, size, address);
    return true;
}

void CTcpipControl::OnOctetUpdate(UINT controlId)
{
    const UINT octet = controlId - m_controlId;
    char text[kOctetLength + 1];
    const int length = GetDlgItemTextA(m_window, static_cast<int>(controlId), text, sizeof text);
    UINT value = 0;
    // Empty is accepted while typing, so an octet can be cleared; GetText is what rejects it.
    if (length == 0 || ReadOctet(text, length, &value)) {
        UiCopyText(m_lastValid[octet], sizeof m_lastValid[octet], text);
    } else {
        RefuseChange(octet, m_lastValid[octet]);
    }
}
