// CUiWizard and CUiWizPage: moves by template, the button modes, the page
// limit, the title font and its deletion with the page window.
#include <gtest/gtest.h>

#include <string.h>

#include "CUiTools.h"
#include "CUiWizPage.h"
#include "CUiWizard.h"
#include "UiTestSupport.h"
#include "resource.h"
#ifndef _WIN32
#include "lurplat_ui_test.h"
#endif

namespace {

// The wizard buttons of the property sheet, as Windows and Wine number them.
const int kBackButton = 0x3023;
const int kNextButton = 0x3024;
const int kFinishButton = 0x3025;

// The destructor adds one to the caller's counter, which lets a test see when the wizard deletes a
// page. The counter must outlive the page, so a test declares it before the wizard.
class CTestPage : public CUiWizPage {
public:
    CTestPage(CUiWizard *wizard, UINT dialogId, int buttonMode, UINT backId = 0, UINT nextId = 0,
              int *destroyed = nullptr)
        : CUiWizPage(wizard, dialogId, buttonMode), m_destroyed(destroyed)
    {
        SetBackPageId(backId);
        SetNextPageId(nextId);
    }
    ~CTestPage() override
    {
        if (m_destroyed) {
            ++*m_destroyed;
        }
    }

private:
    int *m_destroyed;
};

class KitWizard : public ::testing::Test {
protected:
    // gtest builds the fixture before it calls SetUp, so tools may be made from a null module
    // here; the ASSERT in SetUp then keeps the test body from running.
    KitWizard() : tools(UiResourceModule()) { tools.SetLanguage(1033); }
    void SetUp() override { ASSERT_NE(UiResourceModule(), nullptr) << "zelvek3.dll not loaded"; }
    CUiTools tools;
};

HWND CurrentPage(HWND sheet)
{
    return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

// Waits until the sheet shows the page holding control `probeId`.
bool ShowsPageWith(HWND sheet, int probeId)
{
    // The page is asked for anew at each poll, because a move replaces it. One control id stands
    // for each page, such as IDC_ADDRESS for IDD_SPECIFY_ADDRESS.
    return WaitFor([&] {
        HWND page = CurrentPage(sheet);
        return page && GetDlgItem(page, probeId) != nullptr;
    });
}

struct Buttons {
    bool back;
    bool next;
    bool finish;
};

bool Usable(HWND sheet, int id)
{
    HWND button = GetDlgItem(sheet, id);
    // The button's own WS_VISIBLE bit is read, since IsWindowVisible would also depend on its
    // parents. A missing button counts as not usable.
    return button && IsWindowEnabled(button) &&
           (GetWindowLongA(button, GWL_STYLE) & WS_VISIBLE) != 0;
}

// Waits for the sheet's buttons; on failure says which ones are usable.
::testing::AssertionResult ShowsButtons(HWND sheet, Buttons expected)
{
    auto shown = [&] {
        // All three buttons must match within one poll, and a button that is usable but not
        // expected fails the check as well.
        return Usable(sheet, kBackButton) == expected.back && Usable(sheet, kNextButton) == expected.next &&
               Usable(sheet, kFinishButton) == expected.finish;
    };
    if (WaitFor(shown)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "usable: back " << Usable(sheet, kBackButton) << ", next "
                                         << Usable(sheet, kNextButton) << ", finish "
                                         << Usable(sheet, kFinishButton);
}

// Page 3002 (Next) goes straight on to 3004 (Back and Finish), whose Back
// leads to 3003 (Back and Next): each move names its page by template, not
// by its place in the sheet.
TEST_F(KitWizard, PagesMoveByTemplateWithTheirButtons)
{
    CUiWizard wizard(&tools);
    ASSERT_TRUE(wizard.AddPage(new CTestPage(&wizard, IDD_SEARCH_METHOD, CUiWizPage::kNext, 0, IDD_SPECIFY_ADDRESS)));
    ASSERT_TRUE(wizard.AddPage(
        new CTestPage(&wizard, IDD_SELECT_PRINTER, CUiWizPage::kBackNext, IDD_SEARCH_METHOD, IDD_SPECIFY_ADDRESS)));
    ASSERT_TRUE(wizard.AddPage(new CTestPage(&wizard, IDD_SPECIFY_ADDRESS, CUiWizPage::kBackFinish,
                                             IDD_SELECT_PRINTER)));
    wizard.SetIcon(IDI_WIZARD);
    EXPECT_EQ(wizard.FindPage(IDD_SELECT_PRINTER)->DialogId(), static_cast<UINT>(IDD_SELECT_PRINTER));
    EXPECT_EQ(wizard.FindPage(9999), nullptr);

    // Run holds this thread until the sheet closes, so the script works the sheet from the driver
    // thread. A failed ASSERT returns from the script only; RunWithDriver then closes the sheet,
    // and the check after it still runs.
    const INT_PTR result = RunWithDriver([&] { return wizard.Run(nullptr, 0); }, [&](DWORD ui) {
        HWND sheet = WaitForDialog(ui);
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(ShowsPageWith(sheet, IDC_BROADCAST));
        EXPECT_TRUE(ShowsButtons(sheet, {false, true, false})) << "Next only";

        // Posted, so the driver goes on at once and the waits below find out when the move is
        // done. A move by position would show the second page, with IDC_PRINTER_LIST, and fail the
        // IDC_ADDRESS probe.
        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
        EXPECT_TRUE(ShowsPageWith(sheet, IDC_ADDRESS));
        EXPECT_TRUE(ShowsButtons(sheet, {true, false, true})) << "Back and Finish";

        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_BACK, 0);
        EXPECT_TRUE(ShowsPageWith(sheet, IDC_PRINTER_LIST));
        EXPECT_TRUE(ShowsButtons(sheet, {true, true, false})) << "Back and Next";

        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
        EXPECT_TRUE(ShowsPageWith(sheet, IDC_ADDRESS));
        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_FINISH, 0);
    });
    EXPECT_GT(result, 0) << "Finish";
}

TEST_F(KitWizard, CancelEndsTheWizard)
{
    CUiWizard wizard(&tools);
    ASSERT_TRUE(wizard.AddPage(new CTestPage(&wizard, IDD_SEARCH_METHOD, CUiWizPage::kNext)));
    const INT_PTR result = RunWithDriver([&] { return wizard.Run(nullptr, 0); }, [&](DWORD ui) {
        HWND sheet = WaitForDialog(ui);
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(ShowsPageWith(sheet, IDC_BROADCAST));
        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    });
    // Zero tells Cancel from the positive result of Finish and from a negative one.
    EXPECT_EQ(result, 0);
}

TEST_F(KitWizard, AddPageRefusesThe101stAndDestroysIt)
{
    int destroyed = 0;
    {
        CUiWizard wizard(&tools);
        // A null page is refused without using up a place: the loop below still fits kMaxPages
        // pages.
        EXPECT_FALSE(wizard.AddPage(nullptr));
        for (UINT i = 0; i < CUiWizard::kMaxPages; ++i) {
            ASSERT_TRUE(wizard.AddPage(new CTestPage(&wizard, IDD_SELECT_PRINTER, CUiWizPage::kNext, 0, 0,
                                                     &destroyed)))
                << i;
        }
        EXPECT_FALSE(wizard.AddPage(new CTestPage(&wizard, IDD_SELECT_PRINTER, CUiWizPage::kNext, 0, 0,
                                                  &destroyed)));
        // The refused page is gone by the time AddPage returns, so a caller must not delete or use
        // it afterwards. The count of 1 also shows that no accepted page was deleted.
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(wizard.PageCount(), CUiWizard::kMaxPages);
    }
    // The wizard's destructor deletes the accepted pages, which adds kMaxPages to the 1 of the
    // refused page. A leaked page would leave the sum short.
    EXPECT_EQ(destroyed, 1 + static_cast<int>(CUiWizard::kMaxPages));
}

TEST_F(KitWizard, PageWithoutTemplateIsRefusedAndDestroyed)
{
    int destroyed = 0;
    CUiWizard wizard(&tools);
    EXPECT_FALSE(wizard.AddPage(new CTestPage(&wizard, 9999, CUiWizPage::kNext, 0, 0, &destroyed)));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(wizard.PageCount(), 0u);
}

struct TitleCase {
    int buttonMode;
    UINT titleId;
    int points;  // 0: the page's default size
    // LOGFONT gives a character height as a negative number, -(points * dpi / 72): at 96 dpi 9
    // points make -12 and 12 points -16.
    LONG height;
    LONG weight;
};

class KitTitleFont : public KitWizard, public ::testing::WithParamInterface<TitleCase> {};

// The font of the title control while the page is shown: at 96 dpi 9 points
// are 12 pixels, 12 points 16; without a title id the title keeps the
// dialog's own font.
TEST_P(KitTitleFont, TitleHasItsBoldFont)
{
    const TitleCase &c = GetParam();
    CUiWizard wizard(&tools);
    // The title id and size are set before AddPage, because a refused page is already deleted when
    // that call returns.
    CTestPage *page = new CTestPage(&wizard, IDD_SEARCH_METHOD, c.buttonMode);
    page->SetTitleId(c.titleId);
    // With 0 the size follows from the button mode: the cases below expect 9 points for kBackNext
    // and 12 for kNext.
    if (c.points) {
        page->SetTitleSize(c.points);
    }
    ASSERT_TRUE(wizard.AddPage(page));
    LOGFONTA font;
    // If the script stops early the fields stay zero, and the checks after the run fail instead of
    // reading garbage.
    memset(&font, 0, sizeof font);
    RunWithDriver([&] { return wizard.Run(nullptr, 0); }, [&](DWORD ui) {
        HWND sheet = WaitForDialog(ui);
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(ShowsPageWith(sheet, IDC_BROADCAST));
        HWND title = GetDlgItem(CurrentPage(sheet), IDC_TITLE);
        HFONT handle = reinterpret_cast<HFONT>(SendMessageA(title, WM_GETFONT, 0, 0));
        EXPECT_NE(handle, nullptr);
        // Copied out while the page is up, because the font goes with the page window.
        // RunWithDriver joins the driver before it returns, so the copy can be read below without
        // a lock.
        EXPECT_EQ(GetObjectA(handle, sizeof font, &font), static_cast<int>(sizeof font));
        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    });
    EXPECT_EQ(font.lfHeight, c.height);
    EXPECT_EQ(font.lfWeight, c.weight);
    if (c.titleId) {
        EXPECT_STREQ(font.lfFaceName, "MS Shell Dlg");
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, KitTitleFont,
                         ::testing::Values(TitleCase{CUiWizPage::kBackNext, IDC_TITLE, 0, -12, FW_BOLD},
                                           TitleCase{CUiWizPage::kNext, IDC_TITLE, 0, -16, FW_BOLD},
                                           TitleCase{CUiWizPage::kBackFinish, IDC_TITLE, 9, -12, FW_BOLD},
                                           TitleCase{CUiWizPage::kBackNext, 0, 0, -11, FW_NORMAL}));

// Each run's title font is gone once the sheet has destroyed the page
// window, while the page object still exists.  The stand-in gdi32 also
// counts every live font: repeated runs leave none behind.
TEST_F(KitWizard, TitleFontIsDeletedWithItsPageWindow)
{
#ifndef _WIN32
    const LONG fontsBefore = lurplat_live_font_count();
#endif
    for (int run = 0; run < 3; ++run) {
        CUiWizard wizard(&tools);
        CTestPage *page = new CTestPage(&wizard, IDD_SEARCH_METHOD, CUiWizPage::kNext);
        page->SetTitleId(IDC_TITLE);
        ASSERT_TRUE(wizard.AddPage(page));
        HFONT font = nullptr;
        RunWithDriver([&] { return wizard.Run(nullptr, 0); }, [&](DWORD ui) {
            HWND sheet = WaitForDialog(ui);
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(ShowsPageWith(sheet, IDC_BROADCAST));
            // The handle is kept beyond the sheet's life only to ask GetObjectType about it, which
            // answers 0 for a handle that names no object.
            font = reinterpret_cast<HFONT>(SendMessageA(GetDlgItem(CurrentPage(sheet), IDC_TITLE), WM_GETFONT, 0, 0));
            EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
            PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        });
        // A null handle would also give 0 from GetObjectType and let the next check pass without a
        // font ever having been seen.
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(GetObjectType(font), 0u) << "run " << run << ": the title font outlived its page window";
    }
#ifndef _WIN32
    EXPECT_EQ(lurplat_live_font_count(), fontsBefore);
#endif
}

}  // namespace
