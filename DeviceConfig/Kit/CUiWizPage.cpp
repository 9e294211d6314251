/*
 * Puts a CUiDialog on a page of a property-sheet wizard. The constructor copies the dialog
 * template and fills m_page, and CreatePage makes the system page from it. PageProc recovers the
 * object at WM_INITDIALOG, binds it to the window, sets the title font and passes messages on to
 * the CUiDialog handlers. The object owns the template copy and the title font, so it must outlive
 * the page made from it.
 */
#include "CUiWizPage.h"

#include <string.h>

#include "CUiTools.h"
#include "CUiWizard.h"

namespace {

// NONCLIENTMETRICSA without iPaddedBorderWidth: accepted by every Windows.
const UINT kNonClientMetricsSize = 340;
const char kTitleFace[] = "MS Shell Dlg";
const int kPointsPerInch = 72;
const int kDefaultPixelsPerInch = 96;

DWORD WizardButtons(int buttonMode)
{
    switch (buttonMode) {
    case CUiWizPage::kNext:
        return PSWIZB_NEXT;
    case CUiWizPage::kBackNext:
        return PSWIZB_BACK | PSWIZB_NEXT;
    // A mode other than kNext and kBackNext gets Finish in place of Next.
    default:
        return PSWIZB_BACK | PSWIZB_FINISH;
    }
}

}  // namespace

// SystemParametersInfoA fills kNonClientMetricsSize bytes of the structure, so it must be at least
// that large.
static_assert(sizeof(NONCLIENTMETRICSA) >= kNonClientMetricsSize, "NONCLIENTMETRICSA too small");

CUiWizPage::CUiWizPage(CUiWizard *wizard, UINT dialogId, int buttonMode)
    : CUiDialog(dialogId), m_wizard(wizard), m_buttonMode(buttonMode), m_backPageId(0), m_nextPageId(0),
      m_titleId(0), m_titleSize(buttonMode == kBackNext ? 9 : 12), m_titleFont(nullptr)
{
    m_tools = wizard ? wizard->Tools() : nullptr;
    memset(&m_page, 0, sizeof m_page);
    m_page.dwSize = PROPSHEETPAGEA_V1_SIZE;
    m_page.dwFlags = PSP_DLGINDIRECT;
    m_page.hInstance = m_tools ? m_tools->Module() : nullptr;
    // With PSP_DLGINDIRECT the sheet reads the template from memory and expects that memory to be
    // writable, hence a private copy instead of the locked resource.
    m_page.pResource = static_cast<LPCDLGTEMPLATE>(m_tools ? m_tools->CopyDialogTemplate(dialogId) : nullptr);
    m_page.pfnDlgProc = &CUiWizPage::PageProc;
    m_page.lParam = reinterpret_cast<LPARAM>(this);
}

CUiWizPage::~CUiWizPage()
{
    DeleteTitleFont();
    VekFree(const_cast<void *>(static_cast<const void *>(m_page.pResource)));
}

HPROPSHEETPAGE CUiWizPage::CreatePage()
{
    // There is no template when the wizard or its tools are null, the resource is missing or the
    // copy could not be allocated.
    if (!m_page.pResource) {
        return nullptr;
    }
    return CreatePropertySheetPageA(&m_page);
}

INT_PTR CUiWizPage::OnNotify(WPARAM controlId, NMHDR *header)
{
    if (!header) {
        return 0;
    }
    switch (header->code) {
    case PSN_SETACTIVE:
        // Posted, not sent, so that the sheet handles it after it has finished activating the
        // page.
        PostMessageA(GetParent(m_window), PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(WizardButtons(m_buttonMode)));
        return 1;
    case PSN_WIZBACK:
        if (m_wizard) {
            m_wizard->SetNextPage(m_window, m_backPageId);
        }
        return 1;
    case PSN_WIZNEXT:
        if (m_wizard) {
            m_wizard->SetNextPage(m_window, m_nextPageId);
        }
        return 1;
    default:
        return 0;
    }
}

INT_PTR CUiWizPage::KeepPage()
{
    // A dialog procedure gives a notification's result through DWLP_MSGRESULT and answers non-zero
    // to make it count. For PSN_WIZBACK and PSN_WIZNEXT, -1 keeps the wizard on this page.
    SetWindowLongPtrA(m_window, DWLP_MSGRESULT, -1);
    return 1;
}

void CUiWizPage::SetTitleFont()
{
    // This runs before OnInitDialog, so m_titleId has to be set before the page window is created.
    if (!m_titleId) {
        return;
    }
    NONCLIENTMETRICSA metrics;
    memset(&metrics, 0, sizeof metrics);
    metrics.cbSize = kNonClientMetricsSize;
    LOGFONTA font;
    memset(&font, 0, sizeof font);
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &metrics, 0)) {
        font = metrics.lfMessageFont;
    } else {
        font.lfCharSet = DEFAULT_CHARSET;
    }
    font.lfWeight = FW_BOLD;
    memcpy(font.lfFaceName, kTitleFace, sizeof kTitleFace);
    int pixelsPerInch = kDefaultPixelsPerInch;
    HDC screen = GetDC(nullptr);
    if (screen) {
        pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    // A negative height asks for a character height in pixels: 12 points at 96 pixels per inch
    // give -(96 * 12 / 72) = -16, and 9 points give -12.
    font.lfHeight = -(pixelsPerInch * m_titleSize / kPointsPerInch);

    // A page window made again (the wizard run once more) replaces its font.
    DeleteTitleFont();
    m_titleFont = CreateFontIndirectA(&font);
    HWND title = GetDlgItem(m_window, static_cast<int>(m_titleId));
    if (m_titleFont && title) {
        SendMessageA(title, WM_SETFONT, reinterpret_cast<WPARAM>(m_titleFont), TRUE);
    }
}

void CUiWizPage::DeleteTitleFont()
{
    if (m_titleFont) {
        DeleteObject(m_titleFont);
        // Cleared because WM_DESTROY, SetTitleFont and the destructor each call this, and a font
        // must be deleted once only.
        m_titleFont = nullptr;
    }
}

INT_PTR CALLBACK CUiWizPage::PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // For a property page lParam points to the page structure, not to the object as
        // CUiDialog::DialogProc expects, so this message is handled here in full.
        const PROPSHEETPAGEA *sheetPage = reinterpret_cast<const PROPSHEETPAGEA *>(lParam);
        CUiWizPage *page = sheetPage ? reinterpret_cast<CUiWizPage *>(sheetPage->lParam) : nullptr;
        if (!page) {
            return 0;
        }
        page->Attach(window);
        page->SetTitleFont();
        return page->Dispatch(message, wParam, lParam);
    }
    if (message == WM_DESTROY) {
        CUiWizPage *page = reinterpret_cast<CUiWizPage *>(GetWindowLongPtrA(window, DWLP_USER));
        const INT_PTR answer = CUiDialog::DialogProc(window, message, wParam, lParam);
        if (page) {
            // Comes after the WM_DESTROY handlers, so they can still use the font.
            page->DeleteTitleFont();
        }
        return answer;
    }
    return CUiDialog::DialogProc(window, message, wParam, lParam);
}
