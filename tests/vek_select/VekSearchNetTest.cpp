// The search job behind progress dialog 3102 against simulated printers on
// hosts of the test network harness, through the device's objects (without
// the wizard page that starts it): its passes over IPv6 and
// IPv4 and SNMPv1 before SNMPv3, one list line per address with the version
// of the first pass that found it, the "not found" message, and cancel
// during the second pass.
// (the printers of VekPrinterNet.h).
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CDeviceFinder.h"
#include "CVekDevice.h"
#include "VekPrinterNet.h"
#include "UiTestSupport.h"
#include "VekModule.h"
#include "resource.h"

namespace {

const char *const kSupportedPrefix = CVekPrinterNet::kSupportedPrefix;

// A script that lets the search dialog run to its end (at most 20 s).
void WaitForTheSearch(DWORD ui)
{
    HWND dialog = WaitForDialog(ui, "Searching for a Printer");
    for (int waited = 0; dialog != nullptr && IsWindow(dialog) && waited < 20000; waited += 20)
        Sleep(20);
}

class VekSearchNet : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The device's objects live in this program; its resources and its
        // companion libraries are those of the built zelvek3.
        if (!InitModule(LoadLibraryA("zelvek3.dll"))) {
            s_printers.error = "zelvek3 not loaded";
            return;
        }
        s_printers.Start();
    }
    static void TearDownTestSuite() { s_printers.Stop(); }

    void SetUp() override
    {
        if (!s_printers.skip.empty())
            GTEST_SKIP() << s_printers.skip;
        ASSERT_TRUE(s_printers.ready) << s_printers.error;
        m_client.reset(new CNamespaceScope(s_printers.net->host_namespace(0)));
        ASSERT_TRUE(m_client->entered());
        m_device = new CVekDevice("addreso.dll", "zeltrak5.dll");
        ASSERT_NE(m_device, nullptr);
        const uint16_t english = 1033;
        m_device->SetAttribute(JOMVEK_ATTR_LANG_ID, &english);
        const int32_t second = 1;
        m_device->SetAttribute(JOMVEK_ATTR_RETR_TIMEOUT, &second);
        const int16_t mode = kVekSelectByTryAddress;
        m_device->SetAttribute(JOMVEK_ATTR_MODE, &mode);
        ASSERT_TRUE(m_device->Tiq().Load());
        // The wizard page stands in as a window with the printer list; a
        // sorted list puts a new line elsewhere than at its end.
        m_page = CreateWindowExA(0, "STATIC", "page", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        m_list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | LBS_HASSTRINGS | LBS_SORT, 0, 0, 400, 300, m_page,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_PRINTER_LIST)), nullptr, nullptr);
        ASSERT_NE(m_list, nullptr);
    }
    void TearDown() override
    {
        EndDevice();
        if (m_page != nullptr)
            DestroyWindow(m_page);
        m_client.reset();
    }

    // Runs a search to its report; `script` answers the windows meanwhile.
    bool Search(const char *filter, const std::function<void(DWORD)> &script)
    {
        // Records the display name and the model filter; mode 3 without a
        // try address selects nothing and shows nothing.
        m_device->SelectDevice(nullptr, nullptr, "Varnel 2600", filter);
        CDeviceFinder *finder = new CDeviceFinder(m_device, "255.255.255.255", kTIQTransportIPv4);
        const bool ok = RunWithDriver([&] { return static_cast<INT_PTR>(finder->Run(m_page)); }, script) != 0;
        m_device->KeepWorker(finder);
        return ok;
    }
    // Destroys the device, which waits for its workers, on another thread
    // while this one answers the list messages that they still send.
    void EndDevice()
    {
        if (m_device == nullptr)
            return;
        std::atomic<bool> ended{false};
        std::thread closer([&] {
            delete m_device;
            ended = true;
        });
        while (!ended) {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&message);
            Sleep(5);
        }
        closer.join();
        m_device = nullptr;
    }
    // The list's lines with their item data.
    std::map<std::string, LRESULT> Lines()
    {
        std::map<std::string, LRESULT> lines;
        const LRESULT count = SendMessageA(m_list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char text[512] = "";
            SendMessageA(m_list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            lines[text] = SendMessageA(m_list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0);
        }
        return lines;
    }
    static std::string Line(const std::string &address, int host) { return address + "\t" + s_printers.SysName(host); }

    static CVekPrinterNet s_printers;
    std::unique_ptr<CNamespaceScope> m_client;
    CVekDevice *m_device = nullptr;
    HWND m_page = nullptr;
    HWND m_list = nullptr;
};

CVekPrinterNet VekSearchNet::s_printers;

// Both printers of the supported model, over IPv6 and IPv4: a line per
// address, with SNMPv1 for the printer that answers it and SNMPv3 for the
// other; the other model is filtered out.  The IPv6 pass lowers the find
// time-out to 1000 ms for every pass.
TEST_F(VekSearchNet, PassesListEachAddressOnceWithItsFirstVersion)
{
    const int32_t seconds = 3;
    m_device->SetAttribute(JOMVEK_ATTR_FIND_TIMEOUT, &seconds);
    const DWORD start = GetTickCount();
    ASSERT_TRUE(Search(kSupportedPrefix, WaitForTheSearch));
    EXPECT_LT(GetTickCount() - start, 4u * 3000u) << "the passes kept their 3 s time-out";
    EXPECT_EQ(m_device->Status(), kVekSuccess);
    const std::map<std::string, LRESULT> lines = Lines();
    ASSERT_EQ(lines.count(Line(s_printers.net->ipv4(1), 1)), 1u);
    ASSERT_EQ(lines.count(Line(s_printers.net->ipv4(2), 2)), 1u);
    EXPECT_EQ(lines.at(Line(s_printers.net->ipv4(1), 1)), 0);
    EXPECT_EQ(lines.at(Line(s_printers.net->ipv4(2), 2)), 2);
    int ipv6 = 0;
    for (const auto &line : lines) {
        EXPECT_EQ(line.first.find(s_printers.net->ipv4(3)), std::string::npos) << "another model listed";
        if (line.first.find(':') < line.first.find('\t')) {
            ++ipv6;
            // Listed by its link-local address with the client's scope.
            const bool first = line.first.compare(0, s_printers.net->link_local(1).size(), s_printers.net->link_local(1)) == 0;
            EXPECT_EQ(line.second, first ? 0 : 2) << line.first;
        }
    }
    std::string all;
    for (const auto &line : lines)
        all += line.first + " (" + std::to_string(line.second) + ")\n";
    EXPECT_EQ(ipv6, 2) << all;
    EXPECT_EQ(lines.size(), 4u) << all;
}

// No printer of the model: the dialog ends with "not found" and the message
// names the printer.
TEST_F(VekSearchNet, NothingFoundShowsTheMessage)
{
    std::string text;
    EXPECT_FALSE(Search("1.3.6.1.4.1.99999", [&](DWORD ui) {
        WaitForTheSearch(ui);
        HWND box = WaitForDialog(ui, "Warning");
        ASSERT_NE(box, nullptr);
        text = WindowText(GetDlgItem(box, 0xFFFF));
        SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    }));
    EXPECT_EQ(text, "Unable to find Varnel 2600 printer from the network.");
    EXPECT_TRUE(Lines().empty());
}

// Cancel during the second pass ends the dialog at once; the search stops
// after that pass, so no IPv4 pass runs.
TEST_F(VekSearchNet, CancelDuringTheSecondPass)
{
    DWORD cancelled = 0;
    const bool ok = Search(kSupportedPrefix, [&](DWORD ui) {
        HWND dialog = WaitForDialog(ui, "Searching for a Printer");
        ASSERT_NE(dialog, nullptr);
        // The first pass takes its 1000 ms find time-out and the probes.
        Sleep(1600);
        cancelled = GetTickCount();
        SendMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    });
    EXPECT_FALSE(ok);
    EXPECT_LT(GetTickCount() - cancelled, 1000u);
    EXPECT_EQ(m_device->Status(), kVekCancelled);
    EndDevice();
    for (const auto &line : Lines())
        EXPECT_EQ(line.first.find(s_printers.net->ipv4(1) + "\t"), std::string::npos) << "an IPv4 pass ran: " << line.first;
}

}  // namespace
