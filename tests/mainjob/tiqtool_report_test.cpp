// The tool's report over a fake TIQ table: the calls of a configuration
// module's road, the layout, and how each failing step is reported.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "CTiqToolReport.h"
#include "FakeTiq.h"
#include "TIQOptionKeywords.h"

namespace tiqtool_test {
namespace {

bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

class TiqToolReportTest : public testing::Test {
protected:
    void SetUp() override { m_api = fake_tiq_api(); }

    int run()
    {
        CTiqToolReport report(m_api, m_options, m_out);
        return report.run();
    }

    TiqToolApi m_api;
    TiqToolOptions m_options;
    CTiqToolOutput m_out;
};

TEST_F(TiqToolReportTest, SearchThenFirstPrinterAsAConfigurationModuleDoes)
{
    m_options.find = true;
    m_options.community = "secret";
    ASSERT_EQ(run(), 0) << m_out.text();
    const FakeTiq &fake = fake_tiq();

    // One find per transport: IPv4 broadcast, then IPv6 all-nodes.
    ASSERT_EQ(fake.finds.size(), 2u);
    EXPECT_EQ(fake.finds[0].transport, kTIQTransportIPv4);
    EXPECT_EQ(fake.finds[0].address, "255.255.255.255");
    EXPECT_EQ(fake.finds[1].transport, kTIQTransportIPv6);
    EXPECT_EQ(fake.finds[1].address, "ff02::1");
    ASSERT_EQ(fake.filters.size(), 1u);
    EXPECT_EQ(fake.filters[0], m_options.modelOid);

    // Both printers probed, then the first set up again for the report,
    // with its own transport; the read community goes to each set-up.
    ASSERT_EQ(fake.setUps.size(), 3u);
    EXPECT_EQ(fake.setUps[0].address, "192.0.2.11");
    EXPECT_EQ(fake.setUps[1].address, "fe80::b%2");
    EXPECT_EQ(fake.setUps[1].transport, kTIQTransportIPv6);
    EXPECT_EQ(fake.setUps[2].address, "192.0.2.11");
    EXPECT_EQ(fake.setUps[2].transport, kTIQTransportIPv4);
    EXPECT_EQ(fake.commands.front(), "CmdSetCommunityFind=secret");
    EXPECT_EQ(fake.commands.back(), "CmdSetCommunityGetOption=secret");
    EXPECT_EQ(fake.handlesMade, fake.handlesFreed);

    const std::string &out = m_out.text();
    EXPECT_TRUE(contains(out, "Printers found: 2\n")) << out;
    EXPECT_TRUE(contains(out, "  [1] 192.0.2.11 (IPv4)\n")) << out;
    EXPECT_TRUE(contains(out, "      sysName      \"PRINTER-ONE\"\n")) << out;
    EXPECT_TRUE(contains(out, "set-up: ok; model " + m_options.modelOid + ": yes\n")) << out;
    EXPECT_TRUE(contains(out, "      type 0, status 0, level 50 of 50 (capacity unit 8) (100 %)\n")) << out;
    EXPECT_TRUE(contains(out, "  [0] \"Black Toner\"  level 80 of 100 (supply unit 0) (80 %)\n")) << out;
    EXPECT_TRUE(contains(out, "time10_10 2024-12-31 00:30:45")) << out;
    EXPECT_TRUE(contains(out, "Character sets: standard 3, private 4\n")) << out;
    EXPECT_FALSE(contains(out, "not read")) << out;
}

// Every keyword of the option tables is asked: the tray keywords once per
// tray that the printer reports.
TEST_F(TiqToolReportTest, EveryOptionKeywordPerTray)
{
    m_options.address = "192.0.2.11";
    ASSERT_EQ(run(), 0) << m_out.text();
    const std::string &out = m_out.text();
    for (ETIQOptionType type : {kTIQOptionText, kTIQOptionSigned, kTIQOptionBoolean}) {
        size_t count = 0;
        const TIQOptionKeyword *keywords = tiq_option_keywords(type, &count);
        for (size_t i = 0; i < count; ++i) {
            // The fake has two input trays and one output tray.
            size_t expected = keywords[i].rows == kTIQRowsInputTrays ? 2 : 1;
            size_t seen = 0;
            const std::string line = std::string(keywords[i].keyword) + " ";
            for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1)) {
                if (out[at - 1] == ' ')
                    ++seen;
            }
            EXPECT_EQ(seen, expected) << keywords[i].keyword;
        }
    }
    EXPECT_TRUE(contains(out, "  input tray [1]\n    InputTrayName                    \"Tray 2\"\n")) << out;
    EXPECT_TRUE(contains(out, "  Scanner                          yes\n")) << out;
}

// A step that fails is printed with its status; the steps that do not
// depend on it still run, and the exit status is 1.
struct FailureCase {
    const char *name;
    const char *step;
    int32_t status;
    const char *printed;     // what the report shows for the failure
    const char *stillShown;  // a later part that is still printed ("" if none)
};

class TiqToolReportFailure : public TiqToolReportTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(TiqToolReportFailure, IsReportedAndTheRestGoesOn)
{
    const FailureCase &c = GetParam();
    m_options.address = "192.0.2.11";
    fake_tiq().failures[c.step] = c.status;
    EXPECT_EQ(run(), 1) << m_out.text();
    EXPECT_TRUE(contains(m_out.text(), c.printed)) << m_out.text();
    if (*c.stillShown != '\0') {
        EXPECT_TRUE(contains(m_out.text(), c.stillShown)) << m_out.text();
    }
    EXPECT_TRUE(contains(m_out.text(), "done, with failures (see above)\n")) << m_out.text();
    EXPECT_EQ(fake_tiq().handlesMade, fake_tiq().handlesFreed);
}

INSTANTIATE_TEST_SUITE_P(
    All, TiqToolReportFailure,
    testing::Values(
        FailureCase{"SetUp", "init device", -2, "set-up: kLurBadArgument (-2); model", ""},
        FailureCase{"Refresh", "refresh", -203, "Options (read: kLurTimeout (-203))", "Input trays: 2"},
        FailureCase{"OneKeyword", "option FinisherType", -5, "FinisherType                     not read: "
                                                             "kLurNotSupported (-5)", "Toner: 1"},
        FailureCase{"InputCount", "input count", -203, "Input trays: not read: kLurTimeout (-203)", "Toner: 1"},
        FailureCase{"InputRecord", "input record", -11, "  [0] not read: kLurIndexOutOfRange (-11)",
                    "  [1] not read: kLurIndexOutOfRange (-11)"},
        FailureCase{"OutputCount", "output count", -204, "Output trays: not read: kLurReceiveFailed (-204)",
                    "Alerts: 1"},
        FailureCase{"TonerCount", "toner count", -203, "Toner: not read: kLurTimeout (-203)", "Alerts: 1"},
        FailureCase{"AlertCount", "alert count", -203, "Alerts: not read: kLurTimeout (-203)", "Jobs: 1"},
        FailureCase{"JobCount", "job count", -1, "Jobs: not read: kLurFailed (-1)", "Character sets: standard 3"},
        FailureCase{"CharSet", "charset", -203, "Character sets: not read: kLurTimeout (-203)", ""}),
    [](const testing::TestParamInfo<FailureCase> &p) { return std::string(p.param.name); });

TEST_F(TiqToolReportTest, SearchWithoutAnswerHasNothingToSetUp)
{
    m_options.find = true;
    fake_tiq().ipv4Devices.clear();
    fake_tiq().ipv6Devices.clear();
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(contains(m_out.text(), "Printers found: 0\n")) << m_out.text();
    EXPECT_TRUE(contains(m_out.text(), "no printer to set up\n")) << m_out.text();
    EXPECT_TRUE(fake_tiq().setUps.empty());
}

TEST_F(TiqToolReportTest, WithoutIPv6OnlyIPv4IsSearched)
{
    m_options.find = true;
    fake_tiq().ipv6Available = false;
    EXPECT_EQ(run(), 0) << m_out.text();
    ASSERT_EQ(fake_tiq().finds.size(), 1u);
    EXPECT_EQ(fake_tiq().finds[0].transport, kTIQTransportIPv4);
    EXPECT_TRUE(contains(m_out.text(), "IPv6: no interface, not searched\n")) << m_out.text();
}

// A failed IPv4 search does not stop the IPv6 one, whose printer is then
// set up.
TEST_F(TiqToolReportTest, FailedIPv4SearchStillSearchesIPv6)
{
    m_options.find = true;
    fake_tiq().failures["find IPv4"] = -201;
    EXPECT_EQ(run(), 1) << m_out.text();
    EXPECT_TRUE(contains(m_out.text(), "IPv4 255.255.255.255: kLurSocketFailed (-201)\n")) << m_out.text();
    ASSERT_FALSE(fake_tiq().setUps.empty());
    EXPECT_EQ(fake_tiq().setUps.back().address, "fe80::b%2");
    EXPECT_EQ(fake_tiq().setUps.back().transport, kTIQTransportIPv6);
}

// The name of a printer found: its system name, or its NetWare name when
// the system name is empty.
TEST_F(TiqToolReportTest, ProbeFallsBackToTheNetWareName)
{
    m_options.find = true;
    fake_tiq().sysName = "";
    EXPECT_EQ(run(), 0) << m_out.text();
    EXPECT_TRUE(contains(m_out.text(), "      sysName      \"NetWareSAPUnitName text\"\n")) << m_out.text();
}

TEST_F(TiqToolReportTest, FailedProbeIsReported)
{
    m_options.find = true;
    fake_tiq().failures["refresh"] = -203;
    EXPECT_EQ(run(), 1) << m_out.text();
    EXPECT_TRUE(contains(m_out.text(), "  [1] 192.0.2.11 (IPv4)\n")) << m_out.text();
    EXPECT_TRUE(contains(m_out.text(), "      options      not read: kLurTimeout (-203)\n")) << m_out.text();
}

// A cursor that never ends must not keep the tool walking for ever.
TEST_F(TiqToolReportTest, EndlessResultCursorIsBounded)
{
    m_options.find = true;
    fake_tiq().endlessDevices = true;
    fake_tiq().ipv6Available = false;
    std::vector<TiqToolFound> found;
    CTiqToolReport report(m_api, m_options, m_out);
    report.search(&found);
    EXPECT_GT(found.size(), 0u);
    EXPECT_LE(found.size(), 1000u);
}

// Texts from the printer are shown within their fields and escaped: a name
// that fills its whole field without NUL does not run into the next field,
// and control bytes never reach the terminal.
TEST_F(TiqToolReportTest, RecordTextsStayInTheirFields)
{
    m_options.address = "192.0.2.11";
    TIQInputTrayInfoEx &tray = fake_tiq().inputRecords[0];
    memset(tray.tray.name, 'N', sizeof(tray.tray.name));
    strcpy(tray.tray.description, "\x1b]0;owned\x07");
    EXPECT_EQ(run(), 0) << m_out.text();
    const std::string &out = m_out.text();
    EXPECT_TRUE(contains(out, "  [0] \"" + std::string(64, 'N') + "\"  \"\\x1B]0;owned\\x07\"\n")) << out;
    EXPECT_FALSE(contains(out, "\x1b")) << out;
}

}  // namespace
}  // namespace tiqtool_test
