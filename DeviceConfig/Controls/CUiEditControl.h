// An entry bound by id to the edit control (or consecutive edits) of a
// dialog: it prepares the edits, corrects what is typed on EN_UPDATE and
// gives the text back in the form the module reads.
#pragma once

#include <windows.h>

#include "VekHeap.h"

class CUiEditControl : public CVekHeapObject {
public:
    typedef BOOL(WINAPI *BeepProc)(UINT type);

    explicit CUiEditControl(UINT controlId);
    virtual ~CUiEditControl();

    virtual bool SetParent(HWND window);
    // Enables or disables the entry's edit.
    virtual void Enable(bool enable);
    virtual void Disable() { Enable(false); }
    // Command of the dialog for one of the entry's edits; the base does
    // nothing.
    virtual void OnCommand(UINT controlId, HWND controlWindow, UINT notificationCode);
    // The entry's text into `text` of `size` bytes; the base answers false.
    virtual bool GetText(char *text, int size);
    // The base answers false.
    virtual bool SetText(const char *text);

    UINT ControlId() const { return m_controlId; }
    HWND Parent() const { return m_window; }

    // The sound of a refused input (MessageBeep by default); answers the
    // one it replaces.
    static BeepProc SetBeepProc(BeepProc beep);

protected:
    HWND Edit(UINT offset = 0) const;
    // Adds `style` to an edit and limits its length.
    void PrepareEdit(UINT offset, LONG style, int limit);
    void EnableEdits(UINT count, bool enable);
    // Puts `lastValid` back into the edit with the caret where it was
    // before the refused change, and beeps.
    void RefuseChange(UINT offset, const char *lastValid);
    static void Beep();

    UINT m_controlId;
    HWND m_window;
};
