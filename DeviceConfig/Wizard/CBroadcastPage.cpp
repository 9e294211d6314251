/*
 * Runs a broadcast search whenever the page becomes active and reads the printer the user picks.
 * Search takes the address and kind from page 1's dialog, keeps the kind in m_kind and runs a
 * CDeviceFinder on the page window. Finish takes the SNMP version and the address from the
 * selected line and hands them to the device with that m_kind, so it depends on the last Search.
 */
#include "CBroadcastPage.h"

#include <string.h>

#include "CDeviceFinder.h"
#include "CSelectMethodPage.h"
#include "CVekDevice.h"
#include "CVekWizardUI.h"
#include "UiText.h"
#include "resource.h"

namespace {

// The tab stop between the address and the host name, in dialog template
// units.
const INT kAddressColumn = 60;

}  // namespace

CBroadcastPage::CBroadcastPage(CVekWizardUI *wizard)
    : CUiWizPage(wizard, IDD_SELECT_PRINTER, kBackFinish), m_wizard(wizard)
{
    SetBackPageId(IDD_SEARCH_METHOD);
    SetTitleId(IDC_TITLE);
    SetTitleSize(9);
}

INT_PTR CBroadcastPage::OnNotify(WPARAM controlId, NMHDR *header)
{
    if (header == nullptr)
        return 0;
    switch (header->code) {
    case PSN_QUERYCANCEL:
        return m_wizard->QueryCancel();
    case PSN_SETACTIVE:
        if (!Search()) {
            // Back to page 1, as if the user had pressed Back.
            NMHDR back = *header;
            // Only the copy gets the new code; the sheet's own header stays as it came.
            back.code = PSN_WIZBACK;
            return CUiWizPage::OnNotify(controlId, &back);
        }
        // The search ran the dialog's messages: the page accepts its
        // activation explicitly.
        SetWindowLongPtrA(m_window, DWLP_MSGRESULT, 0);
        return CUiWizPage::OnNotify(controlId, header);
    case PSN_WIZFINISH:
        return Finish() ? 0 : KeepPage();
    default:
        return CUiWizPage::OnNotify(controlId, header);
    }
}

bool CBroadcastPage::Search()
{
    HWND list = GetDlgItem(m_window, IDC_PRINTER_LIST);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    INT tabStop = kAddressColumn;
    SendMessageA(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));

    // The cast relies on CVekWizardUI::Run, which adds a CSelectMethodPage under this id before
    // the sheet starts.
    CSelectMethodPage *methodPage = static_cast<CSelectMethodPage *>(m_wizard->FindPage(IDD_SEARCH_METHOD));
    char address[CBroadcastDetailDialog::kAddressSize];
    methodPage->DetailDialog().GetAddress(address, &m_kind);

    CVekDevice *device = m_wizard->Device();
    CDeviceFinder *finder = new CDeviceFinder(device, address, m_kind);
    if (finder == nullptr) {
        device->ShowError(m_window, IDS_NO_MEMORY);
        return false;
    }
    const bool found = finder->Run(m_window);
    // The device gets the finder whether or not printers were found; this page neither deletes it
    // nor uses it afterwards.
    device->KeepWorker(finder);
    // With the first line selected, Finish has a printer even if the user clicks none.
    if (found)
        SendMessageA(list, LB_SETCURSEL, 0, 0);
    return found;
}

bool CBroadcastPage::Finish()
{
    CVekDevice *device = m_wizard->Device();
    HWND list = GetDlgItem(m_window, IDC_PRINTER_LIST);
    const LRESULT line = SendMessageA(list, LB_GETCURSEL, 0, 0);
    // LB_ERR passes from step to step, so without a selection no further message is sent and the
    // one test below catches it.
    const LRESULT version = line == LB_ERR ? LB_ERR : SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(line), 0);
    const LRESULT length = version == LB_ERR ? LB_ERR : SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(line), 0);
    if (length == LB_ERR || length < 0) {
        device->ShowWarning(m_window, IDS_SELECT_FROM_LIST);
        return false;
    }
    device->FixSnmpMode(static_cast<int32_t>(version));

    // The list answers a line whole: it is read into a block of its own
    // length and then cut to the longest line the page knows.
    char *text = static_cast<char *>(VekAlloc(static_cast<size_t>(length) + 1));
    if (text == nullptr) {
        device->ShowError(m_window, IDS_NO_MEMORY);
        return false;
    }
    text[0] = '\0';
    const LRESULT read = SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(text));
    // LB_ERR is negative, so a failed read leaves an empty text.
    text[read >= 0 && read <= length ? read : 0] = '\0';
    char address[kMaxLineLength + 1];
    UiCopyText(address, static_cast<int>(sizeof address), text);
    VekFree(text);
    if (char *tab = strchr(address, '\t'))
        *tab = '\0';
    return device->RetrieveInfo(m_window, address, m_kind, IDS_SELECTED_UNREACHABLE);
}
