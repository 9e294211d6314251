/*
 * Supplies the shared edit handling for the derived entries, which find their controls by adding
 * an offset to the first id. SetParent must come first, because Edit looks the controls up in the
 * stored window. Derived classes call RefuseChange from their update handlers to undo bad input.
 */
#include "CUiEditControl.h"

#include <string.h>

namespace {
// The simple beep.
const UINT kSimpleBeep = 0xFFFFFFFF;
// Shared by all entries of the process; passing null to SetBeepProc restores MessageBeep.
CUiEditControl::BeepProc g_beep = &MessageBeep;
}  // namespace

CUiEditControl::CUiEditControl(UINT controlId) : m_controlId(controlId), m_window(nullptr) {}

CUiEditControl::~CUiEditControl() {}

bool CUiEditControl::SetParent(HWND window)
{
    m_window = window;
    return true;
}

void CUiEditControl::Enable(bool enable)
{
    EnableEdits(1, enable);
}

void CUiEditControl::OnCommand(UINT controlId, HWND controlWindow, UINT notificationCode) {}

bool CUiEditControl::GetText(char *text, int size)
{
    return false;
}

bool CUiEditControl::SetText(const char *text)
{
    return false;
}

CUiEditControl::BeepProc CUiEditControl::SetBeepProc(BeepProc beep)
{
    BeepProc previous = g_beep;
    g_beep = beep ? beep : &MessageBeep;
    return previous;
}

HWND CUiEditControl::Edit(UINT offset) const
{
    return GetDlgItem(m_window, static_cast<int>(m_controlId + offset));
}

void CUiEditControl::PrepareEdit(UINT offset, LONG style, int limit)
{
    HWND edit = Edit(offset);
    if (style) {
        // The style is added to the existing bits. ES_NUMBER and ES_UPPERCASE are among the edit
        // styles that may be changed after creation.
        SetWindowLongA(edit, GWL_STYLE, GetWindowLongA(edit, GWL_STYLE) | style);
    }
    SendMessageA(edit, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
}

void CUiEditControl::EnableEdits(UINT count, bool enable)
{
    for (UINT i = 0; i < count; ++i) {
        EnableWindow(Edit(i), enable ? TRUE : FALSE);
    }
}

void CUiEditControl::RefuseChange(UINT offset, const char *lastValid)
{
    HWND edit = Edit(offset);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const int refusedLength = GetWindowTextLengthA(edit);
    const int validLength = static_cast<int>(strlen(lastValid));
    // The caret stood before what the refused change inserted.
    int caret = static_cast<int>(start) - (refusedLength - validLength);
    // With "25" valid, a 9 typed between the digits gives "295" and start 2; 2 - (3 - 2) returns
    // the caret to 1. The limits keep it inside the restored text.
    if (caret < 0) {
        caret = 0;
    }
    if (caret > validLength) {
        caret = validLength;
    }
    SetWindowTextA(edit, lastValid);
    // Follows SetWindowTextA, which moves the caret itself.
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(caret), static_cast<LPARAM>(caret));
    Beep();
}

void CUiEditControl::Beep()
{
    g_beep(kSimpleBeep);
}
