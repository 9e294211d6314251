/*
 * Drives a dialog owned by another thread through window messages and reads its state back the
 * same way. Sent messages return only after the control has handled them, so a query after a sent
 * click sees its effect. Posted ones return at once, so the caller follows them with a wait such
 * as WaitForOne.
 */
#include "WizardDriver.h"

#include <string.h>

#include "UiTestSupport.h"
#include "resource.h"

namespace {

const int kPollMs = 10;

}  // namespace

HWND CurrentPage(HWND sheet)
{
    return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

EWizardPage PageShown(HWND sheet)
{
    // A sheet that is already destroyed gives kNoPage, as does a page with none of the three
    // controls.
    HWND page = IsWindow(sheet) ? CurrentPage(sheet) : nullptr;
    if (page == nullptr)
        return kNoPage;
    if (GetDlgItem(page, IDC_BROADCAST) != nullptr)
        return kMethodPage;
    if (GetDlgItem(page, IDC_PRINTER_LIST) != nullptr)
        return kPrinterPage;
    if (GetDlgItem(page, IDC_ADDRESS) != nullptr)
        return kAddressPage;
    return kNoPage;
}

void Press(HWND sheet, int button)
{
    PostMessageA(sheet, PSM_PRESSBUTTON, static_cast<WPARAM>(button), 0);
}

void Click(HWND dialog, int id)
{
    SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

void ClickLater(HWND dialog, int id)
{
    PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

void Retype(HWND dialog, int id, const char *text)
{
    HWND edit = GetDlgItem(dialog, id);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    // A backspace empties the selection also when `text` is empty.
    SendMessageA(edit, WM_CHAR, 8, 1);
    Type(edit, text);
}

bool Checked(HWND dialog, int id)
{
    return SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool Enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

bool Visible(HWND dialog, int id)
{
    return (GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

int WaitForOne(const std::vector<std::function<bool()>> &conditions, int ms)
{
    // Conditions are tested before the time, so `ms` 0 still tests each once and the lowest index
    // wins. With `ms` 25 the rounds come at 0, 10, 20 and 30, then -1. Time spent inside the
    // conditions is not counted.
    for (int waited = 0;; waited += kPollMs) {
        for (size_t i = 0; i < conditions.size(); ++i) {
            if (conditions[i]())
                return static_cast<int>(i);
        }
        if (waited >= ms)
            return -1;
        Sleep(kPollMs);
    }
}

bool DialogOpen(DWORD ui, const char *caption)
{
    return !ThreadDialogWindows(ui, caption).empty();
}

bool AnswerBox(DWORD ui, const char *caption, std::string *text)
{
    HWND box = WaitForDialog(ui, caption);
    if (box == nullptr)
        return false;
    *text = WindowText(GetDlgItem(box, 0xFFFF));
    // OK closes the box, so its text has to be read first.
    SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    return true;
}

std::vector<CListLine> PrinterLines(HWND page)
{
    std::vector<CListLine> lines;
    HWND list = GetDlgItem(page, IDC_PRINTER_LIST);
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    // LB_ERR is -1, so a missing list yields no lines.
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        // One byte more for the terminator: length 5 allocates 6, and the resize below cuts it
        // back to 5.
        std::string text(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&text[0]));
        text.resize(strlen(text.c_str()));
        lines.push_back({text, SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)});
    }
    return lines;
}
