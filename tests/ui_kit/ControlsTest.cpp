// The entry controls on the edits of zelvek3's own templates: what typing
// keeps, refuses and beeps at, the masking of the community, and the texts
// they give and take.  The wizard pages' templates run as pop-ups of their
// own.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CCommuNamControl.h"
#include "CInetAddrControl.h"
#include "CIpxControl.h"
#include "CTcpipControl.h"
#include "CUiDialog.h"
#include "UiTestSupport.h"
#include "VekHeap.h"
#include "resource.h"
#ifndef _WIN32
#include "lurplat_ui_test.h"
#endif

namespace {

// A modal dialog that hands its commands to one entry control; `init` runs
// at WM_INITDIALOG and `ok` when IDOK ends it, both on the dialog's thread.
class CHostDialog : public CUiDialog {
public:
    // Template id 0 is enough for the base, since RunHost brings its own template and passes this
    // object's address to the dialog procedure. The control is held by reference and must outlive
    // the dialog.
    CHostDialog(CUiEditControl &control, std::function<void(HWND)> init, std::function<void()> ok)
        : CUiDialog(0), m_control(control), m_init(std::move(init)), m_ok(std::move(ok))
    {
    }
    INT_PTR OnInitDialog(WPARAM wParam) override
    {
        m_init(m_window);
        return 1;
    }
    INT_PTR OnCommand(UINT controlId, HWND controlWindow, UINT notificationCode) override
    {
        // The control sees each command before the base class does. On IDOK the base call ends the
        // dialog, so m_ok has to read the edits first, while they still hold their text.
        m_control.OnCommand(controlId, controlWindow, notificationCode);
        if (controlId == IDOK && m_ok) {
            m_ok();
        }
        return CUiDialog::OnCommand(controlId, controlWindow, notificationCode);
    }

private:
    CUiEditControl &m_control;
    std::function<void(HWND)> m_init;
    std::function<void()> m_ok;
};

// Runs template `dialogId` with `host`; the script works the dialog, then
// IDOK ends it.
void RunHost(UINT dialogId, CHostDialog &host, const std::function<void(HWND dialog)> &script)
{
    // A failed ASSERT leaves only RunHost, not the calling test, so the tests go on to their own
    // checks of the values that init and ok should have set.
    ASSERT_NE(UiResourceModule(), nullptr) << "zelvek3.dll not loaded";
    void *copy = PopupTemplateCopy(dialogId);
    ASSERT_NE(copy, nullptr);
    // The modal call blocks until the dialog ends, so the script works from the driver while it
    // runs. SendMessageA returns only once the dialog's thread has handled the message.
    const INT_PTR result = RunWithDriver(
        [&] {
            return DialogBoxIndirectParamA(UiResourceModule(), static_cast<LPCDLGTEMPLATEA>(copy), nullptr,
                                           &CUiDialog::DialogProc, reinterpret_cast<LPARAM>(&host));
        },
        [&](DWORD ui) {
            HWND dialog = WaitForDialog(ui);
            ASSERT_NE(dialog, nullptr);
            script(dialog);
            SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
    EXPECT_EQ(result, IDOK);
    VekFree(copy);
}

bool HasStyle(HWND window, LONG style)
{
    // Every bit of `style` must be set, not just one of them.
    return (GetWindowLongA(window, GWL_STYLE) & style) == style;
}

// ---- CTcpipControl ------------------------------------------------------

struct Typing {
    const char *keys;
    const char *shown;
    int beeps;
};

class TcpipTyping : public ::testing::TestWithParam<Typing> {};

// A digit that would take the octet above 255 is refused with a beep, and typing goes on: of
// "2595" the 9 would make 259 and is dropped, and the 5 then gives 255. In "1234" the fourth digit
// is dropped without a beep, as three digits are all an octet holds. With the caret at the start
// of "55", a 9 would make 955 and is refused, while a 1 gives 155.
TEST_P(TcpipTyping, OctetKeepsAtMost255)
{
    const Typing &c = GetParam();
    CBeepCounter beeps;
    // The control is built with the id of its first edit, and the octets have consecutive ids.
    // Typing goes into the second one, which shows that the control also guards edits other than
    // the first.
    CTcpipControl control(IDC_OCTET1);
    CHostDialog host(control, [&](HWND window) { control.Init(window, nullptr); }, nullptr);
    RunHost(IDD_SEARCH_DETAILS, host, [&](HWND dialog) {
        HWND octet = GetDlgItem(dialog, IDC_OCTET2);
        // With ES_NUMBER the edit itself turns letters away, so "a1" leaves "1" and counts no
        // beep.
        EXPECT_TRUE(HasStyle(octet, ES_NUMBER));
        Type(octet, c.keys);
        EXPECT_EQ(WindowText(octet), c.shown);
        EXPECT_EQ(beeps.Count(), c.beeps);
    });
}

// '\x01' puts the caret at the start: a refused digit leaves it there.
INSTANTIATE_TEST_SUITE_P(Keys, TcpipTyping,
                         ::testing::Values(Typing{"255", "255", 0}, Typing{"259", "25", 1},
                                           Typing{"2595", "255", 1}, Typing{"1234", "123", 0},
                                           Typing{"300", "30", 1}, Typing{"a1", "1", 0},
                                           Typing{"55\x01" "91", "155", 1}));

#ifndef _WIN32
// Without a replaced beep the entries sound the system's simple beep
// (MessageBeep with -1), which the stand-in user32 counts.
TEST(Controls, RefusalSoundsTheSimpleBeep)
{
    // The count may hold beeps of earlier tests. No CBeepCounter is made here, so the beep takes
    // its normal way.
    lurplat_reset_beeps();
    CTcpipControl control(IDC_OCTET1);
    CHostDialog host(control, [&](HWND window) { control.Init(window, nullptr); }, nullptr);
    RunHost(IDD_SEARCH_DETAILS, host, [&](HWND dialog) { Type(GetDlgItem(dialog, IDC_OCTET1), "259"); });
    EXPECT_EQ(lurplat_beep_count(), 1);
    EXPECT_EQ(lurplat_last_beep_type(), 0xFFFFFFFFu);
}
#endif

struct TcpipSet {
    const char *text;
    bool accepted;
    const char *octets[4];
};

class TcpipSetText : public ::testing::TestWithParam<TcpipSet> {};

// Every case starts from 1.2.3.4.
TEST_P(TcpipSetText, FillsTheOctetsInTurn)
{
    const TcpipSet &c = GetParam();
    CTcpipControl control(IDC_OCTET1);
    // Starting with the opposite of the expected answer makes the check at the end fail if init
    // never ran or its ASSERT left early.
    bool accepted = !c.accepted;
    CHostDialog host(control,
                     [&](HWND window) {
                         ASSERT_TRUE(control.Init(window, "1.2.3.4"));
                         accepted = control.SetText(c.text);
                     },
                     nullptr);
    RunHost(IDD_SEARCH_DETAILS, host, [&](HWND dialog) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_OCTET1 + i)), c.octets[i]) << i;
        }
    });
    EXPECT_EQ(accepted, c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TcpipSetText,
    ::testing::Values(TcpipSet{"255.255.255.255", true, {"255", "255", "255", "255"}},
                      TcpipSet{"0.0.0.0", true, {"0", "0", "0", "0"}},
                      TcpipSet{"192.0.2", false, {"1", "2", "3", "4"}},
                      TcpipSet{"1.2.3.4.5", false, {"1", "2", "3", "4"}},
                      TcpipSet{"", false, {"1", "2", "3", "4"}},
                      TcpipSet{"10.300.2.1", false, {"10", "2", "3", "4"}},
                      TcpipSet{"10.20.x.1", false, {"10", "20", "3", "4"}}));

struct TcpipGet {
    const char *octets[4];
    bool read;
    const char *text;
};

class TcpipGetText : public ::testing::TestWithParam<TcpipGet> {};

TEST_P(TcpipGetText, AnswersTheDottedAddress)
{
    const TcpipGet &c = GetParam();
    CTcpipControl control(IDC_OCTET1);
    // A failed GetText must leave the caller's buffer alone, which this text shows.
    char text[32] = "unchanged";
    bool read = !c.read;
    CHostDialog host(control, [&](HWND window) { control.Init(window, nullptr); },
                     [&] { read = control.GetText(text, sizeof text); });
    RunHost(IDD_SEARCH_DETAILS, host, [&](HWND dialog) {
        for (int i = 0; i < 4; ++i) {
            Type(GetDlgItem(dialog, IDC_OCTET1 + i), c.octets[i]);
        }
    });
    EXPECT_EQ(read, c.read);
    EXPECT_STREQ(text, c.text);
}

// One empty octet is enough to make GetText answer false; it is not read as 0.
INSTANTIATE_TEST_SUITE_P(Octets, TcpipGetText,
                         ::testing::Values(TcpipGet{{"192", "0", "2", "1"}, true, "192.0.2.1"},
                                           TcpipGet{{"192", "", "2", "1"}, false, "unchanged"},
                                           TcpipGet{{"", "", "", ""}, false, "unchanged"}));

TEST(Controls, EnableCoversEveryEdit)
{
    CTcpipControl octets(IDC_OCTET1);
    CHostDialog host(octets,
                     [&](HWND window) {
                         octets.Init(window, nullptr);
                         octets.Disable();
                     },
                     nullptr);
    RunHost(IDD_SEARCH_DETAILS, host, [&](HWND dialog) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_OCTET1 + i))) << i;
        }
    });

    // Disable goes first so that Enable(true) has something to undo. The node edit must follow,
    // although the control was built with the id of the network edit only.
    CIpxControl ipx(IDC_IPX_NETWORK);
    CHostDialog ipxHost(ipx,
                        [&](HWND window) {
                            ipx.Init(window, nullptr);
                            ipx.Disable();
                            ipx.Enable(true);
                        },
                        nullptr);
    RunHost(IDD_SPECIFY_ADDRESS, ipxHost, [&](HWND dialog) {
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_IPX_NETWORK)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_IPX_NODE)));
    });
}

// ---- CInetAddrControl -----------------------------------------------------

struct InetTyping {
    const char *keys;
    const char *shown;
    int beeps;
    bool read;
};

class InetTypingTest : public ::testing::TestWithParam<InetTyping> {};

TEST_P(InetTypingTest, KeepsNameAndAddressCharacters)
{
    const InetTyping &c = GetParam();
    CBeepCounter beeps;
    CInetAddrControl control(IDC_ADDRESS);
    char text[256] = "";
    bool read = !c.read;
    CHostDialog host(control, [&](HWND window) { control.Init(window, nullptr); },
                     [&] { read = control.GetText(text, sizeof text); });
    RunHost(IDD_SPECIFY_ADDRESS, host, [&](HWND dialog) {
        HWND edit = GetDlgItem(dialog, IDC_ADDRESS);
        Type(edit, c.keys);
        EXPECT_EQ(WindowText(edit), c.shown);
        EXPECT_EQ(beeps.Count(), c.beeps);
    });
    EXPECT_EQ(read, c.read);
    if (c.read) {
        EXPECT_STREQ(text, c.shown);
    }
}

// A refused character beeps and is left out while the ones around it stay: "host%name" becomes
// "hostname" with one beep. A letter beyond ASCII such as 0xFC is refused too. In "ab\x01%" the %
// is refused at the start of the text and changes nothing. An empty edit makes GetText answer
// false, whether nothing was typed or only "%".
INSTANTIATE_TEST_SUITE_P(
    Keys, InetTypingTest,
    ::testing::Values(InetTyping{"printer-1_a.example.com", "printer-1_a.example.com", 0, true},
                      InetTyping{"2001:db8::10", "2001:db8::10", 0, true},
                      InetTyping{"192.0.2.10", "192.0.2.10", 0, true},
                      InetTyping{"host%name", "hostname", 1, true}, InetTyping{"a b", "ab", 1, true},
                      InetTyping{"x\xfc", "x", 1, true}, InetTyping{"ab\x01%", "ab", 1, true},
                      InetTyping{"%", "", 1, false}, InetTyping{"", "", 0, false}));

// ---- CIpxControl ----------------------------------------------------------

struct IpxTyping {
    const char *networkKeys;
    const char *nodeKeys;
    const char *network;
    const char *node;
    int beeps;
    const char *text;  // null: GetText answers false
};

class IpxTypingTest : public ::testing::TestWithParam<IpxTyping> {};

TEST_P(IpxTypingTest, KeepsHexDigitsInUpperCase)
{
    const IpxTyping &c = GetParam();
    CBeepCounter beeps;
    CIpxControl control(IDC_IPX_NETWORK);
    char text[32] = "unchanged";
    bool read = false;
    CHostDialog host(control, [&](HWND window) { control.Init(window, nullptr); },
                     [&] { read = control.GetText(text, sizeof text); });
    RunHost(IDD_SPECIFY_ADDRESS, host, [&](HWND dialog) {
        HWND network = GetDlgItem(dialog, IDC_IPX_NETWORK);
        HWND node = GetDlgItem(dialog, IDC_IPX_NODE);
        Type(network, c.networkKeys);
        Type(node, c.nodeKeys);
        EXPECT_EQ(WindowText(network), c.network);
        EXPECT_EQ(WindowText(node), c.node);
        EXPECT_EQ(beeps.Count(), c.beeps);
    });
    EXPECT_EQ(read, c.text != nullptr);
    EXPECT_STREQ(text, c.text ? c.text : "unchanged");
}

// GetText needs all 8 digits of the network and all 12 of the node: seven network digits make it
// fail, though nothing beeps. Digits past the limit are dropped in silence, so "123456789" ends as
// "12345678", whereas a character that is not hexadecimal beeps. In "12\x01Z3" the caret goes to
// the start, Z is refused there and 3 lands in front, giving "312".
INSTANTIATE_TEST_SUITE_P(
    Keys, IpxTypingTest,
    ::testing::Values(
        IpxTyping{"0000000a", "00c0ffee0001", "0000000A", "00C0FFEE0001", 0, "0000000A:00C0FFEE0001"},
        IpxTyping{"1234567", "00C0FFEE0001", "1234567", "00C0FFEE0001", 0, nullptr},
        IpxTyping{"123456789", "0123456789ABC", "12345678", "0123456789AB", 0, "12345678:0123456789AB"},
        IpxTyping{"12G4", "", "124", "", 1, nullptr},
        IpxTyping{"00000001", "00C0FFEE000G", "00000001", "00C0FFEE000", 1, nullptr},
        IpxTyping{"12\x01" "Z3", "", "312", "", 1, nullptr}));

// ---- CCommuNamControl -----------------------------------------------------

struct CommunityInit {
    const char *text;
    bool shown;
    const char *edit;
};

class CommunityInitTest : public ::testing::TestWithParam<CommunityInit> {};

// The mask and the limit of 32 characters are expected in each state, also when the community is
// hidden. A hidden control does not take the given text: "public" with shown false leaves the edit
// empty.
TEST_P(CommunityInitTest, ShowsMaskedOrHidesWithItsLabels)
{
    const CommunityInit &c = GetParam();
    CCommuNamControl control(IDC_COMMUNITY);
    CHostDialog host(control, [&](HWND window) { control.Init(window, c.text, c.shown); }, nullptr);
    RunHost(IDD_SEARCH_METHOD, host, [&](HWND dialog) {
        HWND edit = GetDlgItem(dialog, IDC_COMMUNITY);
        EXPECT_EQ(WindowText(edit), c.edit);
        EXPECT_EQ(SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0), '*');
        EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 32);
        for (int id : {IDC_COMMUNITY, IDC_COMMUNITY_HINT, IDC_COMMUNITY_LABEL}) {
            // HasStyle reads each window's own WS_VISIBLE bit, which does not depend on whether
            // the dialog itself is visible.
            EXPECT_EQ(HasStyle(GetDlgItem(dialog, id), WS_VISIBLE), c.shown) << id;
        }
    });
}

INSTANTIATE_TEST_SUITE_P(States, CommunityInitTest,
                         ::testing::Values(CommunityInit{"public", true, "public"},
                                           CommunityInit{nullptr, true, ""},
                                           CommunityInit{"public", false, ""}));

// The mask covers the text that was there at the start. Adding an x keeps it, because the old text
// is still in the edit. Once the edit has been empty nothing of that text is left, and the mask
// stays off for what is typed next.
TEST(Controls, EmptiedCommunityShowsWhatFollowsInClear)
{
    CCommuNamControl control(IDC_COMMUNITY);
    CHostDialog host(control, [&](HWND window) { control.Init(window, "public", true); }, nullptr);
    RunHost(IDD_SEARCH_METHOD, host, [&](HWND dialog) {
        HWND edit = GetDlgItem(dialog, IDC_COMMUNITY);
        Type(edit, "x");
        EXPECT_EQ(SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0), '*');
        // Selects everything; the backspace (character 8) that follows then deletes the selection.
        SendMessageA(edit, EM_SETSEL, 0, -1);
        SendMessageA(edit, WM_CHAR, 8, 1);
        EXPECT_EQ(WindowText(edit), "");
        EXPECT_EQ(SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0), 0);
        Type(edit, "ab");
        EXPECT_EQ(WindowText(edit), "ab");
        EXPECT_EQ(SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0), 0);
    });
}

struct CommunityCheck {
    const char *initial;
    const WCHAR *entered;
    bool valid;
    const WCHAR *after;
    // '*' only where the initial text was put back, since emptying the edit removed the mask.
    WCHAR mask;
};

class CommunityValidate : public ::testing::TestWithParam<CommunityCheck> {};

// The user first empties the edit (the mask goes), then enters the text.
TEST_P(CommunityValidate, PutsBackTheInitialTextMasked)
{
    const CommunityCheck &c = GetParam();
    CCommuNamControl control(IDC_COMMUNITY);
    bool valid = !c.valid;
    bool read = false;
    bool focused = false;
    WCHAR text[64] = {0};
    LRESULT mask = -1;
    CHostDialog host(control, [&](HWND window) { control.Init(window, c.initial, true); },
                     [&] {
                         // Validate comes first, and the lines after it record how it left the
                         // edit. GetFocus reports only windows of the calling thread's message
                         // queue, so it has to be asked here on the dialog's thread and not in the
                         // script.
                         valid = control.Validate();
                         HWND edit = GetDlgItem(control.Parent(), IDC_COMMUNITY);
                         focused = GetFocus() == edit;
                         mask = SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0);
                         read = control.GetTextW(text, 64);
                     });
    RunHost(IDD_SEARCH_METHOD, host, [&](HWND dialog) {
        HWND edit = GetDlgItem(dialog, IDC_COMMUNITY);
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        // The wide call carries characters such as U+3042, which an ANSI code page may lack,
        // through to Validate.
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.entered));
    });
    EXPECT_EQ(valid, c.valid);
    EXPECT_EQ(std::wstring(text), std::wstring(c.after));
    // GetTextW answers false for an empty edit, even where Validate accepts it.
    EXPECT_EQ(read, c.after[0] != 0);
    EXPECT_EQ(mask, static_cast<LRESULT>(c.mask));
    if (!c.valid) {
        EXPECT_TRUE(focused);
    }
}

// Letters, a space, ~ and half-width katakana pass, and so does an empty text. An accented letter,
// a tab or hiragana is refused, and "public" returns with its mask. When the initial text was
// empty there is nothing to put back: the refused text stays in the edit, in clear.
INSTANTIATE_TEST_SUITE_P(
    Texts, CommunityValidate,
    ::testing::Values(CommunityCheck{"public", L"private", true, L"private", 0},
                      CommunityCheck{"public", L"\uFF71\uFF9F ~", true, L"\uFF71\uFF9F ~", 0},
                      CommunityCheck{"public", L"", true, L"", 0},
                      CommunityCheck{"public", L"pub\u00e9", false, L"public", '*'},
                      CommunityCheck{"public", L"tab\t", false, L"public", '*'},
                      CommunityCheck{"", L"x\u3042", false, L"x\u3042", 0}));

}  // namespace
