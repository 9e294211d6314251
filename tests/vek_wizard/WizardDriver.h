// Working zelvek3's search wizard from a second thread with standard Win32
// calls only: the property sheet and its pages, their controls by id, the
// dialogs the pages open and the message boxes they show.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <functional>
#include <string>
#include <vector>

// A page is known by a control that only it has.
enum EWizardPage { kNoPage = 0, kMethodPage = 3002, kPrinterPage = 3003, kAddressPage = 3004 };

HWND CurrentPage(HWND sheet);
EWizardPage PageShown(HWND sheet);

// Presses a wizard button (PSBTN_*) as a posted PSM_PRESSBUTTON, so that this
// thread goes on while the page works.
void Press(HWND sheet, int button);
// BM_CLICK on control `id`: sent (it has acted when this returns), or
// posted for a button that opens a modal dialog.
void Click(HWND dialog, int id);
void ClickLater(HWND dialog, int id);
// Selects the edit's whole text and types `text` over it.
void Retype(HWND dialog, int id, const char *text);
bool Checked(HWND dialog, int id);
bool Enabled(HWND dialog, int id);
// WS_VISIBLE of the control itself, whether its page shows or not.
bool Visible(HWND dialog, int id);

// Waits up to `ms` for the first of `conditions` to hold: its index, or -1.
int WaitForOne(const std::vector<std::function<bool()>> &conditions, int ms);
// Whether a dialog captioned `caption` is open on `ui`.
bool DialogOpen(DWORD ui, const char *caption);

// The message box captioned `caption` on `ui` (waited for up to 5 s): its
// text, answered with OK.  False when none came.
bool AnswerBox(DWORD ui, const char *caption, std::string *text);

struct CListLine {
    std::string text;
    LRESULT version;  // the line's item data
    std::string Address() const { return text.substr(0, text.find('\t')); }
    std::string HostName() const
    {
        const size_t tab = text.find('\t');
        return tab == std::string::npos ? std::string() : text.substr(tab + 1);
    }
};
// The lines of the printer list of page 2.
std::vector<CListLine> PrinterLines(HWND page);
