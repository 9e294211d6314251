/*
 * Runs a modal dialog as an object and routes its window messages to virtual methods. DoModal
 * passes the object as the creation parameter, WM_INITDIALOG stores it in the window, and later
 * messages read it back from there. Dispatch offers a message to OnMessage first and to the
 * specific handler only when that answers 0. m_window is set from WM_INITDIALOG until the
 * WM_DESTROY handlers have run.
 */
#include "CUiDialog.h"

#include "CUiTools.h"

CUiDialog::CUiDialog(UINT dialogId) : m_dialogId(dialogId), m_tools(nullptr), m_window(nullptr) {}

CUiDialog::~CUiDialog() {}

INT_PTR CUiDialog::DoModal(CUiTools *tools, HWND parent)
{
    m_tools = tools;
    if (!tools) {
        return -1;
    }
    return tools->DoModalDialog(m_dialogId, parent, &CUiDialog::DialogProc, reinterpret_cast<LPARAM>(this));
}

INT_PTR CUiDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return 0;
}

INT_PTR CUiDialog::OnInitDialog(WPARAM wParam)
{
    return 0;
}

INT_PTR CUiDialog::OnDestroy()
{
    return 0;
}

INT_PTR CUiDialog::OnCommand(UINT controlId, HWND controlWindow, UINT notificationCode)
{
    if (controlId == IDOK || controlId == IDCANCEL) {
        EndDialog(m_window, static_cast<INT_PTR>(controlId));
        return 1;
    }
    return 0;
}

INT_PTR CUiDialog::OnNotify(WPARAM controlId, NMHDR *header)
{
    return 0;
}

void CUiDialog::Attach(HWND window)
{
    SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(this));
    m_window = window;
}

INT_PTR CUiDialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    INT_PTR answer = OnMessage(message, wParam, lParam);
    if (!answer) {
        switch (message) {
        case WM_INITDIALOG:
            answer = OnInitDialog(wParam);
            break;
        case WM_COMMAND:
            answer = OnCommand(LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam));
            break;
        case WM_NOTIFY:
            answer = OnNotify(wParam, reinterpret_cast<NMHDR *>(lParam));
            break;
        case WM_DESTROY:
            answer = OnDestroy();
            break;
        default:
            break;
        }
    }
    // Cleared only after the handlers, so that OnDestroy can still use m_window. For the same
    // reason no handler may delete the object.
    if (message == WM_DESTROY) {
        m_window = nullptr;
    }
    return answer;
}

INT_PTR CALLBACK CUiDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CUiDialog *dialog;
    if (message == WM_INITDIALOG) {
        dialog = reinterpret_cast<CUiDialog *>(lParam);
        if (!dialog) {
            return 0;
        }
        dialog->Attach(window);
    } else {
        dialog = reinterpret_cast<CUiDialog *>(GetWindowLongPtrA(window, DWLP_USER));
        // Messages such as WM_SETFONT arrive before WM_INITDIALOG, while the slot is still zero;
        // answering 0 leaves them to the default processing.
        if (!dialog) {
            return 0;
        }
    }
    return dialog->Dispatch(message, wParam, lParam);
}
