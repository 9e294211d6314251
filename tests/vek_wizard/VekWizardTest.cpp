// The printer search wizard of JOMVEK_SelectDevice (modes 1 and 2, a port
// that leads to no printer) driven like a user does, from a second thread
// with standard Win32 calls, against the simulated printers of WizardNet.h:
// the broadcast search and its list, the typed address, IPX, the community
// field, an IPv6-only computer, another language and Cancel everywhere.
//
// The device reads its printers through wiztiq (wiz_tiq.cpp), which hands
// every call to zeltrak5 and writes down the searches and set-ups.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "VekDeviceFixture.h"
#include "WizardDriver.h"
#include "WizardNet.h"
#include "resource.h"

namespace {

const char kSupportedModel[] = "1.3.6.1.4.1.119.1.40.297.93.1.38.19.3";
const char kNoSuchModel[] = "1.3.6.1.4.1.99999";
// A port that the address-resolution library does not resolve (and that is
// no host name to look up), so that the wizard follows.
const char kNoPrinterPort[] = "LPT1:";
const char kWarning[] = "Warning";
const char kSearching[] = "Searching for a Printer";
const char kGettingInfo[] = "Get Printer Information";
const char kDetails[] = "Search Details";
// A search runs four passes of at most 1 s each plus the probes, each of
// which reads a printer's options: under Wine that takes 20 s and more.
const int kSearchMs = 120000;
const int kStepMs = 10000;

// A call that the wiztiq log wrote down.
struct CTiqCall {
    std::string call;  // "find" or "init"
    std::string address;
    int transport;
    int version;
};

enum EOutcome { kNoOutcome = -1, kShown = 0, kWarned = 1, kEnded = 2 };

class VekWizard : public VekDeviceFixture {
protected:
    static void SetUpTestSuite()
    {
        s_network = new CWizardNet;
        s_network->Start();
    }
    static void TearDownTestSuite()
    {
        delete s_network;
        s_network = nullptr;
    }

    virtual CWizardNet::EClient Client() const { return CWizardNet::kDualStack; }

    void SetUp() override
    {
        if (!s_network->skip.empty())
            GTEST_SKIP() << s_network->skip;
        ASSERT_TRUE(s_network->ready) << s_network->error;
        m_client.reset(new CWizardNet::CClientScope(*s_network, Client()));
        ASSERT_TRUE(m_client->entered()) << "the program does not run on the client host it needs";
        VekDeviceFixture::SetUp();
        const std::string base = log_.substr(0, log_.size() - 4);
        m_calls = base + ".calls";
        m_ports = base + ".ports";
        remove(m_calls.c_str());
        SetEnvironment("LUR_WIZTIQ_LOG", m_calls);
        SetEnvironment("LUR_WIZTIQ_IPX", "0");
        // A host name of the resolver's table: the SNMPv3-only printer.
        std::ofstream(m_ports) << "lur-wiz-printer " << Printer(2).ipv4 << "\n";
        SetEnvironment("LUR_RESOLVER_PORTS", m_ports);
        m_device = Open("addreso.dll", "wiztiq.dll");
        ASSERT_NE(m_device, nullptr);
        // Short network waits: one try of 1 s for every request.
        EXPECT_EQ(vek.SetInt(m_device, JOMVEK_ATTR_FIND_TIMEOUT, 1), 0);
        EXPECT_EQ(vek.SetInt(m_device, JOMVEK_ATTR_FIND_RETRIES, 0), 0);
        EXPECT_EQ(vek.SetInt(m_device, JOMVEK_ATTR_RETR_TIMEOUT, 1), 0);
        EXPECT_EQ(vek.SetInt(m_device, JOMVEK_ATTR_RETR_RETRIES, 0), 0);
        // The progress dialogs wait for their jobs, within the bounds of
        // this program's waits.
        EXPECT_EQ(vek.SetInt(m_device, JOMVEK_ATTR_UI_TIMEOUT, 100), 0);
    }
    void TearDown() override
    {
        if (m_device != nullptr)
            Close(m_device);
        remove(m_calls.c_str());
        remove(m_ports.c_str());
        VekDeviceFixture::TearDown();
        m_client.reset();
    }

    static const CWizardNet::CPrinter &Printer(int printer) { return s_network->printers[static_cast<size_t>(printer - 1)]; }

    // JOMVEK_SelectDevice in `mode` with a port that leads to no printer,
    // while `script` works the wizard: the selection's answer.
    int32_t RunWizard(const std::function<void(DWORD ui, HWND sheet)> &script, int16_t mode = kVekSelectByPort,
                      const char *model = kSupportedModel)
    {
        EXPECT_EQ(vek.SetShort(m_device, JOMVEK_ATTR_MODE, mode), 0);
        return static_cast<int32_t>(RunWithDriver(
            [&] { return vek.SelectDevice(m_device, nullptr, kNoPrinterPort, "Varnel 2600", model); },
            [&](DWORD ui) {
                HWND sheet = WaitForWizard(ui);
                ASSERT_NE(sheet, nullptr) << "no wizard";
                ASSERT_EQ(PageShown(sheet), kMethodPage);
                script(ui, sheet);
            }));
    }

    // Next on page 1 with Broadcast chosen: the search's end, the list shown
    // (kShown) or a warning (kWarned).
    static EOutcome Search(DWORD ui, HWND sheet, const char *warning = kWarning)
    {
        Press(sheet, PSBTN_NEXT);
        return static_cast<EOutcome>(WaitForOne(
            {[&] { return PageShown(sheet) == kPrinterPage && !DialogOpen(ui, kSearching); },
             [&] { return DialogOpen(ui, warning); }},
            kSearchMs));
    }
    // Finish: the wizard's end (kEnded) or a warning (kWarned).
    static EOutcome Finish(DWORD ui, HWND sheet, const char *warning = kWarning)
    {
        Press(sheet, PSBTN_FINISH);
        const int outcome = WaitForOne({[&] { return !IsWindow(sheet); }, [&] { return DialogOpen(ui, warning); }},
                                       kSearchMs);
        return outcome == 0 ? kEnded : outcome == 1 ? kWarned : kNoOutcome;
    }
    // Page 1 → Specify Address → Next: page 3.
    static HWND ToAddressPage(HWND sheet)
    {
        Click(CurrentPage(sheet), IDC_SPECIFY_ADDRESS);
        Press(sheet, PSBTN_NEXT);
        if (WaitForOne({[&] { return PageShown(sheet) == kAddressPage; }}, kStepMs) != 0)
            return nullptr;
        return CurrentPage(sheet);
    }
    // The warning answered (its text into `text`), then the sheet still on
    // `page`.
    static void AnswerWarningOnPage(DWORD ui, HWND sheet, EWizardPage page, std::string *text)
    {
        ASSERT_TRUE(AnswerBox(ui, kWarning, text));
        EXPECT_EQ(WaitForOne({[&] { return !DialogOpen(ui, kWarning); }}, kStepMs), 0);
        EXPECT_EQ(PageShown(sheet), page) << "the page did not stay";
    }
    // Cancel, and the wizard's end.
    static void CancelWizard(HWND sheet)
    {
        Press(sheet, PSBTN_CANCEL);
        EXPECT_EQ(WaitForOne({[&] { return !IsWindow(sheet); }}, kStepMs), 0) << "the wizard stayed";
    }
    // The details dialog of page 1, opened; null when it did not come.
    static HWND OpenDetails(DWORD ui, HWND sheet)
    {
        ClickLater(CurrentPage(sheet), IDC_SEARCH_DETAILS);
        return WaitForDialog(ui, kDetails);
    }

    // The calls written down from call number `from` on.
    std::vector<CTiqCall> Calls(size_t from = 0)
    {
        std::vector<CTiqCall> calls;
        std::ifstream in(m_calls);
        std::string line;
        for (size_t n = 0; std::getline(in, line); ++n) {
            std::istringstream fields(line);
            CTiqCall call;
            fields >> call.call >> call.address >> call.transport >> call.version;
            if (n >= from)
                calls.push_back(call);
        }
        return calls;
    }
    // The versions that the set-ups of `address` used from call `from` on.
    std::set<int> InitVersions(const std::string &address, size_t from)
    {
        std::set<int> versions;
        for (const CTiqCall &call : Calls(from))
            if (call.call == "init" && call.address == address)
                versions.insert(call.version);
        return versions;
    }

    int32_t IntValue(const char *option)
    {
        int32_t value = -1;
        const int32_t result = vek.GetValueInteger(m_device, option, 0, &value);
        return result == 0 ? value : -100 - result;
    }

    static CWizardNet *s_network;
    std::unique_ptr<CWizardNet::CClientScope> m_client;
    JOMVEK_DEVICE m_device = nullptr;
    std::string m_calls;
    std::string m_ports;
};

CWizardNet *VekWizard::s_network = nullptr;

// The line of a printer by its address (a link-local one begins the line
// and carries the client's scope); null when it is not listed.
const CListLine *LineOf(const std::vector<CListLine> &lines, const std::string &address)
{
    for (const CListLine &line : lines) {
        const std::string listed = line.Address();
        if (listed == address || listed.compare(0, address.size() + 1, address + "%") == 0)
            return &line;
    }
    return nullptr;
}

bool StartsWith(const std::string &text, const char *start)
{
    return text.compare(0, strlen(start), start) == 0;
}

std::string Describe(const std::vector<CListLine> &lines)
{
    std::string all;
    for (const CListLine &line : lines)
        all += line.text + " (" + std::to_string(line.version) + ")\n";
    return all;
}

// ---- broadcast search ------------------------------------------------------

struct CListedCase {
    const char *label;
    int printer;
    bool ipv6;    // the link-local line rather than the IPv4 one
    int version;  // SNMP version of the pass that lists it (0 SNMPv1, 2 SNMPv3)
};

void PrintTo(const CListedCase &row, std::ostream *os) { *os << row.label; }

class VekWizardListed : public VekWizard, public ::testing::WithParamInterface<CListedCase> {};

// The default search lists each printer of the model over IPv6 and IPv4 with
// the version of the first pass that found it and leaves the other model
// out; Finish on a line reads that printer with that version only, and it
// becomes current.
TEST_P(VekWizardListed, FinishReadsTheLineWithItsVersion)
{
    const CListedCase &row = GetParam();
    const std::string address = row.ipv6 ? Printer(row.printer).linkLocal : Printer(row.printer).ipv4;
    std::string chosen;
    size_t mark = 0;
    const int32_t status = RunWizard([&](DWORD ui, HWND sheet) {
        ASSERT_EQ(Search(ui, sheet), kShown);
        HWND page = CurrentPage(sheet);
        const std::vector<CListLine> lines = PrinterLines(page);
        for (int printer = 1; printer <= 2; ++printer) {
            for (const std::string &listed : {Printer(printer).ipv4, Printer(printer).linkLocal}) {
                const CListLine *line = LineOf(lines, listed);
                ASSERT_NE(line, nullptr) << listed << " not listed:\n" << Describe(lines);
                EXPECT_EQ(line->HostName(), CWizardNet::SysName(printer));
                EXPECT_EQ(line->version, printer == 1 ? 0 : 2) << line->text;
            }
        }
        EXPECT_EQ(LineOf(lines, Printer(3).ipv4), nullptr) << "the other model is listed";
        EXPECT_EQ(LineOf(lines, Printer(3).linkLocal), nullptr) << "the other model is listed";
        EXPECT_EQ(lines.size(), 4u) << Describe(lines);
        // Line 0 is selected after a search; choose the row's line.
        EXPECT_NE(SendDlgItemMessageA(page, IDC_PRINTER_LIST, LB_GETCURSEL, 0, 0), LB_ERR);
        const CListLine *line = LineOf(lines, address);
        ASSERT_NE(line, nullptr);
        chosen = line->Address();
        SendDlgItemMessageA(page, IDC_PRINTER_LIST, LB_SETCURSEL, static_cast<WPARAM>(line - lines.data()), 0);
        mark = Calls().size();
        EXPECT_EQ(Finish(ui, sheet), kEnded);
    });
    EXPECT_EQ(status, kVekSuccess);
    EXPECT_EQ(InitVersions(chosen, mark), std::set<int>{row.version}) << chosen;
    EXPECT_EQ(StringValue(m_device, JOMVEK_OPT_NETWORK_ADDRESS), chosen);
    EXPECT_EQ(StringValue(m_device, JOMVEK_OPT_HOST_NAME), CWizardNet::SysName(row.printer));
    EXPECT_EQ(IntValue(JOMVEK_OPT_SNMP_VERSION), row.version == 2 ? 2 : 1);
}

const CListedCase kListedCases[] = {
    {"snmpv1_printer_over_ipv4", 1, false, 0},
    {"snmpv1_printer_over_ipv6", 1, true, 0},
    // Found by the SNMPv3 pass and read over SNMPv3 alone.
    {"snmpv3_only_printer_over_ipv4", 2, false, 2},
};

INSTANTIATE_TEST_SUITE_P(Lines, VekWizardListed, ::testing::ValuesIn(kListedCases),
                         [](const ::testing::TestParamInfo<CListedCase> &row) { return row.param.label; });

// Finish with no line selected: 4105, the page stays.
TEST_F(VekWizard, FinishWithoutALineWarns)
{
    std::string text;
    const int32_t status = RunWizard([&](DWORD ui, HWND sheet) {
        ASSERT_EQ(Search(ui, sheet), kShown);
        SendDlgItemMessageA(CurrentPage(sheet), IDC_PRINTER_LIST, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        ASSERT_EQ(Finish(ui, sheet), kWarned);
        AnswerWarningOnPage(ui, sheet, kPrinterPage, &text);
        CancelWizard(sheet);
    });
    EXPECT_EQ(text, "Select a printer that you want to get the printer information from the list.");
    EXPECT_EQ(status, kVekCancelled);
}

// A line longer than an address, a TAB and the longest host name: Finish
// reads only what fits and still reads the printer of its address.
TEST_F(VekWizard, FinishOnAnOverlongLineReadsItsAddress)
{
    const std::string address = Printer(1).ipv4;
    size_t mark = 0;
    const int32_t status = RunWizard([&](DWORD ui, HWND sheet) {
        ASSERT_EQ(Search(ui, sheet), kShown);
        HWND list = GetDlgItem(CurrentPage(sheet), IDC_PRINTER_LIST);
        const std::string line = address + "\t" + std::string(700, 'n');
        const LRESULT index = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        ASSERT_GE(index, 0);
        SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(index), 0);
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        mark = Calls().size();
        EXPECT_EQ(Finish(ui, sheet), kEnded);
    });
    EXPECT_EQ(status, kVekSuccess);
    EXPECT_EQ(InitVersions(address, mark), std::set<int>{0});
    EXPECT_EQ(StringValue(m_device, JOMVEK_OPT_NETWORK_ADDRESS), address);
}

// A search that finds no printer of the model: 4103 with the display name,
// back to page 1.
TEST_F(VekWizard, NothingFoundGoesBackToTheFirstPage)
{
    std::string text;
    const int32_t status = RunWizard(
        [&](DWORD ui, HWND sheet) {
            ASSERT_EQ(Search(ui, sheet), kWarned);
            ASSERT_TRUE(AnswerBox(ui, kWarning, &text));
            EXPECT_EQ(WaitForOne({[&] { return PageShown(sheet) == kMethodPage && !DialogOpen(ui, kWarning); }},
                                 kStepMs),
                      0);
            CancelWizard(sheet);
        },
        kVekSelectByPort, kNoSuchModel);
    EXPECT_EQ(text, "Unable to find Varnel 2600 printer from the network.");
    EXPECT_EQ(status, kVekCancelled);
}

// Cancel in the search's progress dialog: back to page 1 (status 4); a later
// read that succeeds answers 0.
TEST_F(VekWizard, CancelledSearchThenAReadAnswersSuccess)
{
    const int32_t status = RunWizard([&](DWORD ui, HWND sheet) {
        Press(sheet, PSBTN_NEXT);
        HWND progress = WaitForDialog(ui, kSearching);
        ASSERT_NE(progress, nullptr);
        Click(progress, IDCANCEL);
        ASSERT_EQ(WaitForOne({[&] { return !DialogOpen(ui, kSearching) && PageShown(sheet) == kMethodPage; }},
                             kStepMs),
                  0);
        HWND page = ToAddressPage(sheet);
        ASSERT_NE(page, nullptr);
        Retype(page, IDC_ADDRESS, Printer(1).ipv4.c_str());
        EXPECT_EQ(Finish(ui, sheet), kEnded);
    });
    EXPECT_EQ(status, kVekSuccess);
    EXPECT_EQ(StringValue(m_device, JOMVEK_OPT_NETWORK_ADDRESS), Printer(1).ipv4);
}

// A search cancelled while its first pass runs goes on with that pass after
// the user has started another search, to a typed IPv4 address: the list of
// the second search holds only what the second search found, with its
// version.  (The typed address names the SNMPv3-only printer: Debian's snmpd
// cannot answer a request sent to the subnet's broadcast address, as it
// would answer from that address.)
TEST_F(VekWizard, LinesBelongToTheSearchThatFoundThem)
{
    const std::string typed = Printer(2).ipv4;
    std::vector<CListLine> lines;
    size_t mark = 0;
    const int32_t status = RunWizard([&](DWORD ui, HWND sheet) {
        Press(sheet, PSBTN_NEXT);
        HWND progress = WaitForDialog(ui, kSearching);
        ASSERT_NE(progress, nullptr);
        Click(progress, IDCANCEL);
        ASSERT_EQ(WaitForOne({[&] { return !DialogOpen(ui, kSearching) && PageShown(sheet) == kMethodPage; }},
                             kStepMs),
                  0);
        HWND details = OpenDetails(ui, sheet);
        ASSERT_NE(details, nullptr);
        Click(details, IDC_SPECIFY_BROADCAST);
        std::istringstream octets(typed);
        std::string octet;
        for (int id = IDC_OCTET1; std::getline(octets, octet, '.'); ++id)
            Retype(details, id, octet.c_str());
        Click(details, IDOK);
        ASSERT_EQ(WaitForOne({[&] { return !IsWindow(details); }}, kStepMs), 0);
        mark = Calls().size();
        ASSERT_EQ(Search(ui, sheet), kShown);
        // The first search's pass ends within its 1 s window and the probes.
        Sleep(1500);
        HWND page = CurrentPage(sheet);
        lines = PrinterLines(page);
        EXPECT_EQ(Finish(ui, sheet), kEnded);
    });
    ASSERT_EQ(lines.size(), 1u) << Describe(lines);
    EXPECT_EQ(lines[0].text, typed + "\t" + CWizardNet::SysName(2));
    EXPECT_EQ(lines[0].version, 2);
    // The second search asked the typed address over IPv4 only.
    for (const CTiqCall &call : Calls(mark)) {
        if (call.call == "find" && call.address != "ff02::1") {
            EXPECT_EQ(call.address + " " + std::to_string(call.transport), typed + " 1");
        }
    }
    EXPECT_EQ(status, kVekSuccess);
    EXPECT_EQ(IntValue(JOMVEK_OPT_SNMP_VERSION), 2);
}

// A search whose dialog timed out goes on with all its passes (a time-out
// does not stop it) while the user searches again, over IPX, which finds
// nothing: the printer list of page 2 stays empty.
TEST_F(VekWizard, LinesOfATimedOutSearchStayOutOfTheList)
{
    SetEnvironment("LUR_WIZTIQ_IPX", "1");
    EXPECT_EQ(vek.SetInt(m_device, JOMVEK_ATTR_UI_TIMEOUT, 1), 0);
    std::string first;
    std::vector<CListLine> lines;
    const int32_t status = RunWizard([&](DWORD ui, HWND sheet) {
        ASSERT_EQ(Search(ui, sheet), kWarned);
        ASSERT_TRUE(AnswerBox(ui, kWarning, &first));
        ASSERT_EQ(WaitForOne({[&] { return PageShown(sheet) == kMethodPage && !DialogOpen(ui, kWarning); }}, kStepMs),
                  0);
        HWND details = OpenDetails(ui, sheet);
        ASSERT_NE(details, nullptr);
        Click(details, IDC_IPX);
        Click(details, IDOK);
        ASSERT_EQ(WaitForOne({[&] { return !IsWindow(details); }}, kStepMs), 0);
        std::string second;
        ASSERT_EQ(Search(ui, sheet), kWarned);
        ASSERT_TRUE(AnswerBox(ui, kWarning, &second));
        ASSERT_EQ(WaitForOne({[&] { return PageShown(sheet) == kMethodPage && !DialogOpen(ui, kWarning); }}, kStepMs),
                  0);
        // The timed-out search has listed over IPv6 and IPv4 once it asks
        // for its last pass.
        EXPECT_EQ(WaitForOne({[&] {
                                 for (const CTiqCall &call : Calls())
                                     if (call.call == "find" && call.transport == kTIQTransportIPv4 && call.version == 2)
                                         return true;
                                 return false;
                             }},
                             kSearchMs),
                  0);
        Sleep(500);
        HWND printers = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_INDEXTOHWND, 1, 0));
        ASSERT_NE(printers, nullptr);
        lines = PrinterLines(printers);
        CancelWizard(sheet);
    });
    EXPECT_EQ(first, "Unable to find Varnel 2600 printer from the network.");
    EXPECT_TRUE(lines.empty()) << Describe(lines);
    EXPECT_EQ(status, kVekCancelled);
}

// ---- typed address ---------------------------------------------------------

enum ETypedOutcome { kRead, kAddressOnly, kUnreachable, kBadAddress };

struct CTypedCase {
    const char *label;
    int printer;       // whose address is typed (0: `text`)
    bool ipv6;         // its IPv6 address rather than its IPv4 one
    const char *text;  // typed when printer is 0
    bool getInfoNow;   // "Get Information from Printer Now" left checked
    ETypedOutcome outcome;
    int readPrinter;  // kRead through a host name: the printer it names
};

void PrintTo(const CTypedCase &row, std::ostream *os) { *os << row.label; }

class VekWizardTyped : public VekWizard, public ::testing::WithParamInterface<CTypedCase> {};

TEST_P(VekWizardTyped, FinishOnTheAddressPage)
{
    const CTypedCase &row = GetParam();
    const std::string typed =
        row.printer == 0 ? row.text : row.ipv6 ? Printer(row.printer).ipv6 : Printer(row.printer).ipv4;
    if (row.outcome == kAddressOnly) {
        // A printer current before, which an address-only answer leaves
        // current.
        EXPECT_EQ(vek.SetText(m_device, JOMVEK_ATTR_TRY_ADDRESS, Printer(1).ipv4.c_str()), 0);
        EXPECT_EQ(vek.SetShort(m_device, JOMVEK_ATTR_MODE, kVekSelectByTryAddress), 0);
        ASSERT_EQ(vek.SelectDevice(m_device, nullptr, nullptr, "Varnel 2600", kSupportedModel), kVekSuccess);
    }
    std::string text;
    const int32_t status = RunWizard([&](DWORD ui, HWND sheet) {
        HWND page = ToAddressPage(sheet);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(Checked(page, IDC_GET_INFO_NOW));
        if (!row.getInfoNow) {
            Click(page, IDC_GET_INFO_NOW);
            EXPECT_FALSE(Checked(page, IDC_GET_INFO_NOW));
        }
        Retype(page, IDC_ADDRESS, typed.c_str());
        const EOutcome outcome = Finish(ui, sheet);
        if (row.outcome == kRead || row.outcome == kAddressOnly) {
            EXPECT_EQ(outcome, kEnded);
            return;
        }
        ASSERT_EQ(outcome, kWarned);
        AnswerWarningOnPage(ui, sheet, kAddressPage, &text);
        CancelWizard(sheet);
    });
    switch (row.outcome) {
    case kRead:
        EXPECT_EQ(status, kVekSuccess);
        EXPECT_EQ(StringValue(m_device, JOMVEK_OPT_NETWORK_ADDRESS),
                  row.readPrinter != 0 ? Printer(row.readPrinter).ipv4 : typed);
        EXPECT_EQ(StringValue(m_device, JOMVEK_OPT_HOST_NAME),
                  CWizardNet::SysName(row.readPrinter != 0 ? row.readPrinter : row.printer));
        break;
    case kAddressOnly:
        EXPECT_EQ(status, kVekAddressOnly);
        EXPECT_EQ(StringValue(m_device, JOMVEK_OPT_NETWORK_ADDRESS), typed);
        EXPECT_EQ(StringValue(m_device, JOMVEK_OPT_HOST_NAME), CWizardNet::SysName(1)) << "the printer changed";
        break;
    case kUnreachable:
        EXPECT_EQ(status, kVekCancelled);
        EXPECT_TRUE(StartsWith(text, "Unable to get printer information from the specified printer address."))
            << text;
        break;
    case kBadAddress:
        EXPECT_EQ(status, kVekCancelled);
        EXPECT_EQ(text, "Incorrect address specified.");
        break;
    }
}

const CTypedCase kTypedCases[] = {
    {"numeric_ipv4", 1, false, nullptr, true, kRead, 0},
    {"numeric_ipv6", 1, true, nullptr, true, kRead, 0},
    // The resolver's table names the SNMPv3-only printer.
    {"host_name", 0, false, "lur-wiz-printer", true, kRead, 2},
    // No host of the test network has this address.
    {"unreachable", 0, false, "192.0.2.99", true, kUnreachable, 0},
    {"empty", 0, false, "", true, kBadAddress, 0},
    {"address_only", 0, false, "192.0.2.77", false, kAddressOnly, 0},
};

INSTANTIATE_TEST_SUITE_P(Typed, VekWizardTyped, ::testing::ValuesIn(kTypedCases),
                         [](const ::testing::TestParamInfo<CTypedCase> &row) { return row.param.label; });

// ---- IPX -------------------------------------------------------------------

// With IPX present: its choices in mode 1 only (mode 2 finds an address for
// a web browser, which IPX cannot give).
class VekWizardIpxChoice : public VekWizard, public ::testing::WithParamInterface<int16_t> {};

TEST_P(VekWizardIpxChoice, IpxChoicesByMode)
{
    const bool offered = GetParam() == kVekSelectByPort;
    SetEnvironment("LUR_WIZTIQ_IPX", "1");
    const int32_t status = RunWizard(
        [&](DWORD ui, HWND sheet) {
            HWND details = OpenDetails(ui, sheet);
            ASSERT_NE(details, nullptr);
            EXPECT_EQ(Enabled(details, IDC_IPX), offered);
            EXPECT_TRUE(Checked(details, IDC_TCPIP));
            Click(details, IDCANCEL);
            ASSERT_EQ(WaitForOne({[&] { return !IsWindow(details); }}, kStepMs), 0);
            HWND page = ToAddressPage(sheet);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(Enabled(page, IDC_IPX), offered);
            EXPECT_TRUE(Checked(page, IDC_TCPIP));
            CancelWizard(sheet);
        },
        GetParam());
    EXPECT_EQ(status, kVekCancelled);
}

INSTANTIATE_TEST_SUITE_P(Modes, VekWizardIpxChoice, ::testing::Values(kVekSelectByPort, kVekSelectForBrowser),
                         [](const ::testing::TestParamInfo<int16_t> &row) {
                             return row.param == kVekSelectByPort ? std::string("by_port") : std::string("for_browser");
                         });

// An IPX network of 7 digits is no address: 4104.
TEST_F(VekWizard, IpxNetworkOfSevenDigitsIsRefused)
{
    SetEnvironment("LUR_WIZTIQ_IPX", "1");
    std::string text;
    const int32_t status = RunWizard([&](DWORD ui, HWND sheet) {
        HWND page = ToAddressPage(sheet);
        ASSERT_NE(page, nullptr);
        Click(page, IDC_IPX);
        EXPECT_TRUE(Checked(page, IDC_IPX));
        EXPECT_FALSE(Enabled(page, IDC_ADDRESS));
        Retype(page, IDC_IPX_NETWORK, "1234567");
        Retype(page, IDC_IPX_NODE, "00000000C0DE");
        ASSERT_EQ(Finish(ui, sheet), kWarned);
        AnswerWarningOnPage(ui, sheet, kAddressPage, &text);
        CancelWizard(sheet);
    });
    EXPECT_EQ(text, "Incorrect address specified.");
    EXPECT_EQ(status, kVekCancelled);
}

// IPX chosen in the details: the search asks the IPX broadcast address with
// the two IPX passes only; no IPX network answers, so nothing is found.
TEST_F(VekWizard, IpxSearchRunsTheIpxPasses)
{
    SetEnvironment("LUR_WIZTIQ_IPX", "1");
    std::string text;
    const int32_t status = RunWizard([&](DWORD ui, HWND sheet) {
        HWND details = OpenDetails(ui, sheet);
        ASSERT_NE(details, nullptr);
        Click(details, IDC_IPX);
        EXPECT_FALSE(Enabled(details, IDC_SPECIFY_BROADCAST));
        EXPECT_FALSE(Enabled(details, IDC_OCTET1));
        Click(details, IDOK);
        ASSERT_EQ(WaitForOne({[&] { return !IsWindow(details); }}, kStepMs), 0);
        ASSERT_EQ(Search(ui, sheet), kWarned);
        ASSERT_TRUE(AnswerBox(ui, kWarning, &text));
        EXPECT_EQ(WaitForOne({[&] { return PageShown(sheet) == kMethodPage && !DialogOpen(ui, kWarning); }}, kStepMs),
                  0);
        CancelWizard(sheet);
    });
    EXPECT_EQ(text, "Unable to find Varnel 2600 printer from the network.");
    EXPECT_EQ(status, kVekCancelled);
    std::vector<std::string> finds;
    for (const CTiqCall &call : Calls())
        if (call.call == "find")
            finds.push_back(call.address + " " + std::to_string(call.transport) + " " + std::to_string(call.version));
    EXPECT_EQ(finds, (std::vector<std::string>{"00000000:FFFFFFFFFFFF 2 0", "00000000:FFFFFFFFFFFF 2 2"}));
}

// ---- community -------------------------------------------------------------

// Without a community of the driver, page 1 shows no community field and
// Next goes on.
TEST_F(VekWizard, NoCommunityFieldWithoutADriverCommunity)
{
    const int32_t status = RunWizard([&](DWORD, HWND sheet) {
        HWND page = CurrentPage(sheet);
        for (int id : {IDC_COMMUNITY, IDC_COMMUNITY_LABEL, IDC_COMMUNITY_HINT})
            EXPECT_FALSE(Visible(page, id)) << id;
        ASSERT_NE(ToAddressPage(sheet), nullptr);
        CancelWizard(sheet);
    });
    EXPECT_EQ(status, kVekCancelled);
}

struct CCommunityCase {
    const char *label;
    const wchar_t *typed;   // typed over the driver's community
    bool refused;           // 4106, and page 1 stays
    const char *inUse;      // the community in use afterwards
};

void PrintTo(const CCommunityCase &row, std::ostream *os) { *os << row.label; }

class VekWizardCommunity : public VekWizard, public ::testing::WithParamInterface<CCommunityCase> {};

TEST_P(VekWizardCommunity, NextChecksTheCommunity)
{
    const CCommunityCase &row = GetParam();
    ASSERT_EQ(vek.SetText(m_device, JOMVEK_ATTR_COMMUNITY, "drvcomm"), 0);
    std::string text;
    const int32_t status = RunWizard([&](DWORD ui, HWND sheet) {
        HWND page = CurrentPage(sheet);
        ASSERT_TRUE(Visible(page, IDC_COMMUNITY));
        HWND edit = GetDlgItem(page, IDC_COMMUNITY);
        EXPECT_EQ(WindowText(edit), "drvcomm");
        EXPECT_EQ(SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0), '*');
        Retype(page, IDC_COMMUNITY, "");
        for (const wchar_t *c = row.typed; *c; ++c)
            SendMessageW(edit, WM_CHAR, static_cast<WPARAM>(*c), 1);
        Click(page, IDC_SPECIFY_ADDRESS);
        Press(sheet, PSBTN_NEXT);
        if (!row.refused) {
            EXPECT_EQ(WaitForOne({[&] { return PageShown(sheet) == kAddressPage; }}, kStepMs), 0);
            CancelWizard(sheet);
            return;
        }
        AnswerWarningOnPage(ui, sheet, kMethodPage, &text);
        // The driver's text is back, masked.
        EXPECT_EQ(WindowText(edit), "drvcomm");
        EXPECT_EQ(SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0), '*');
        CancelWizard(sheet);
    });
    EXPECT_EQ(status, kVekCancelled);
    if (row.refused) {
        EXPECT_EQ(text, "Invalid value in Community name. Specify within a range of 0 to 32 alphanumeric characters.");
    }
    EXPECT_EQ(StringValue(m_device, JOMVEK_OPT_COMMUNITY), row.inUse);
}

const CCommunityCase kCommunityCases[] = {
    {"valid_text_is_used", L"wiz comm~1", false, "wiz comm~1"},
    {"letter_outside_the_ranges", L"ab\u00e9", true, "drvcomm"},
    // Full-width katakana: only the half-width forms are allowed.
    {"full_width_katakana", L"\u30a2", true, "drvcomm"},
};

INSTANTIATE_TEST_SUITE_P(Texts, VekWizardCommunity, ::testing::ValuesIn(kCommunityCases),
                         [](const ::testing::TestParamInfo<CCommunityCase> &row) { return row.param.label; });

// ---- cancel ----------------------------------------------------------------

class VekWizardCancel : public VekWizard, public ::testing::WithParamInterface<EWizardPage> {};

TEST_P(VekWizardCancel, CancelAnswersCancelled)
{
    const int32_t status = RunWizard([&](DWORD ui, HWND sheet) {
        if (GetParam() == kPrinterPage) {
            ASSERT_EQ(Search(ui, sheet), kShown);
        }
        if (GetParam() == kAddressPage) {
            ASSERT_NE(ToAddressPage(sheet), nullptr);
        }
        ASSERT_EQ(PageShown(sheet), GetParam());
        CancelWizard(sheet);
    });
    EXPECT_EQ(status, kVekCancelled);
}

INSTANTIATE_TEST_SUITE_P(Pages, VekWizardCancel, ::testing::Values(kMethodPage, kPrinterPage, kAddressPage),
                         [](const ::testing::TestParamInfo<EWizardPage> &row) {
                             return row.param == kMethodPage    ? std::string("method")
                                    : row.param == kPrinterPage ? std::string("printers")
                                                                : std::string("address");
                         });

// ---- language --------------------------------------------------------------

// In German the pages and the warnings come from the German templates.
TEST_F(VekWizard, GermanPagesAndWarnings)
{
    ASSERT_EQ(vek.SetShort(m_device, JOMVEK_ATTR_LANG_ID, 1031), 0);
    std::wstring title;
    std::string text;
    const int32_t status = RunWizard([&](DWORD ui, HWND sheet) {
        wchar_t buffer[128] = L"";
        GetWindowTextW(GetDlgItem(CurrentPage(sheet), IDC_TITLE), buffer, 128);
        title = buffer;
        ASSERT_NE(ToAddressPage(sheet), nullptr);
        ASSERT_EQ(Finish(ui, sheet, "Warnung"), kWarned);
        ASSERT_TRUE(AnswerBox(ui, "Warnung", &text));
        EXPECT_EQ(WaitForOne({[&] { return !DialogOpen(ui, "Warnung"); }}, kStepMs), 0);
        CancelWizard(sheet);
    });
    EXPECT_EQ(title, L"Suchmethode f\u00fcr den Drucker");
    EXPECT_TRUE(StartsWith(text, "Die angegebene Adresse ist ung")) << text;
    EXPECT_EQ(status, kVekCancelled);
}

// ---- IPv6-only computer ----------------------------------------------------

class VekWizardIpv6Only : public VekWizard {
protected:
    CWizardNet::EClient Client() const override { return CWizardNet::kIpv6Only; }
};

// Without IPv4 the details dialog offers TCP/IP without a broadcast address
// of its own, and the search runs the IPv6 passes to ff02::1 only.
TEST_F(VekWizardIpv6Only, DetailsAndSearchOverIpv6Only)
{
    std::vector<CListLine> lines;
    const int32_t status = RunWizard([&](DWORD ui, HWND sheet) {
        HWND details = OpenDetails(ui, sheet);
        ASSERT_NE(details, nullptr);
        EXPECT_TRUE(Checked(details, IDC_TCPIP));
        EXPECT_TRUE(Enabled(details, IDC_TCPIP));
        EXPECT_FALSE(Checked(details, IDC_SPECIFY_BROADCAST));
        EXPECT_FALSE(Enabled(details, IDC_SPECIFY_BROADCAST));
        for (int id = IDC_OCTET1; id <= IDC_OCTET4; ++id)
            EXPECT_FALSE(Enabled(details, id)) << id;
        Click(details, IDOK);
        ASSERT_EQ(WaitForOne({[&] { return !IsWindow(details); }}, kStepMs), 0);
        ASSERT_EQ(Search(ui, sheet), kShown);
        lines = PrinterLines(CurrentPage(sheet));
        CancelWizard(sheet);
    });
    EXPECT_EQ(status, kVekCancelled);
    ASSERT_EQ(lines.size(), 2u) << Describe(lines);
    EXPECT_NE(LineOf(lines, Printer(1).linkLocal), nullptr) << Describe(lines);
    EXPECT_NE(LineOf(lines, Printer(2).linkLocal), nullptr) << Describe(lines);
    std::vector<std::string> finds;
    for (const CTiqCall &call : Calls())
        if (call.call == "find")
            finds.push_back(call.address + " " + std::to_string(call.transport) + " " + std::to_string(call.version));
    EXPECT_EQ(finds, (std::vector<std::string>{"ff02::1 5 0", "ff02::1 5 2"}));
}

}  // namespace
