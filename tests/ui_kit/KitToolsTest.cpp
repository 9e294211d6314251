// CUiTools: the language lookup, strings by table block and their cutting,
// template copies, modal dialogs and message boxes; CUiDialog's procedure.
#include <gtest/gtest.h>

#include <string.h>
#include <string>

#include "CUiDialog.h"
#include "CUiTools.h"
#include "UiTestSupport.h"
#include "VekHeap.h"
#include "resource.h"

namespace {

// The message box's text static, as Windows (and Wine) number it.
const int kMessageTextId = 0xFFFF;

// The language tests walk this list and the next one, so a new dialog or string is covered only
// once it is added here.
const UINT kDialogs[] = {IDD_SEARCH_METHOD, IDD_SELECT_PRINTER, IDD_SPECIFY_ADDRESS,
                         IDD_SEARCH_DETAILS, IDD_SEARCHING, IDD_GETTING_INFO};
const UINT kStrings[] = {IDS_WARNING, IDS_ERROR, IDS_INTERNAL_ERROR, IDS_NO_MEMORY,
                         IDS_NO_NETWORK, IDS_USE_BROWSER, IDS_SELECTED_UNREACHABLE, IDS_ADDRESS_UNREACHABLE,
                         IDS_PRINTER_NOT_FOUND, IDS_BAD_ADDRESS, IDS_SELECT_FROM_LIST, IDS_BAD_COMMUNITY};

class KitTools : public ::testing::Test {
protected:
    // An ASSERT cannot stand in a constructor, so a missing module is reported in SetUp, whose
    // fatal failure keeps the test body from running.
    KitTools() : tools(UiResourceModule()) { tools.SetLanguage(1033); }
    void SetUp() override { ASSERT_NE(UiResourceModule(), nullptr) << "zelvek3.dll not loaded"; }

    // Leaves the language set, so a test that goes on with `tools` has to choose its own again.
    // The "?" tells a load that wrote nothing from one that wrote an empty string.
    std::string Text(UINT id, LANGID language)
    {
        tools.SetLanguage(language);
        char text[1024] = "?";
        tools.LoadLangStringA(id, text, sizeof text);
        return text;
    }

    CUiTools tools;
};

TEST_F(KitTools, EnglishStringsComeFromTheirBlocks)
{
    EXPECT_EQ(Text(IDS_WARNING, 1033), "Warning");
    EXPECT_EQ(Text(IDS_USE_BROWSER, 1033),
              "Use the web browser to view the printer status. \nThe current PC environment is unable to display "
              "Printer Status. \nCheck the network settings of Windows.");
    EXPECT_EQ(Text(IDS_PRINTER_NOT_FOUND, 1033), "Unable to find %s printer from the network.");
    EXPECT_EQ(Text(IDS_BAD_COMMUNITY, 1033),
              "Invalid value in Community name. Specify within a range of 0 to 32 alphanumeric characters.");
}

// Step 1 takes the language itself; a language the resources lack is
// answered by the system's choice (step 3): German of Switzerland (0x0807)
// finds no German, since the German block is German of Germany and not the
// neutral sublanguage that step 2 asks for.
TEST_F(KitTools, LanguageLookupTakesItsThreeSteps)
{
    const std::string german = Text(IDS_WARNING, 1031);
    EXPECT_FALSE(german.empty());
    EXPECT_NE(german, "Warning");
    // What the system's choice gives depends on the machine, so the text for Swedish, which the
    // resources lack, serves as the yardstick for 0x0807.
    const std::string chosen = Text(IDS_WARNING, 1053);
    EXPECT_FALSE(chosen.empty());
    EXPECT_EQ(Text(IDS_WARNING, 0x0807), chosen);

    // Swedish is not carried: every resource is still found.
    tools.SetLanguage(1053);
    for (UINT id : kStrings) {
        WCHAR text[512];
        EXPECT_GT(tools.LoadLangString(id, text, 512), 0) << id;
    }
    for (UINT id : kDialogs) {
        EXPECT_NE(tools.FindLangResource(id, CUiTools::kTypeDialog), nullptr) << id;
    }
    EXPECT_NE(tools.FindLangResource(IDI_WIZARD, CUiTools::kTypeGroupIcon), nullptr);
}

TEST_F(KitTools, MissingStringsAreEmpty)
{
    WCHAR text[16] = {'x', 'x', 0};
    // 4010 lies in the block of 4001..4006 but has no text; 5000 has no block.
    EXPECT_EQ(tools.LoadLangString(4010, text, 16), 0);
    EXPECT_EQ(text[0], 0);
    text[0] = 'x';
    EXPECT_EQ(tools.LoadLangString(5000, text, 16), 0);
    EXPECT_EQ(text[0], 0);
    // Without a buffer or with a size of 0 nothing may be written, not even the terminator, so the
    // x stays.
    EXPECT_EQ(tools.LoadLangString(IDS_WARNING, nullptr, 16), 0);
    text[0] = 'x';
    EXPECT_EQ(tools.LoadLangString(IDS_WARNING, text, 0), 0);
    EXPECT_EQ(text[0], 'x');
}

struct CutCase {
    // Room in characters, with the terminator counted.
    int size;
    const char *expected;
};

class KitStringCut : public KitTools, public ::testing::WithParamInterface<CutCase> {};

// "An internal error has occurred." has 31 characters.
TEST_P(KitStringCut, LongerThanItsBufferIsCutAndTerminated)
{
    const CutCase &c = GetParam();
    const int length = static_cast<int>(strlen(c.expected));

    // Filled with x so that the character after the terminator shows whether the load wrote past
    // the cut.
    WCHAR wide[64];
    for (WCHAR &w : wide) {
        w = 'x';
    }
    // The answer is the number of characters copied, without the terminator.
    ASSERT_EQ(tools.LoadLangString(IDS_INTERNAL_ERROR, wide, c.size), length);
    EXPECT_EQ(wide[length], 0);
    for (int i = 0; i < length; ++i) {
        EXPECT_EQ(wide[i], static_cast<WCHAR>(c.expected[i])) << i;
    }
    if (length + 1 < 64) {
        EXPECT_EQ(wide[length + 1], 'x') << "written past the cut";
    }

    char narrow[64];
    memset(narrow, 'x', sizeof narrow);
    ASSERT_EQ(tools.LoadLangStringA(IDS_INTERNAL_ERROR, narrow, c.size), length);
    EXPECT_STREQ(narrow, c.expected);
    EXPECT_EQ(narrow[length + 1], 'x') << "written past the cut";
}

// One place goes to the terminator: 5 gives the four characters "An i", 31 loses just the period,
// 32 holds the whole text and more room changes nothing. Size 1 has room for the terminator alone.
INSTANTIATE_TEST_SUITE_P(Sizes, KitStringCut,
                         ::testing::Values(CutCase{1, ""}, CutCase{5, "An i"},
                                           CutCase{31, "An internal error has occurred"},
                                           CutCase{32, "An internal error has occurred."},
                                           CutCase{40, "An internal error has occurred."}));

// A template's point size: DLGTEMPLATEEX with DS_SETFONT, behind the menu,
// class and caption.
int TemplatePointSize(const void *dialogTemplate)
{
    // In a DLGTEMPLATEEX the second word is the signature 0xFFFF. The fixed part up to cy is 13
    // words: version and signature, two each for help id, extended style and style, then the item
    // count and four coordinates (2 + 6 + 1 + 4).
    const WORD *words = static_cast<const WORD *>(dialogTemplate);
    EXPECT_EQ(words[1], 0xFFFF) << "not a DLGTEMPLATEEX";
    const WORD *at = words + 13;  // dlgVer .. cy
    for (int field = 0; field < 3; ++field) {  // menu, class, caption
        // A field that starts with 0xFFFF is followed by one word with an ordinal, so two words
        // are skipped. Otherwise it is a string ending in 0, and an absent field is the 0 alone;
        // the loop stops just behind that 0.
        if (*at == 0xFFFF) {
            at += 2;
        } else {
            while (*at++) {
            }
        }
    }
    return *at;
}

TEST_F(KitTools, TemplateCopiesAreWholeInTheirLanguage)
{
    struct {
        LANGID language;
        // The 9 points of Japanese (1041) tell its templates from the English and German ones,
        // which comparing the bytes with the found resource cannot do.
        int points;
    } const rows[] = {{1033, 8}, {1031, 8}, {1041, 9}};
    for (const auto &row : rows) {
        tools.SetLanguage(row.language);
        for (UINT id : kDialogs) {
            HRSRC found = tools.FindLangResource(id, CUiTools::kTypeDialog);
            ASSERT_NE(found, nullptr) << id;
            DWORD size = 0;
            const void *original = tools.LockLangResource(id, CUiTools::kTypeDialog, &size);
            ASSERT_NE(original, nullptr);
            EXPECT_EQ(size, SizeofResource(UiResourceModule(), found));
            void *copy = tools.CopyDialogTemplate(id);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(memcmp(copy, original, size), 0);
            EXPECT_EQ(TemplatePointSize(copy), row.points) << row.language << " " << id;
            // Each copy is the caller's to free.
            VekFree(copy);
        }
    }
    EXPECT_EQ(tools.CopyDialogTemplate(9999), nullptr);
}

// -1 is also what DialogBoxParam answers on failure. No dialog appears in any of these calls, so
// they need no driver; the last one lacks the tools that DoModal otherwise gets.
TEST_F(KitTools, ModalDialogWithoutProcedureOrTemplateAnswersMinusOne)
{
    EXPECT_EQ(tools.DoModalDialog(IDD_SEARCH_DETAILS, nullptr, nullptr, 0), -1);
    EXPECT_EQ(tools.DoModalDialog(9999, nullptr, &CUiDialog::DialogProc, 0), -1);
    CUiDialog dialog(IDD_SEARCH_DETAILS);
    EXPECT_EQ(dialog.DoModal(nullptr, nullptr), -1);
}

// A dialog that reports the window it was given and what ended it.
class CProbeDialog : public CUiDialog {
public:
    CProbeDialog() : CUiDialog(IDD_SEARCH_DETAILS) {}
    INT_PTR OnInitDialog(WPARAM wParam) override
    {
        initWindow = m_window;
        return 1;
    }
    INT_PTR OnDestroy() override
    {
        // m_window is still set while the destruction is handled, and null once DoModal has
        // returned.
        destroyed = m_window != nullptr;
        return 0;
    }
    HWND initWindow = nullptr;
    bool destroyed = false;
};

class KitModalEnd : public KitTools, public ::testing::WithParamInterface<int> {};

TEST_P(KitModalEnd, ButtonEndsTheDialogWithItsId)
{
    const int button = GetParam();
    CProbeDialog dialog;
    HWND shown = nullptr;
    const INT_PTR result = RunWithDriver([&] { return dialog.DoModal(&tools, nullptr); },
                                         [&](DWORD ui) {
                                             shown = WaitForDialog(ui, "Search Details");
                                             ASSERT_NE(shown, nullptr);
                                             // BM_CLICK makes the button send its WM_COMMAND, as a
                                             // mouse click would.
                                             SendMessageA(GetDlgItem(shown, button), BM_CLICK, 0, 0);
                                         });
    EXPECT_EQ(result, button);
    // The handler must have been given the very window the driver found.
    EXPECT_EQ(dialog.initWindow, shown);
    EXPECT_TRUE(dialog.destroyed);
    EXPECT_EQ(dialog.Window(), nullptr);
    EXPECT_EQ(dialog.Tools(), &tools);
}

INSTANTIATE_TEST_SUITE_P(Buttons, KitModalEnd, ::testing::Values(IDOK, IDCANCEL));

// OnMessage sees every message first: one it handles never reaches the
// base handlers (here Cancel would otherwise end the dialog with IDCANCEL).
class CFirstDialog : public CUiDialog {
public:
    CFirstDialog() : CUiDialog(IDD_SEARCH_DETAILS) {}
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
            // 42 cannot be mistaken for IDCANCEL, so the result tells which handler ended the
            // dialog.
            EndDialog(m_window, 42);
            // 1 marks the message as handled; 0 passes it on to the base handlers.
            return 1;
        }
        return 0;
    }
};

TEST_F(KitTools, HandledMessageSkipsTheBaseHandlers)
{
    CFirstDialog dialog;
    const INT_PTR result = RunWithDriver([&] { return dialog.DoModal(&tools, nullptr); }, [&](DWORD ui) {
        HWND shown = WaitForDialog(ui, "Search Details");
        ASSERT_NE(shown, nullptr);
        SendMessageA(GetDlgItem(shown, IDCANCEL), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(result, 42);
}

// Shows a message box on this thread; the driver reads it and answers OK.
struct ShownBox {
    INT_PTR result = 0;
    std::string caption;
    std::string text;
};

// The box is found by its caption, so a wrong caption fails here and the tests need to compare
// only the text. Both strings are read before the click, because the window is gone after it.
ShownBox AnswerBox(const std::function<INT_PTR()> &show, const char *caption)
{
    ShownBox box;
    box.result = RunWithDriver(show, [&](DWORD ui) {
        HWND window = WaitForDialog(ui, caption);
        ASSERT_NE(window, nullptr) << "no box captioned " << caption;
        box.caption = WindowText(window);
        box.text = WindowText(GetDlgItem(window, kMessageTextId));
        SendMessageA(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
    });
    return box;
}

TEST_F(KitTools, MessageShowsTextAndCaptionInTheLanguage)
{
    ShownBox box = AnswerBox(
        [&] { return tools.ShowMessage(nullptr, IDS_INTERNAL_ERROR, IDS_ERROR, MB_ICONERROR | MB_SETFOREGROUND); },
        "Error");
    EXPECT_EQ(box.result, IDOK);
    EXPECT_EQ(box.text, "An internal error has occurred.");

    // Text switches the language, so the expected German strings are loaded before the box is
    // shown, and the language is then set once more for the box itself.
    const std::string caption = Text(IDS_WARNING, 1031);
    const std::string text = Text(IDS_BAD_ADDRESS, 1031);
    tools.SetLanguage(1031);
    box = AnswerBox(
        [&] { return tools.ShowMessage(nullptr, IDS_BAD_ADDRESS, IDS_WARNING, MB_ICONWARNING | MB_SETFOREGROUND); },
        caption.c_str());
    EXPECT_EQ(box.result, IDOK);
    EXPECT_EQ(box.text, text);
}

TEST_F(KitTools, FormattedMessageFillsInTheName)
{
    ShownBox box = AnswerBox(
        [&] {
            return tools.ShowFormattedMessage(nullptr, IDS_PRINTER_NOT_FOUND, IDS_WARNING,
                                              MB_ICONWARNING | MB_SETFOREGROUND, "Varnel 2600");
        },
        "Warning");
    EXPECT_EQ(box.result, IDOK);
    // The name takes the place of %s in IDS_PRINTER_NOT_FOUND.
    EXPECT_EQ(box.text, "Unable to find Varnel 2600 printer from the network.");
}

TEST_F(KitTools, FormattedMessageIsCutAt511)
{
    const std::string name(1000, 'n');
    ShownBox box = AnswerBox(
        [&] {
            return tools.ShowFormattedMessage(nullptr, IDS_PRINTER_NOT_FOUND, IDS_WARNING, MB_ICONWARNING,
                                              name.c_str());
        },
        "Warning");
    EXPECT_EQ(box.result, IDOK);
    // "Unable to find " is 15 characters, which leaves 511 - 15 = 496 for the name. The name has
    // 1000, so its rest and the words after %s are lost.
    EXPECT_EQ(box.text, "Unable to find " + std::string(511 - 15, 'n'));
}

TEST_F(KitTools, FormattedMessageWithoutArgumentShowsNothing)
{
    // A box would be closed by the driver after its grace time, answering
    // IDCANCEL and failing the test; none must appear.
    const INT_PTR result = RunWithDriver(
        [&] { return tools.ShowFormattedMessage(nullptr, IDS_PRINTER_NOT_FOUND, IDS_WARNING, MB_OK, nullptr); },
        [](DWORD) {});
    // No button has the id 0, so this answer cannot come from a box that was closed.
    EXPECT_EQ(result, 0);
}

}  // namespace
