// A modal dialog object: the kit's dialog procedure finds the object through
// the window's DWLP_USER slot and hands each message to its virtual handlers.
#pragma once

#include <windows.h>

#include "VekHeap.h"

class CUiTools;

class CUiDialog : public CVekHeapObject {
public:
    explicit CUiDialog(UINT dialogId);
    virtual ~CUiDialog();

    // Runs the dialog modally with `tools`; answers its end value (-1 when
    // it cannot be shown).
    virtual INT_PTR DoModal(CUiTools *tools, HWND parent);
    // Every message comes here first; non-zero: handled, that is the answer.
    virtual INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR OnInitDialog(WPARAM wParam);
    virtual INT_PTR OnDestroy();
    // The base ends the dialog with IDOK or IDCANCEL and answers 1.
    virtual INT_PTR OnCommand(UINT controlId, HWND controlWindow, UINT notificationCode);
    virtual INT_PTR OnNotify(WPARAM controlId, NMHDR *header);

    // The dialog procedure of every modal dialog of the kit; the object is
    // the WM_INITDIALOG parameter.
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    UINT DialogId() const { return m_dialogId; }
    CUiTools *Tools() const { return m_tools; }
    // The dialog's window while it exists, else null.
    HWND Window() const { return m_window; }

protected:
    // Binds the object to its window at WM_INITDIALOG.
    void Attach(HWND window);
    // The handlers for one message, then the window handle cleared after
    // WM_DESTROY.
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    UINT m_dialogId;
    CUiTools *m_tools;
    HWND m_window;
};
