/*
 * Filters a host name or address as it is typed: each EN_UPDATE rereads the edit and, on a
 * forbidden character, sends a backspace. Text is taken out through GetText.
 */
#include "CInetAddrControl.h"

#include "UiText.h"

namespace {

const WPARAM kBackspace = 8;

bool IsAllowed(const char *text)
{
    for (const char *c = text; *c; ++c) {
        const BYTE b = static_cast<BYTE>(*c);
        if (IsDBCSLeadByte(b)) {
            return false;
        }
        const bool letter = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
        const bool digit = b >= '0' && b <= '9';
        if (!letter && !digit && b != '-' && b != '.' && b != ':' && b != '_') {
            return false;
        }
    }
    return true;
}

}  // namespace

CInetAddrControl::CInetAddrControl(UINT controlId) : CUiEditControl(controlId) {}

bool CInetAddrControl::Init(HWND window, const char *text)
{
    SetParent(window);
    PrepareEdit(0, 0, kMaxLength);
    EnableWindow(Edit(), TRUE);
    return SetText(text);
}

bool CInetAddrControl::SetText(const char *text)
{
    return true;
}

void CInetAddrControl::OnCommand(UINT controlId, HWND controlWindow, UINT notificationCode)
{
    if (notificationCode == EN_UPDATE && controlId == m_controlId) {
        OnTextUpdate(controlId);
    }
}

bool CInetAddrControl::GetText(char *text, int size)
{
    char address[kMaxLength + 1];
    GetDlgItemTextA(m_window, static_cast<int>(m_controlId), address, sizeof address);
    return UiCopyText(text, size, address) > 0;
}

void CInetAddrControl::OnTextUpdate(UINT controlId)
{
    char text[kMaxLength + 1];
    GetDlgItemTextA(m_window, static_cast<int>(controlId), text, sizeof text);
    if (IsAllowed(text)) {
        return;
    }
    // The backspace raises another EN_UPDATE, handled before SendMessageA returns, so the removal
    // repeats until the text passes. Pasting "a/b" at the end of an empty edit first loses "b",
    // then "/", and stops at "a", with one beep for each removal.
    SendMessageA(Edit(), WM_CHAR, kBackspace, 0);
    Beep();
}
