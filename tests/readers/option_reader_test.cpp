// The option readers' refresh: the requests they make, the readers that run
// only for some devices, the ROM version, tables with missing or surplus
// rows, and every failure path with its log line.
#include <string>
#include <vector>
#include "ReaderTestUtil.h"

namespace reader_test {
namespace {

// Exercises the option reader's refresh. Init tests the model with one request, refresh_options
// then runs the readers one after another, and get_option hands out what they stored, by keyword
// and index. The device table is read second and decides whether the fax, mailbox and booklet
// readers ask anything; a failing step ends the refresh and leaves the earlier readers' values in
// place. Tests change the simulated printer or add a fault, refresh, and compare the values, the
// recorded requests and the log. The OIDs below serve both to change the printer and to find
// requests.
const char kSysName[] = "1.3.6.1.2.1.1.5";
const char kDeviceIndex[] = "1.3.6.1.2.1.25.3.2.1.1";
// A table entry without a column; tests append ".column.row" to it, so kDeviceIndex is its column
// 1.
const char kDeviceEntry[] = "1.3.6.1.2.1.25.3.2.1";
const char kInputType[] = "1.3.6.1.2.1.43.8.2.1.2";
const char kInputEntry[] = "1.3.6.1.2.1.43.8.2.1";
const char kOutputType[] = "1.3.6.1.2.1.43.9.2.1.2";
// Has no ".0", like kSysName: request_number compares leading characters, so this still finds the
// request for "1.3.6.1.2.1.25.2.2.0".
const char kMemorySize[] = "1.3.6.1.2.1.25.2.2";
const char kMediaPathType[] = "1.3.6.1.2.1.43.13.4.1.9";
const char kNetWare[] = "1.3.6.1.4.1.253.8.64.4.2.1.7.10.19159104";
const char kFax[] = "1.3.6.1.4.1.253.8.64.4.2.1.5.10.13124141";
const char kDetail[] = "1.3.6.1.4.1.253.8.53.13.2.1.6.1.1.1";
const char kMailboxBin[] = "1.3.6.1.4.1.253.8.53.13.2.1.6.105.1.1";
const char kBooklet[] = "1.3.6.1.4.1.253.8.53.13.2.1.8.124.6.1";
// Column 3 of device row 10, the text from which the ROM version is parsed.
const char kRomText[] = "1.3.6.1.2.1.25.3.2.1.3.10";

// Removes device row index from the device table.
void remove_device(lur_test::FakeAgent &agent, int index)
{
    // The row must go from every column. If one column kept it, the columns of the walk would fall
    // out of step, which is a different case with its own test.
    for (int column = 1; column <= 6; ++column)
        agent.remove(std::string(kDeviceEntry) + "." + std::to_string(column) + "." + std::to_string(index));
}

class OptionReader : public ReaderTest {
protected:
    LONG init(ILurNetworkAddress::EProtocol protocol = ILurNetworkAddress::kIPv4,
              const char *address = kPrinterAddress)
    {
        // RequestsOfARefresh expects this timeout of 1500 and the 2 retries in each recorded
        // request.
        return m_reader.Init(protocol, address, m_settings, 1500, 2, 0);
    }
    std::string text(const char *keyword, int index = 0)
    {
        const char *value = nullptr;
        EXPECT_EQ(m_reader.get_option(keyword, &value, index), kLurOk) << keyword;
        // A null pointer becomes a visible "<null>", since a std::string must not be built from
        // null.
        return value != nullptr ? value : "<null>";
    }
    LONG integer(const char *keyword, int index = 0)
    {
        // An unlikely preset, so that a value get_option did not write shows up in the comparison.
        LONG value = -12345;
        EXPECT_EQ(m_reader.get_option(keyword, &value, index), kLurOk) << keyword;
        return value;
    }
    bool flag(const char *keyword, int index = 0)
    {
        bool value = false;
        EXPECT_EQ(m_reader.get_option(keyword, &value, index), kLurOk) << keyword;
        return value;
    }
    // The number of the request whose first OID begins with oid, in a clean
    // refresh of the unchanged printer.
    int request_number(const std::string &oid)
    {
        // A reader of its own, so that m_reader is left untouched. Its requests stay in the
        // network's list, and callers have to count them.
        CTestReader probe;
        EXPECT_EQ(probe.Init(ILurNetworkAddress::kIPv4, kPrinterAddress, m_settings, 1500, 2, 0), kLurOk);
        // Taken after Init, so the numbers start at 0 with the first request of the refresh: the
        // system name is 0, the device table 1.
        size_t first = lur_test::fake_snmp_network().requests().size();
        EXPECT_EQ(probe.refresh_options(), kLurOk);
        const std::vector<lur_test::FakeRequest> &all = lur_test::fake_snmp_network().requests();
        for (size_t i = first; i < all.size(); ++i) {
            if (!all[i].oids.empty() && all[i].oids[0].compare(0, oid.size(), oid) == 0)
                return static_cast<int>(i - first);
        }
        // Marks the test as failed but lets it run on with -1.
        ADD_FAILURE() << "no request for " << oid;
        return -1;
    }

    CTestReader m_reader;
};

// Each reader's request: its kind, the OIDs it sends and the connection.
TEST_F(OptionReader, RequestsOfARefresh)
{
    ASSERT_EQ(init(), kLurOk);
    // The requests made by Init; the refresh's own are indexed from here.
    size_t modelTest = lur_test::fake_snmp_network().requests().size();
    ASSERT_EQ(m_reader.refresh_options(), kLurOk);
    const std::vector<lur_test::FakeRequest> &all = lur_test::fake_snmp_network().requests();
    ASSERT_EQ(all.size(), modelTest + 11);

    struct Expected {
        lur_test::FakeRequest::Kind kind;
        std::vector<std::string> oids;
    };
    using K = lur_test::FakeRequest;
    // The stem of five objects; number 3 is not among those asked for.
    const std::string d = "1.3.6.1.4.1.253.8.53.13.2.1.6.1.1.";
    const std::string fax = "1.3.6.1.4.1.253.8.64.4.2.1.5.10.1312414";
    // The order is that of the readers. It matters beyond this test, because a failure keeps the
    // values of the readers before it and skips those after it.
    const Expected expected[] = {
        {K::kGet, {"1.3.6.1.2.1.1.5.0"}},
        {K::kWalk, {kDeviceIndex, "1.3.6.1.2.1.25.3.2.1.3", "1.3.6.1.2.1.25.3.2.1.5"}},
        {K::kWalk,
         {"1.3.6.1.2.1.43.8.2.1.2", "1.3.6.1.2.1.43.8.2.1.3", "1.3.6.1.2.1.43.8.2.1.6", "1.3.6.1.2.1.43.8.2.1.7",
          "1.3.6.1.2.1.43.8.2.1.8", "1.3.6.1.2.1.43.8.2.1.9", "1.3.6.1.2.1.43.8.2.1.10",
          "1.3.6.1.2.1.43.8.2.1.13", "1.3.6.1.2.1.43.8.2.1.18", "1.3.6.1.2.1.43.8.2.1.21"}},
        {K::kWalk, {"1.3.6.1.2.1.43.9.2.1.2", "1.3.6.1.2.1.43.9.2.1.7", "1.3.6.1.2.1.43.9.2.1.24"}},
        {K::kGet, {"1.3.6.1.2.1.25.2.2.0"}},
        {K::kWalk, {kMediaPathType}},
        {K::kGet, {kNetWare}},
        {K::kGet, {fax + "1", fax + "2", fax + "3"}},
        {K::kGet, {d + "1", d + "2", d + "4", d + "5", d + "6"}},
        {K::kGet, {kMailboxBin}},
        {K::kGet, {kBooklet}},
    };
    for (size_t i = 0; i < 11; ++i) {
        const lur_test::FakeRequest &r = all[modelTest + i];
        SCOPED_TRACE("request " + std::to_string(i));
        EXPECT_EQ(r.kind, expected[i].kind);
        EXPECT_EQ(r.oids, expected[i].oids);
        // A walk starts at the first of its columns.
        if (r.kind == K::kWalk) {
            EXPECT_EQ(r.root, expected[i].oids[0]);
        }
        EXPECT_EQ(r.address, kPrinterAddress);
        EXPECT_EQ(r.protocol, ILurNetworkAddress::kIPv4);
        EXPECT_EQ(r.port, 161);
        EXPECT_EQ(r.timeout, 1500);
        EXPECT_EQ(r.retries, 2);
        EXPECT_EQ(r.maxMessageSize, 0u);
        // Nothing was set on the settings object, so the version stays -1 and no community is
        // sent.
        EXPECT_EQ(r.version, -1);
        EXPECT_FALSE(r.communitySet);
        EXPECT_TRUE(r.destroyed);
        EXPECT_EQ(r.result, kLurOk);
    }
}

// Changes the settings between Init and the refresh to tell the values copied at Init from those
// read later.
TEST_F(OptionReader, SettingsAndCommunityReachEveryRequest)
{
    TIQUsmParam usm = {};
    strcpy(usm.userName, "operator7");
    usm.securityLevel = 2;
    usm.authProtocol = 2;
    usm.privProtocol = 1;
    strcpy(usm.authPassPhrase, "auth-pass-phrase-1");
    strcpy(usm.privPassPhrase, "priv-pass-phrase-1");
    strcpy(usm.contextName, "ctx");
    m_settings->set(2, &usm);
    m_reader.SetCommunityStr("private");
    ASSERT_EQ(init(), kLurOk);

    // The texts are lent from the settings object: a later change reaches
    // the next requests; the numbers were copied at Init.
    strcpy(usm.userName, "operator8");
    usm.securityLevel = 1;
    m_settings->set(2, &usm);
    ASSERT_EQ(m_reader.refresh_options(), kLurOk);
    // The model test ran before the change, so it still carries the old user name.
    const lur_test::FakeRequest &model = lur_test::fake_snmp_network().requests().front();
    EXPECT_EQ(model.userName, "operator7");
    const lur_test::FakeRequest &last = lur_test::fake_snmp_network().requests().back();
    EXPECT_EQ(last.version, 2);
    EXPECT_EQ(last.userName, "operator8");
    // Level 2 from before Init, although the settings object now says 1; the user name checked
    // above did change.
    EXPECT_EQ(last.securityLevel, 2);
    EXPECT_EQ(last.authProtocol, 2);
    EXPECT_EQ(last.privProtocol, 1);
    EXPECT_EQ(last.authPassPhrase, "auth-pass-phrase-1");
    EXPECT_EQ(last.privPassPhrase, "priv-pass-phrase-1");
    EXPECT_EQ(last.contextName, "ctx");
    EXPECT_TRUE(last.communitySet);
    EXPECT_EQ(last.community, "private");

    // A community cut to 255 characters (an SNMPv1 request: the agent
    // does not know it and stays silent).
    m_settings->set(0, nullptr);
    // A new reader, because m_reader already holds the community "private".
    CTestReader other;
    other.SetCommunityStr(std::string(300, 'c').c_str());
    // The request is recorded although nobody answers it, so its community can still be checked.
    ASSERT_EQ(other.Init(ILurNetworkAddress::kIPv4, kPrinterAddress, m_settings, 1, 0, 0), kLurTimeout);
    EXPECT_EQ(lur_test::fake_snmp_network().requests().back().community, std::string(255, 'c'));
}

TEST_F(OptionReader, PortsOfTheProtocols)
{
    struct Case {
        ILurNetworkAddress::EProtocol protocol;
        const char *address;
        uint16_t port;
    };
    const Case cases[] = {
        {ILurNetworkAddress::kIPv4, "192.0.2.20", 161},
        {ILurNetworkAddress::kIPv6, "fe80::20", 161},
        {ILurNetworkAddress::kIPX, "0000000a:00004c123456", 36879},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        lur_test::FakeAgent &agent = lur_test::fake_snmp_network().add_printer("varnel2600", c.address, c.protocol);
        (void)agent;
        CTestReader reader;
        ASSERT_EQ(reader.Init(c.protocol, c.address, m_settings, 100, 0, 0), kLurOk);
        ASSERT_EQ(reader.refresh_options(), kLurOk);
        // The last request of the refresh, which shows that the port chosen at Init also reaches
        // the readers.
        const lur_test::FakeRequest &r = lur_test::fake_snmp_network().requests().back();
        EXPECT_EQ(r.port, c.port);
        EXPECT_EQ(r.protocol, c.protocol);
        EXPECT_EQ(r.address, c.address);
    }
}

TEST_F(OptionReader, InitRefusesWhatItCannotUse)
{
    // The cast makes a protocol number that Init does not accept.
    EXPECT_EQ(m_reader.Init(static_cast<ILurNetworkAddress::EProtocol>(3), kPrinterAddress, m_settings, 1, 0, 0),
              kLurBadArgument);
    EXPECT_EQ(m_reader.Init(ILurNetworkAddress::kNoProtocol, kPrinterAddress, m_settings, 1, 0, 0),
              kLurBadArgument);
    EXPECT_EQ(m_reader.Init(ILurNetworkAddress::kIPv4, nullptr, m_settings, 1, 0, 0), kLurBadArgument);
    EXPECT_EQ(m_reader.Init(ILurNetworkAddress::kIPv4, kPrinterAddress, nullptr, 1, 0, 0), kLurBadArgument);
    // Unsent request objects are recorded too, so an empty list means that not even one was
    // created.
    EXPECT_TRUE(lur_test::fake_snmp_network().requests().empty());
}

// Readers that run only when their device row was read.
TEST_F(OptionReader, DeviceDependentReadersAskNothingWithoutTheirDevice)
{
    struct Case {
        int device;
        const char *oid;
        const char *keyword;
        const char *flagKeyword;
    };
    // Each line ties a device row to the request that depends on it, and to a number and a flag
    // that stay empty without it.
    const Case cases[] = {
        {104, kFax, "FAXMaxSpeedDial", "FAXISDNG4Kit"},
        {105, kMailboxBin, "MonopolyMailboxBin", "OutTrayMailBox"},
        {124, kBooklet, "FinisherBookletImpression", "FinisherBooklet"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.device);
        fresh();
        remove_device(printer(), c.device);
        CTestReader reader;
        ASSERT_EQ(reader.Init(ILurNetworkAddress::kIPv4, kPrinterAddress, m_settings, 1, 0, 0), kLurOk);
        ASSERT_EQ(reader.refresh_options(), kLurOk);
        EXPECT_EQ(request_for(c.oid), nullptr);
        // The presets are the opposite of the expected values, so 0 and false must have been
        // written by get_option.
        LONG number = -1;
        bool on = true;
        EXPECT_EQ(reader.get_option(c.keyword, &number, 0), kLurOk);
        EXPECT_EQ(reader.get_option(c.flagKeyword, &on, 0), kLurOk);
        EXPECT_EQ(number, 0);
        EXPECT_FALSE(on);
    }
}

TEST_F(OptionReader, MailboxFlagNeedsARunningMailbox)
{
    // Column 5 is hrDeviceStatus, where 2 means running and 3 warning.
    printer().set_integer("1.3.6.1.2.1.25.3.2.1.5.105", 3);
    ASSERT_EQ(init(), kLurOk);
    ASSERT_EQ(m_reader.refresh_options(), kLurOk);
    EXPECT_FALSE(flag("OutTrayMailBox"));
    // The mailbox bin is read whatever the device's status.
    EXPECT_EQ(integer("MonopolyMailboxBin"), profile_values().number(kMailboxBin));
}

TEST_F(OptionReader, RomVersionForms)
{
    struct Case {
        const char *text;   // null: no device row 10
        LONG status;
        LONG major, minor, revision;
    };
    // The version needs a "v" and three numbers. A missing row 10 is no error and gives zeros,
    // whereas a row with an empty text fails the refresh.
    const Case cases[] = {
        {"Printer Controller v1.2.3 - Processor", kLurOk, 1, 2, 3},
        {"Printer Controller v10.0.25 - Processor X", kLurOk, 10, 0, 25},
        {"Printer Controller 1.2.3 - Processor", kLurFailed, 0, 0, 0},
        {"Printer Controller v1.2 - Processor", kLurFailed, 0, 0, 0},
        {"", kLurFailed, 0, 0, 0},
        {nullptr, kLurOk, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "no row 10");
        fresh();
        if (c.text != nullptr)
            printer().set_text(kRomText, c.text);
        else
            remove_device(printer(), 10);
        CTestReader reader;
        ASSERT_EQ(reader.Init(ILurNetworkAddress::kIPv4, kPrinterAddress, m_settings, 1, 0, 0), kLurOk);
        EXPECT_EQ(reader.refresh_options(), c.status);
        LONG major = -1, minor = -1, revision = -1, trays = -1;
        const char *rom = nullptr;
        EXPECT_EQ(reader.get_option("PrinterRomVersionMajor", &major, 0), kLurOk);
        EXPECT_EQ(reader.get_option("PrinterRomVersionMinor", &minor, 0), kLurOk);
        EXPECT_EQ(reader.get_option("PrinterRomVersionRevision", &revision, 0), kLurOk);
        EXPECT_EQ(reader.get_option("PrinterRomVersion", &rom, 0), kLurOk);
        EXPECT_EQ(major, c.major);
        EXPECT_EQ(minor, c.minor);
        EXPECT_EQ(revision, c.revision);
        // The text is kept even if no version can be parsed from it, so a caller can still see
        // what the device sent.
        EXPECT_STREQ(rom, c.text != nullptr ? c.text : "");
        EXPECT_EQ(tiq_log().count("invalid PrinterROMVersion format"), c.status == kLurFailed ? 1 : 0);
        // A bad ROM text stops the refresh after the device table: the
        // device rows are kept, the trays are not read.
        EXPECT_EQ(reader.get_option("NumberOfInputTray", &trays, 0), kLurOk);
        EXPECT_EQ(trays, c.status == kLurOk ? 6 : 0);
        bool scanner = false;
        EXPECT_EQ(reader.get_option("Scanner", &scanner, 0), kLurOk);
        EXPECT_TRUE(scanner);
    }
}

TEST_F(OptionReader, RomVersionTextIsCutToItsField)
{
    // 38 characters and 80 times 'x' make 118. The cut at 63 keeps 25 of the 'x', and the version,
    // which ends at character 25, is not touched.
    std::string longText = "Printer Controller v3.4.5 - Processor " + std::string(80, 'x');
    printer().set_text(kRomText, longText);
    ASSERT_EQ(init(), kLurOk);
    ASSERT_EQ(m_reader.refresh_options(), kLurOk);
    EXPECT_EQ(text("PrinterRomVersion"), longText.substr(0, 63));
    EXPECT_EQ(integer("PrinterRomVersionRevision"), 5);
}

TEST_F(OptionReader, BookletImpressionForms)
{
    struct Case {
        const char *text;   // null: the object is missing
        LONG impression;
    };
    // The number is taken from behind "Max Impression = " and text after it is ignored. Unlike a
    // bad ROM text, an unknown form gives 0 and lets the refresh go on.
    const Case cases[] = {
        {"Max Impression = 15", 15},
        {"Max Impression = 120 sheets", 120},
        {"Max = 15", 0},
        {"", 0},
        {nullptr, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "missing");
        fresh();
        if (c.text != nullptr)
            printer().set_text(kBooklet, c.text);
        else
            printer().remove(kBooklet);
        CTestReader reader;
        ASSERT_EQ(reader.Init(ILurNetworkAddress::kIPv4, kPrinterAddress, m_settings, 1, 0, 0), kLurOk);
        ASSERT_EQ(reader.refresh_options(), kLurOk);
        LONG impression = -1;
        EXPECT_EQ(reader.get_option("FinisherBookletImpression", &impression, 0), kLurOk);
        EXPECT_EQ(impression, c.impression);
    }
}

// An object the printer lacks is answered noSuchName for the whole GET, and
// the request reads back -1 or an unchanged text: such values stay absent.
TEST_F(OptionReader, MissingObjectsLeaveTheirValuesEmpty)
{
    printer().remove("1.3.6.1.2.1.1.5.0");
    printer().remove(kNetWare);
    printer().remove("1.3.6.1.2.1.25.2.2.0");
    // Only the second of the three fax objects is removed, yet the fax values checked below all
    // stay empty, because one missing object spoils its whole GET. The next line does the same to
    // the five detail objects.
    printer().remove("1.3.6.1.4.1.253.8.64.4.2.1.5.10.13124142");
    printer().remove("1.3.6.1.4.1.253.8.53.13.2.1.6.1.1.6");
    printer().remove(kMailboxBin);
    ASSERT_EQ(init(), kLurOk);
    // Missing objects are no failure: the refresh still answers kLurOk.
    ASSERT_EQ(m_reader.refresh_options(), kLurOk);
    EXPECT_EQ(text("SysName"), "");
    EXPECT_EQ(text("NetWareSAPUnitName"), "");
    const char *zero[] = {"MemorySizeInKByte", "MemorySizeInMByte", "FAXMaxSpeedDial", "PaperSizeGroupSetting",
                          "PrintLimitedColorSetting", "MinPasswordLength", "UserPromptSetting",
                          "MonopolyMailboxBin"};
    // The -1 that the request reads back must not come through as an option's value.
    for (const char *keyword : zero)
        EXPECT_EQ(integer(keyword), 0) << keyword;
    EXPECT_FALSE(flag("FAXISDNG4Kit"));
    EXPECT_FALSE(flag("FAXLineSwitchKit"));
}

TEST_F(OptionReader, TableRowsThatLackAColumnAreNotUsed)
{
    // Tray 1.2 has no name: from then on the name column is a row ahead
    // (and finally in the next column), so no later row is readable.
    printer().remove("1.3.6.1.2.1.43.8.2.1.13.1.2");
    ASSERT_EQ(init(), kLurOk);
    ASSERT_EQ(m_reader.refresh_options(), kLurOk);
    // In the first row each column stands at 1.1. In the second the others stand at 1.2 but the
    // name at 1.3, so only one tray is kept.
    ASSERT_EQ(integer("NumberOfInputTray"), 1);
    EXPECT_EQ(text("InputTrayName", 0), profile_values().text("1.3.6.1.2.1.43.8.2.1.13.1.1"));
    // The manual tray (1.6) was among the unreadable rows.
    EXPECT_FALSE(flag("InTrayMSI"));
    // The other tables are unaffected.
    EXPECT_EQ(integer("NumberOfOutputTray"), 4);
}

TEST_F(OptionReader, RowsMissingFromEveryColumnAreSkippedWhole)
{
    // No tray 1.6: five trays, none of them manual.
    for (int column = 1; column <= 23; ++column)
        printer().remove(std::string(kInputEntry) + "." + std::to_string(column) + ".1.6");
    ASSERT_EQ(init(), kLurOk);
    ASSERT_EQ(m_reader.refresh_options(), kLurOk);
    // The columns stay in step when a whole row is gone, so the rows around the gap are still
    // read.
    EXPECT_EQ(integer("NumberOfInputTray"), 5);
    EXPECT_FALSE(flag("InTrayMSI"));
    // Option indexes count from 0 and tray indexes from 1, so index 4 is tray 5.
    EXPECT_EQ(integer("InputTrayIndex", 4), 5);
}

TEST_F(OptionReader, ThePrivateTrayColumnPlaysNoPart)
{
    printer().remove_subtree("1.3.6.1.4.1.297.2.9999.43.8.2.1.2");
    ASSERT_EQ(init(), kLurOk);
    ASSERT_EQ(m_reader.refresh_options(), kLurOk);
    EXPECT_EQ(integer("NumberOfInputTray"), 6);
    // 25 is the code that the conversion gives for 297000 by 210000 micrometres; see
    // MediumConversionsOfTheReader.
    EXPECT_EQ(integer("InputTrayMediaSize", 0), 25);
}

// Rows beyond the limits are walked and set flags but are not kept.
TEST_F(OptionReader, TablesKeepTheirFirstRowsOnly)
{
    // 25 input trays: copies of tray 1.1 as 1.7 to 1.25, the manual one
    // (type 5) at 1.23, and tray 1.6 no longer manual.
    printer().set_integer(std::string(kInputType) + ".1.6", 3);
    // Nineteen copies and the six trays of the profile make the 25.
    for (int tray = 7; tray <= 25; ++tray) {
        for (int column = 1; column <= 23; ++column) {
            std::string from = std::string(kInputEntry) + "." + std::to_string(column) + ".1.1";
            std::string to = std::string(kInputEntry) + "." + std::to_string(column) + ".1." + std::to_string(tray);
            lur_test::PrinterValue v = *printer().find(from);
            // The value carries its own OID, which has to agree with the key it is stored under.
            v.oid = to;
            printer().objects[to] = v;
        }
    }
    // Row 23 lies beyond the 20 kept, so InTrayMSI can only be set if the flag is taken while
    // walking and not from the kept rows.
    printer().set_integer(std::string(kInputType) + ".1.23", 5);
    // 55 device rows: 39 more with indexes 200 to 238 (the last one a mailbox
    // that is running, beyond the kept rows).
    for (int device = 200; device <= 238; ++device) {
        std::string i = "." + std::to_string(device);
        // Only columns 1, 3 and 5 are filled, because the device walk asks for no others.
        printer().set_integer(std::string(kDeviceEntry) + ".1" + i, device);
        printer().set_text(std::string(kDeviceEntry) + ".3" + i, "Extra " + std::to_string(device));
        printer().set_integer(std::string(kDeviceEntry) + ".5" + i, 2);
    }
    ASSERT_EQ(init(), kLurOk);
    ASSERT_EQ(m_reader.refresh_options(), kLurOk);
    const lur_test::FakeRequest *inputWalk = request_for(kInputType);
    ASSERT_NE(inputWalk, nullptr);
    // The walk goes through the whole table; the limit of 20 applies to what is stored.
    EXPECT_EQ(inputWalk->rows, 25);
    EXPECT_EQ(integer("NumberOfInputTray"), 20);
    EXPECT_TRUE(flag("InTrayMSI"));
    EXPECT_EQ(integer("InputTrayIndex", 19), 20);
    LONG value = 0;
    // Index 19 is the last kept tray, so 20 is the first index out of range.
    EXPECT_EQ(m_reader.get_option("InputTrayIndex", &value, 20), kLurIndexOutOfRange);

    EXPECT_EQ(request_for(kDeviceIndex)->rows, 55);
    // The profile has 55 - 39 = 16 device rows; the 34 rows from 200 to 233 fill the table up to
    // 50.
    EXPECT_TRUE(m_reader.has_device_index(233, nullptr));    // the 50th row
    EXPECT_FALSE(m_reader.has_device_index(234, nullptr));   // the 51st
}

// The second refresh must also empty values for which the printer no longer sends anything;
// otherwise the old scanner and output trays would remain.
TEST_F(OptionReader, ARefreshReplacesEverything)
{
    ASSERT_EQ(init(), kLurOk);
    ASSERT_EQ(m_reader.refresh_options(), kLurOk);
    ASSERT_TRUE(flag("Scanner"));
    remove_device(printer(), 102);
    printer().remove_subtree("1.3.6.1.2.1.43.9.2.1");
    printer().set_text("1.3.6.1.2.1.1.5.0", "RENAMED");
    // An output table without rows is no failure, just a count of 0.
    ASSERT_EQ(m_reader.refresh_options(), kLurOk);
    EXPECT_FALSE(flag("Scanner"));
    EXPECT_FALSE(flag("OffsetCatch"));
    EXPECT_EQ(integer("NumberOfOutputTray"), 0);
    EXPECT_EQ(text("SysName"), "RENAMED");
}

// Every step of every reader's request can fail: the refresh answers the
// status, writes the step's line and keeps what the earlier readers read.
TEST_F(OptionReader, FailuresStopTheRefreshWithTheirLine)
{
    using lur_test::FakeStep;
    struct Case {
        const char *oid;
        FakeStep step;
        ELurStatus status;
        const char *line;
        bool sysNameRead;    // the first reader ran before the failure
        bool traysRead;      // the input-tray reader ran before the failure
    };
    // The last two columns follow from the reader order: the system name is read first and the
    // input trays third, so a fault in the tray request itself still leaves traysRead false.
    const Case cases[] = {
        {kSysName, FakeStep::kCreate, kLurNoMemory, "lur_create_get_data()", false, false},
        {kSysName, FakeStep::kInit, kLurBadArgument, "pGetData->init() Fail", false, false},
        {kSysName, FakeStep::kAddOid, kLurNoMemory, "pGetData->add_oid_string() Fail", false, false},
        {kSysName, FakeStep::kSend, kLurTimeout, "pGetData->get_data() Fail", false, false},
        {kDeviceIndex, FakeStep::kSend, kLurReceiveFailed, "pGetData->get_data() Fail", true, false},
        {kInputType, FakeStep::kInit, kLurNoMemory, "pGetData->init() Fail", true, false},
        {kOutputType, FakeStep::kAddOid, kLurBadArgument, "pGetData->add_oid_string() Fail", true, true},
        {kMemorySize, FakeStep::kSend, kLurTimeout, "pGetData->get_data() Fail", true, true},
        {kMediaPathType, FakeStep::kCreate, kLurNoMemory, "lur_create_get_data()", true, true},
        {kNetWare, FakeStep::kSend, kLurSendFailed, "pGetData->get_data() Fail", true, true},
        {kFax, FakeStep::kSend, kLurNotFound, "pGetData->get_data() Fail", true, true},
        {kDetail, FakeStep::kSend, kLurTimeout, "pGetData->get_data() Fail", true, true},
        {kMailboxBin, FakeStep::kInit, kLurNoMemory, "pGetData->init() Fail", true, true},
        {kBooklet, FakeStep::kSend, kLurTimeout, "pGetData->get_data() Fail", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.oid) + " " + c.line);
        fresh();
        // Runs a complete clean refresh, so it has to come before the fault is added.
        int number = request_number(c.oid);
        CTestReader reader;
        ASSERT_EQ(reader.Init(ILurNetworkAddress::kIPv4, kPrinterAddress, m_settings, 1, 0, 0), kLurOk);
        // Requests are numbered from 0 since the reset: the probe used 0 to 12 - 1 = 11 and this
        // reader's Init is 12, so base is 12.
        size_t base = lur_test::fake_snmp_network().requests().size() - 1;   // the model test's number
        // With base 12 the refresh starts at 13, and the device table, number 1 in a refresh, is
        // request 14.
        lur_test::fake_snmp_network().add_fault({c.step, c.status, static_cast<int>(base) + 1 + number});
        tiq_log().clear();
        EXPECT_EQ(reader.refresh_options(), c.status);
        EXPECT_EQ(tiq_log().count(c.line), 1) << tiq_log().all();
        // One line in all, so the failure is not logged a second time by refresh_options.
        EXPECT_EQ(tiq_log().size(), 1u) << tiq_log().all();
        const char *name = nullptr;
        LONG trays = -1;
        ASSERT_EQ(reader.get_option("SysName", &name, 0), kLurOk);
        ASSERT_EQ(reader.get_option("NumberOfInputTray", &trays, 0), kLurOk);
        EXPECT_EQ(std::string(name), c.sysNameRead ? profile_values().text("1.3.6.1.2.1.1.5.0") : "");
        EXPECT_EQ(trays, c.traysRead ? 6 : 0);
        // No request runs after the failing one.
        EXPECT_EQ(lur_test::fake_snmp_network().requests().size(), base + 1 + static_cast<size_t>(number) + 1);
    }
}

TEST_F(OptionReader, AnAgentThatAnswersNothingTimesOut)
{
    ASSERT_EQ(init(), kLurOk);
    // Silenced only after Init, which needs an answer to accept the model.
    printer().silent = true;
    EXPECT_EQ(m_reader.refresh_options(), kLurTimeout);
    // A single line, because the first reader's timeout ends the refresh before the others can
    // ask.
    EXPECT_EQ(tiq_log().count("pGetData->get_data() Fail"), 1);
}

TEST_F(OptionReader, MediumConversionsOfTheReader)
{
    struct Case {
        LONG unit, feed, xfeed, size, direction;
    };
    // The same sheet fed the other way keeps size 25 and changes only the direction, from 3 to 2.
    // A wrong unit or an unknown dimension leaves both outputs as they were.
    const Case sizes[] = {
        {4, 297000, 210000, 25, 3},
        {4, 210000, 297000, 25, 2},
        {3, 297000, 210000, 10000, 1},   // not micrometres: unchanged
        {4, -1, 210000, 10000, 1},
    };
    for (const Case &c : sizes) {
        // The caller presets the outputs; 10000 and 1 in the table therefore mean that nothing was
        // written.
        LONG size = 10000, direction = 1;
        CTestReader::MediaDimensionToMediumSize(c.unit, c.feed, c.xfeed, &size, &direction);
        EXPECT_EQ(size, c.size) << c.feed << "x" << c.xfeed << " unit " << c.unit;
        EXPECT_EQ(direction, c.direction) << c.feed << "x" << c.xfeed << " unit " << c.unit;
    }
    struct Level {
        LONG unit, max, current, maxOut, percent;
    };
    // The percentage is cut to a whole number: 250 of 500 gives 50, and 1 of 500 is 0.2 and gives
    // 0. A maximum of 0 or a negative level gives -1 for unknown, while the maximum itself is
    // still passed on.
    const Level levels[] = {
        {8, 500, 250, 500, 50},
        {8, 500, 1, 500, 0},
        {8, 50, 50, 50, 100},
        {8, 0, 0, 0, -1},
        {8, 500, -3, 500, -1},
        {3, 500, 250, -7, -7},   // not sheets: nothing written
    };
    for (const Level &l : levels) {
        // -7 is not a result of any sheet case above, so it can only survive where nothing was
        // written.
        LONG maxOut = -7, percent = -7;
        CTestReader::ConvertMediumLevel(l.unit, l.max, l.current, &maxOut, &percent);
        EXPECT_EQ(maxOut, l.maxOut) << l.current << "/" << l.max;
        EXPECT_EQ(percent, l.percent) << l.current << "/" << l.max;
    }
}

}  // namespace
}  // namespace reader_test
