/*
 * Keeps a community name in an edit that starts masked and loses its mask when emptied. Init
 * stores the initial text, which Validate needs later to undo an entry with characters outside the
 * accepted ranges. Text is read as UTF-16, so the ranges are tested on code units and not on code
 * page bytes.
 */
#include "CCommuNamControl.h"

#include "UiText.h"
#include "resource.h"

namespace {

const WPARAM kMask = '*';

bool IsCommunityChar(WCHAR c)
{
    // The second range is the half-width katakana block with its punctuation.
    return (c >= 0x0020 && c <= 0x007E) || (c >= 0xFF61 && c <= 0xFF9F);
}

}  // namespace

CCommuNamControl::CCommuNamControl(UINT controlId) : CUiEditControl(controlId)
{
    m_initialText[0] = '\0';
}

bool CCommuNamControl::Init(HWND window, const char *text, bool shown)
{
    SetParent(window);
    if (text) {
        UiCopyText(m_initialText, sizeof m_initialText, text);
    }
    HWND edit = Edit();
    SendMessageA(edit, EM_LIMITTEXT, kMaxLength, 0);
    SendMessageA(edit, EM_SETPASSWORDCHAR, kMask, 0);
    if (shown) {
        SetText(text);
    } else {
        ShowWindow(edit, SW_HIDE);
        ShowWindow(GetDlgItem(window, IDC_COMMUNITY_HINT), SW_HIDE);
        ShowWindow(GetDlgItem(window, IDC_COMMUNITY_LABEL), SW_HIDE);
    }
    return true;
}

bool CCommuNamControl::SetText(const char *text)
{
    if (!text) {
        return false;
    }
    SetDlgItemTextA(m_window, static_cast<int>(m_controlId), text);
    return true;
}

bool CCommuNamControl::GetTextW(WCHAR *text, int size)
{
    if (!text || size < 1) {
        return false;
    }
    WCHAR community[kMaxLength + 1];
    const int length = GetDlgItemTextW(m_window, static_cast<int>(m_controlId), community, kMaxLength + 1);
    int copied = 0;
    // One place is kept for the terminator: with size 5 and a 6-character name, four characters
    // are copied and text[4] becomes 0.
    for (; copied < length && copied < size - 1; ++copied) {
        text[copied] = community[copied];
    }
    text[copied] = 0;
    return copied > 0;
}

void CCommuNamControl::OnCommand(UINT controlId, HWND controlWindow, UINT notificationCode)
{
    if (notificationCode == EN_UPDATE && controlId == m_controlId) {
        OnTextUpdate();
    }
}

void CCommuNamControl::OnTextUpdate()
{
    HWND edit = Edit();
    if (GetWindowTextLengthA(edit) == 0) {
        // A mask character of 0 turns masking off. It stays off while new text is typed, until
        // Validate restores the initial text.
        SendMessageA(edit, EM_SETPASSWORDCHAR, 0, 0);
    }
}

bool CCommuNamControl::Validate()
{
    WCHAR community[kMaxLength + 1];
    const int length = GetDlgItemTextW(m_window, static_cast<int>(m_controlId), community, kMaxLength + 1);
    for (int i = 0; i < length; ++i) {
        if (!IsCommunityChar(community[i])) {
            HWND edit = Edit();
            if (m_initialText[0]) {
                // The mask goes on before the text, so the stored name is not drawn in clear.
                SendMessageA(edit, EM_SETPASSWORDCHAR, kMask, 0);
                SetText(m_initialText);
            }
            SetFocus(edit);
            return false;
        }
    }
    return true;
}
