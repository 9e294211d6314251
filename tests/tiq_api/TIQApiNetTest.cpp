// The TIQ interface end to end against simulated printers (Debian's snmpd
// from the printer profiles) on hosts of the test network harness, on port
// 161 as printers have it.  The test thread enters the client host's network
// namespace for every TIQ call, so every datagram, the broadcasts and the
// ff02::1 discovery included, stays inside the harness's network.  Every
// printer also serves the SNMPv3 users of TIQSnmpModes.h; finds and set-ups
// run over SNMPv1 and over SNMPv3 with the default and with explicit users.
//
//   host 1  the supported model (varnel2600)
//   host 2  a printer of another model (varnel3000)
//   host 3  the supported model with the sysObjectID that a filter selects
//
// Expected values come from the values file that each agent leaves in its
// folder.  Every option keyword and every record field by field are
// TIQApiProfileTest.cpp's; here it is discovery, set-up and the wiring.
#include <gtest/gtest.h>

#include <string.h>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>
#include "TIQApiCallCases.h"
#include "TIQApiLoader.h"
#include "TIQSimPrinterNet.h"
#include "TIQSnmpModes.h"

namespace {

using lur_test::PrinterValues;

const std::string kSupportedPrefix = "1.3.6.1.4.1.119.1.40.297.93.1.38.19.3";
const std::string kFilteredOid = kSupportedPrefix + ".5";

const std::string kSysName = "1.3.6.1.2.1.1.5.0";
const std::string kSysObjectID = "1.3.6.1.2.1.1.2.0";
const std::string kMemorySize = "1.3.6.1.2.1.25.2.2.0";
const std::string kStorageDescr = "1.3.6.1.2.1.25.2.3.1.3";
const std::string kDeviceIndex = "1.3.6.1.2.1.25.3.2.1.1";
const std::string kPrinterStatus = "1.3.6.1.2.1.25.3.5.1.1";
const std::string kPrinterErrors = "1.3.6.1.2.1.25.3.5.1.2";
const std::string kInputIndex = "1.3.6.1.2.1.43.8.2.1.1";
const std::string kInputName = "1.3.6.1.2.1.43.8.2.1.13";
const std::string kAlertDescr = "1.3.6.1.2.1.43.18.1.1.8";
const std::string kPrivateTray = "1.3.6.1.4.1.297.2.9999.43.8.2.1.2";
const std::string kNetWareName = "1.3.6.1.4.1.253.8.64.4.2.1.7.10.19159104";
const std::string kJobName = "1.3.6.1.4.1.253.8.59.6.1.1.3";
const std::string kJobState = "1.3.6.1.4.1.253.8.59.6.1.1.9";
const std::string kPrivateLanguage = "1.3.6.1.4.1.253.8.51.3.1.1.1.1";
const std::string kPrivateCharSet = "1.3.6.1.4.1.253.8.51.4.1.1.7.1.";

const uint32_t kTimeoutMs = 1000;
const uint32_t kRetries = 1;

// One network with its three printers for the whole suite.
class TIQApiNetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string why;
        if (!CLurNetHarness::available(&why)) {
            s_skip = "test network not available: " + why;
            return;
        }
        s_net = new CLurNetHarness(4);
        if (!s_net->start(&s_error))
            return;
        const std::vector<std::string> users = tiq_printer_v3_users();
        std::vector<std::string> filtered = {"--sys-object-id", kFilteredOid, "--sys-name", "VARNEL2600-FILTERED"};
        filtered.insert(filtered.end(), users.begin(), users.end());
        s_printers.emplace_back(new CSimPrinter(1, "varnel2600", users));
        s_printers.emplace_back(new CSimPrinter(2, "varnel3000", users));
        s_printers.emplace_back(new CSimPrinter(3, "varnel2600", filtered));
        for (auto &p : s_printers) {
            if (!p->start(*s_net, &s_error))
                return;
        }
        s_ready = true;
    }
    static void TearDownTestSuite()
    {
        s_printers.clear();
        delete s_net;
        s_net = nullptr;
    }

    void SetUp() override
    {
        if (!s_skip.empty())
            GTEST_SKIP() << s_skip;
        ASSERT_TRUE(s_ready) << s_error;
        m_api = tiq_api(&s_error);
        ASSERT_NE(nullptr, m_api) << s_error;
        m_client.reset(new CNamespaceScope(s_net->host_namespace(0)));
        ASSERT_TRUE(m_client->entered());
    }
    void TearDown() override { m_client.reset(); }

    static const CSimPrinter &printer(int host) { return *s_printers[static_cast<size_t>(host - 1)]; }
    static const PrinterValues &values(int host) { return printer(host).values(); }
    static std::string ipv4(int host) { return s_net->ipv4(host); }
    static std::string ipv6(int host) { return s_net->ipv6(host); }

    // A set-up of a host by its IPv4 address on a new handle with the given
    // communities (empty: none given), over SNMPv1 unless a mode is given.
    std::unique_ptr<CTIQHandleScope> set_up(int host, const char *readCommunity, const char *writeCommunity,
                                            int32_t *status, const CTIQSnmpMode &mode = tiq_mode_v1())
    {
        std::unique_ptr<CTIQHandleScope> h(new CTIQHandleScope(m_api));
        EXPECT_EQ(0, h->status());
        if (readCommunity[0] != '\0') {
            EXPECT_EQ(0, m_api->TIQCommandString(h->get(), "CmdSetCommunityGetOption", readCommunity));
        }
        if (writeCommunity[0] != '\0') {
            EXPECT_EQ(0, m_api->TIQCommandString(h->get(), "CmdSetCommunityWrite", writeCommunity));
        }
        *status = tiq_set_up(*m_api, h->get(), mode, ipv4(host).c_str(), kTIQTransportIPv4, kTimeoutMs, kRetries);
        return h;
    }

    const CTIQApi *m_api = nullptr;
    std::unique_ptr<CNamespaceScope> m_client;

    static CLurNetHarness *s_net;
    static std::vector<std::unique_ptr<CSimPrinter>> s_printers;
    static bool s_ready;
    static std::string s_skip;
    static std::string s_error;
};

CLurNetHarness *TIQApiNetTest::s_net = nullptr;
std::vector<std::unique_ptr<CSimPrinter>> TIQApiNetTest::s_printers;
bool TIQApiNetTest::s_ready = false;
std::string TIQApiNetTest::s_skip;
std::string TIQApiNetTest::s_error;

// One device that TIQGetDeviceNext handed out.
typedef std::tuple<std::string, std::string, std::string> CFound;  // address, model, sysObjectID

struct CFindCase {
    const char *name;
    CTIQSnmpMode mode;
    int32_t transport;
    const char *address;     // null: the transport's default; "hostN": host N's address
    const char *filter;      // null: no filter
    const char *community;   // null: none given
    std::vector<int> hosts;  // the hosts expected, by their sysObjectIDs
};

class TIQApiFindTest : public TIQApiNetTest, public ::testing::WithParamInterface<CFindCase> {};

TEST_P(TIQApiFindTest, ListsTheSupportedPrintersThatAnswer)
{
    const CFindCase &c = GetParam();
    CTIQHandleScope h(m_api);
    ASSERT_EQ(0, h.status());
    m_api->TIQFindClearFilter(h.get());
    if (c.filter != nullptr) {
        ASSERT_EQ(0, m_api->TIQFindAddFilter(h.get(), c.filter));
    }
    if (c.community != nullptr) {
        ASSERT_EQ(0, m_api->TIQCommandString(h.get(), "CmdSetCommunityFind", c.community));
    }
    std::string address;
    if (c.address != nullptr && strncmp(c.address, "host", 4) == 0) {
        int host = c.address[4] - '0';
        address = c.transport == kTIQTransportIPv6 ? ipv6(host) : ipv4(host);
    } else if (c.address != nullptr) {
        address = c.address;
    }
    int32_t found = -1;
    ASSERT_EQ(0, tiq_find(*m_api, h.get(), c.mode, c.address == nullptr ? nullptr : address.c_str(), c.transport, 400,
                          1, &found));
    EXPECT_EQ(static_cast<int32_t>(c.hosts.size()), found);

    std::vector<CFound> listed;
    char a[TIQ_DEVICE_TEXT_SIZE], m[TIQ_DEVICE_TEXT_SIZE], r[TIQ_DEVICE_TEXT_SIZE], o[TIQ_DEVICE_TEXT_SIZE];
    for (int i = 0; i < 10 && m_api->TIQGetDeviceNext(h.get(), a, m, r, o) == 1; ++i) {
        EXPECT_STREQ("", r);
        listed.emplace_back(a, m, o);
    }
    std::set<std::string> oids, addresses;
    for (const CFound &f : listed) {
        EXPECT_EQ("Varnel 2600", std::get<1>(f));
        oids.insert(std::get<2>(f));
        addresses.insert(std::get<0>(f));
    }
    // Each device is listed with the address its agent answered from: over
    // ff02::1 that is the agent's link-local address with the scope of the
    // client's eth0, which is good for a set-up as it stands.
    std::set<std::string> expectedOids, expectedAddresses;
    for (int host : c.hosts) {
        expectedOids.insert(values(host).find(kSysObjectID)->oidValue);
        if (c.transport == kTIQTransportIPv4)
            expectedAddresses.insert(ipv4(host));
        else if (c.address != nullptr)
            expectedAddresses.insert(ipv6(host));
        else
            expectedAddresses.insert(s_net->link_local(host) + "%" + std::to_string(s_net->eth0_index(0)));
    }
    EXPECT_EQ(c.hosts.size(), listed.size());
    EXPECT_EQ(expectedOids, oids);
    EXPECT_EQ(expectedAddresses, addresses);

    // The cursor starts again with the device listed first.
    if (!listed.empty()) {
        m_api->TIQFindResetPosition(h.get());
        ASSERT_EQ(1, m_api->TIQGetDeviceNext(h.get(), a, m, r, o));
        EXPECT_EQ(listed.front(), CFound(a, m, o));
    }
    // A device found through ff02::1 is set up by its listed address.
    if (!listed.empty() && c.transport == kTIQTransportIPv6 && c.address == nullptr) {
        CTIQHandleScope probe(m_api);
        EXPECT_EQ(0, tiq_set_up(*m_api, probe.get(), c.mode, std::get<0>(listed.front()).c_str(), kTIQTransportIPv6,
                                kTimeoutMs, kRetries))
            << std::get<0>(listed.front());
    }
}

const char kFilter5[] = "1.3.6.1.4.1.119.1.40.297.93.1.38.19.3.5";

INSTANTIATE_TEST_SUITE_P(
    Finds, TIQApiFindTest,
    ::testing::Values(
        CFindCase{"BroadcastIPv4", tiq_mode_v1(), kTIQTransportIPv4, nullptr, nullptr, nullptr, {1, 3}},
        CFindCase{"BroadcastIPv4Filtered", tiq_mode_v1(), kTIQTransportIPv4, nullptr, kFilter5, "public", {3}},
        CFindCase{"AllNodesIPv6", tiq_mode_v1(), kTIQTransportIPv6, nullptr, nullptr, nullptr, {1, 3}},
        CFindCase{"UnicastSupported", tiq_mode_v1(), kTIQTransportIPv4, "host1", nullptr, nullptr, {1}},
        CFindCase{"UnicastOtherModel", tiq_mode_v1(), kTIQTransportIPv4, "host2", nullptr, nullptr, {}},
        // The agents do not answer a community they do not know.
        CFindCase{"UnknownCommunity", tiq_mode_v1(), kTIQTransportIPv4, nullptr, nullptr, "nobody", {}},
        // SNMPv3: every agent answers the engine-ID probe, the other model
        // (host 2) is then left out by its sysObjectID.
        CFindCase{"V3BroadcastIPv4", tiq_mode_v3_default(), kTIQTransportIPv4, nullptr, nullptr, nullptr, {1, 3}},
        CFindCase{"V3ShaAesBroadcastIPv4", tiq_mode_v3_sha_aes(), kTIQTransportIPv4, nullptr, nullptr, nullptr, {1, 3}},
        CFindCase{"V3ShaAesBroadcastIPv4Filtered", tiq_mode_v3_sha_aes(), kTIQTransportIPv4, nullptr, kFilter5,
                  nullptr, {3}},
        CFindCase{"V3AllNodesIPv6", tiq_mode_v3_default(), kTIQTransportIPv6, nullptr, nullptr, nullptr, {1, 3}},
        CFindCase{"V3UnicastSupported", tiq_mode_v3_default(), kTIQTransportIPv4, "host1", nullptr, nullptr, {1}},
        CFindCase{"V3ShaAesUnicastIPv6", tiq_mode_v3_sha_aes(), kTIQTransportIPv6, "host3", nullptr, nullptr, {3}},
        CFindCase{"V3UnicastOtherModel", tiq_mode_v3_default(), kTIQTransportIPv4, "host2", nullptr, nullptr, {}},
        // A community plays no part in SNMPv3.
        CFindCase{"V3IgnoresTheCommunity", tiq_mode_v3_default(), kTIQTransportIPv4, nullptr, nullptr, "nobody",
                  {1, 3}},
        // Every agent answers the probe but refuses the request: none is
        // listed, and the find itself succeeds.
        CFindCase{"V3WrongAuthPassPhrase",
                  tiq_mode_v3("V3WrongAuth", tiq_usm(nullptr, -1, -1, -1, "not-the-auth-phrase", nullptr)),
                  kTIQTransportIPv4, nullptr, nullptr, nullptr, {}}),
    [](const ::testing::TestParamInfo<CFindCase> &p) { return std::string(p.param.name); });

// Set-ups and reads, once per SNMP mode.
class TIQApiSetUpTest : public TIQApiNetTest, public ::testing::WithParamInterface<CTIQSnmpMode> {};

TEST_P(TIQApiSetUpTest, SetUpRefreshAndReadTheSupportedPrinter)
{
    const PrinterValues &v = values(1);
    int32_t status = -1;
    std::unique_ptr<CTIQHandleScope> h = set_up(1, "public", "", &status, GetParam());
    ASSERT_EQ(0, status);
    TIQHandle handle = h->get();
    EXPECT_EQ(1, m_api->TIQIsSupportedOID(handle, kSupportedPrefix.c_str()));
    EXPECT_EQ(0, m_api->TIQIsSupportedOID(handle, (kSupportedPrefix + ".2").c_str()));
    ASSERT_EQ(0, m_api->TIQRefreshOptions(handle));

    {
        SCOPED_TRACE("options");
        struct {
            const char *keyword;
            std::string expected;
        } texts[] = {{"SysName", v.text(kSysName)}, {"NetWareSAPUnitName", v.text(kNetWareName)}};
        for (const auto &t : texts) {
            char text[TIQ_OPTION_TEXT_SIZE];
            memset(text, 'x', sizeof(text));
            ASSERT_EQ(0, m_api->TIQGetOptionValueString(handle, t.keyword, 0, text)) << t.keyword;
            EXPECT_EQ(t.expected, std::string(text)) << t.keyword;
            for (size_t i = strlen(text); i < sizeof(text); ++i)
                ASSERT_EQ('\0', text[i]) << t.keyword << ": the rest of the field is zero";
        }
        int32_t number = -1;
        ASSERT_EQ(0, m_api->TIQGetOptionValueInteger(handle, "MemorySizeInKByte", 0, &number));
        EXPECT_EQ(v.number(kMemorySize), number);
        std::vector<const lur_test::PrinterValue *> trays = v.column(kInputIndex);
        ASSERT_EQ(0, m_api->TIQGetOptionValueInteger(handle, "NumberOfInputTray", 0, &number));
        EXPECT_EQ(static_cast<int32_t>(trays.size()), number);
        for (size_t i = 0; i < trays.size(); ++i) {
            char text[TIQ_OPTION_TEXT_SIZE];
            ASSERT_EQ(0, m_api->TIQGetOptionValueString(handle, "InputTrayName", static_cast<uint16_t>(i), text));
            EXPECT_EQ(v.text(kInputName + "." + PrinterValues::instance(*trays[i], kInputIndex)), std::string(text));
        }
        struct {
            const char *keyword;
            int device;
        } devices[] = {{"Scanner", 102}, {"FAXUnit", 104}, {"HardDisk", 11}};
        for (const auto &d : devices) {
            int16_t flag = -1;
            ASSERT_EQ(0, m_api->TIQGetOptionValueBoolean(handle, d.keyword, 0, &flag)) << d.keyword;
            EXPECT_EQ(v.find(kDeviceIndex + "." + std::to_string(d.device)) != nullptr ? 1 : 0, flag) << d.keyword;
        }
        uint32_t unsignedValue = 7;
        EXPECT_EQ(-5, m_api->TIQGetOptionValueUInteger(handle, "MemorySizeInKByte", 0, &unsignedValue));
        EXPECT_EQ(7u, unsignedValue);
    }
    {
        SCOPED_TRACE("storage");
        std::vector<const lur_test::PrinterValue *> rows = v.column(kStorageDescr);
        int32_t count = -1;
        ASSERT_EQ(0, m_api->TIQGetNumberOfStorageInfo(handle, &count));
        ASSERT_EQ(static_cast<int32_t>(rows.size()), count);
        for (int32_t i = 0; i < count; ++i) {
            TIQStorageInfo r;
            ASSERT_EQ(0, m_api->TIQGetStorageInfo(handle, i, &r));
            EXPECT_EQ(rows[static_cast<size_t>(i)]->octets, std::string(r.description));
        }
        TIQStorageInfo r;
        EXPECT_EQ(-11, m_api->TIQGetStorageInfo(handle, count, &r));
        EXPECT_EQ(-11, m_api->TIQGetStorageInfo(handle, -1, &r));
    }
    {
        SCOPED_TRACE("printer status");
        TIQPrinterInfo p;
        ASSERT_EQ(0, m_api->TIQGetPrinterInfo(handle, &p));
        EXPECT_EQ(v.number(kPrinterStatus + ".1"), p.printerStatus);
        std::string errors = v.text(kPrinterErrors + ".1");
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(i < errors.size() ? static_cast<uint8_t>(errors[i]) : 0, p.detectedErrorState[i]) << i;
    }
    {
        SCOPED_TRACE("input trays with the private column");
        std::vector<const lur_test::PrinterValue *> rows = v.column(kPrivateTray);
        int32_t count = -1;
        ASSERT_EQ(0, m_api->TIQGetNumberOfInputTrayInfoEx(handle, &count));
        ASSERT_EQ(static_cast<int32_t>(rows.size()), count);
        for (int32_t i = 0; i < count; ++i) {
            TIQInputTrayInfoEx r;
            ASSERT_EQ(0, m_api->TIQGetInputTrayInfoEx(handle, i, &r));
            EXPECT_EQ(rows[static_cast<size_t>(i)]->number, r.privateTrayValue) << i;
            EXPECT_EQ(v.text(kInputName + "." + PrinterValues::instance(*rows[static_cast<size_t>(i)], kPrivateTray)),
                      std::string(r.tray.name));
        }
    }
    {
        SCOPED_TRACE("alerts");
        std::vector<const lur_test::PrinterValue *> rows = v.column(kAlertDescr);
        int32_t count = -1;
        ASSERT_EQ(0, m_api->TIQGetNumberOfAlertInfo(handle, &count));
        ASSERT_EQ(static_cast<int32_t>(rows.size()), count);
        for (int32_t i = 0; i < count; ++i) {
            TIQAlertInfo r;
            ASSERT_EQ(0, m_api->TIQGetAlertInfo(handle, i, &r));
            EXPECT_EQ(rows[static_cast<size_t>(i)]->octets, std::string(r.description));
        }
    }
    {
        SCOPED_TRACE("jobs split by state");
        std::vector<const lur_test::PrinterValue *> states = v.column(kJobState);
        int32_t completed = 0;
        for (const lur_test::PrinterValue *s : states)
            completed += s->number == 17 ? 1 : 0;
        const int32_t expected[3] = {static_cast<int32_t>(states.size()),
                                     static_cast<int32_t>(states.size()) - completed, completed};
        for (uint32_t which = 0; which <= 2; ++which) {
            int32_t count = -1;
            ASSERT_EQ(0, m_api->TIQGetNumberOfJobInfo(handle, which, &count)) << which;
            EXPECT_EQ(expected[which], count) << which;
            for (int32_t i = 0; i < count; ++i) {
                TIQJobInfo job;
                ASSERT_EQ(0, m_api->TIQGetJobInfo(handle, i, &job));
                if (which == TIQ_JOBS_STATE_17) {
                    EXPECT_EQ(17, job.jobState) << job.jobId;
                }
                if (which == TIQ_JOBS_NOT_STATE_17) {
                    EXPECT_NE(17, job.jobState) << job.jobId;
                }
                EXPECT_NE(nullptr, v.find(kJobName + ".10" + (job.jobId[0] == 'F' ? "2" : "1") + "." +
                                          std::to_string(strlen(job.jobId)) + [&] {
                                              std::string s;
                                              for (const char *c = job.jobId; *c != '\0'; ++c)
                                                  s += "." + std::to_string(static_cast<unsigned char>(*c));
                                              return s;
                                          }()))
                    << job.jobId;
            }
        }
    }
    {
        SCOPED_TRACE("character sets");
        int32_t charSet = -1;
        ASSERT_EQ(0, m_api->TIQGetCharSet(handle, TIQ_CHARSET_PRIVATE, &charSet));
        EXPECT_EQ(v.number(kPrivateCharSet + std::to_string(v.number(kPrivateLanguage))), charSet);
    }
}

TEST_P(TIQApiSetUpTest, ASetUpOfAnotherModelLeavesNoDeviceInformation)
{
    const CTIQSnmpMode &mode = GetParam();
    int32_t status = -1;
    std::unique_ptr<CTIQHandleScope> h = set_up(1, "", "", &status, mode);
    ASSERT_EQ(0, status);
    int32_t count = -1;
    ASSERT_EQ(0, m_api->TIQGetNumberOfStorageInfo(h->get(), &count));

    EXPECT_EQ(-2, tiq_set_up(*m_api, h->get(), mode, ipv4(2).c_str(), kTIQTransportIPv4, kTimeoutMs, kRetries));
    // The model test is a plain text prefix: "...19.3" is also the start of
    // the other model's "...19.30", "...19.3." is not.
    EXPECT_EQ(0, m_api->TIQIsSupportedOID(h->get(), (kSupportedPrefix + ".").c_str()));
    EXPECT_EQ(1, m_api->TIQIsSupportedOID(h->get(), values(2).find(kSysObjectID)->oidValue.c_str()))
        << "the reader keeps the other model's sysObjectID";
    EXPECT_EQ(-8, m_api->TIQGetNumberOfStorageInfo(h->get(), &count))
        << "nothing of the first printer answers for the handle";

    // The next successful set-up replaces both readers.
    ASSERT_EQ(0, tiq_set_up(*m_api, h->get(), mode, ipv4(3).c_str(), kTIQTransportIPv4, kTimeoutMs, kRetries));
    EXPECT_EQ(1, m_api->TIQIsSupportedOID(h->get(), kFilteredOid.c_str()));
    count = -1;
    EXPECT_EQ(0, m_api->TIQGetNumberOfStorageInfo(h->get(), &count));
    EXPECT_EQ(static_cast<int32_t>(values(3).column(kStorageDescr).size()), count);
}

TEST_P(TIQApiSetUpTest, SetUpOverIPv6)
{
    const CTIQSnmpMode &mode = GetParam();
    CTIQHandleScope h(m_api);
    ASSERT_EQ(0, h.status());
    ASSERT_EQ(0, tiq_set_up(*m_api, h.get(), mode, ipv6(3).c_str(), kTIQTransportIPv6, kTimeoutMs, kRetries));
    ASSERT_EQ(0, m_api->TIQRefreshOptions(h.get()));
    char text[TIQ_OPTION_TEXT_SIZE];
    ASSERT_EQ(0, m_api->TIQGetOptionValueString(h.get(), "SysName", 0, text));
    EXPECT_EQ(values(3).text(kSysName), std::string(text));
    // An IPv4 text is no address of the IPv6 transport.
    EXPECT_NE(0, tiq_set_up(*m_api, h.get(), mode, ipv4(3).c_str(), kTIQTransportIPv6, kTimeoutMs, kRetries));
}

INSTANTIATE_TEST_SUITE_P(Modes, TIQApiSetUpTest, ::testing::ValuesIn(tiq_set_up_modes()),
                         [](const ::testing::TestParamInfo<CTIQSnmpMode> &p) { return tiq_mode_name(p.param); });

// A set-up that fails after printer 1 was set up: each way of failing, with
// what the set-up answers.  Afterwards every information function and the
// cancel answer -8, so no request reaches printer 1 for the handle, until a
// set-up succeeds again.
struct CFailedSetUpCase {
    const char *name;
    int host;             // a host without an agent stays silent
    int32_t transport;
    uint32_t timeoutMs;
    int32_t answer;
};

class TIQApiFailedSetUpTest : public TIQApiNetTest, public ::testing::WithParamInterface<CFailedSetUpCase> {};

TEST_P(TIQApiFailedSetUpTest, NothingOfTheEarlierPrinterAnswers)
{
    const CFailedSetUpCase &c = GetParam();
    int32_t status = -1;
    std::unique_ptr<CTIQHandleScope> h = set_up(1, "", "", &status);
    ASSERT_EQ(0, status);
    int32_t count = -1;
    ASSERT_EQ(0, m_api->TIQGetNumberOfStorageInfo(h->get(), &count));

    // The first host number past the harness's hosts has no host at all.
    const int host = c.host < 0 ? s_net->hosts() : c.host;
    EXPECT_EQ(c.answer, m_api->TIQInitDevice(h->get(), ipv4(host).c_str(), c.transport, c.timeoutMs, 0));
    // The option reader belongs to the new device: it read no sysObjectID
    // of printer 1.
    EXPECT_EQ(0, m_api->TIQIsSupportedOID(h->get(), values(1).find(kSysObjectID)->oidValue.c_str()));
    for (const tiq_test::CCallCase &call : tiq_test::call_cases()) {
        if (call.readerOnly == -8) {
            EXPECT_EQ(-8, call.call(*m_api, h->get())) << call.name;
        }
    }

    ASSERT_EQ(0, m_api->TIQInitDevice(h->get(), ipv4(1).c_str(), kTIQTransportIPv4, kTimeoutMs, kRetries));
    count = -1;
    EXPECT_EQ(0, m_api->TIQGetNumberOfStorageInfo(h->get(), &count));
    EXPECT_EQ(static_cast<int32_t>(values(1).column(kStorageDescr).size()), count);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, TIQApiFailedSetUpTest,
    ::testing::Values(CFailedSetUpCase{"SilentHost", -1, kTIQTransportIPv4, 200, -203},
                      CFailedSetUpCase{"OtherModel", 2, kTIQTransportIPv4, kTimeoutMs, -2},
                      CFailedSetUpCase{"TransportWithoutProtocol", 1, 3, kTimeoutMs, -2}),
    [](const ::testing::TestParamInfo<CFailedSetUpCase> &p) { return std::string(p.param.name); });

// SNMPv3 records merged with the default credentials, and the failures of
// wrong ones, in one set-up each.
struct CUsmCase {
    const char *name;
    TIQUsmParam usm;
    int32_t expected;  // of TIQInitDeviceEx
};

TIQUsmParam zeroed_usm()
{
    TIQUsmParam r;
    memset(&r, 0, sizeof r);
    return r;
}

class TIQApiUsmTest : public TIQApiNetTest, public ::testing::WithParamInterface<CUsmCase> {};

TEST_P(TIQApiUsmTest, SetUpWithTheRecordMergedWithTheDefaults)
{
    const CUsmCase &c = GetParam();
    CTIQHandleScope h(m_api);
    ASSERT_EQ(0, h.status());
    // Failures come at once or after one short try.
    const uint32_t timeoutMs = c.expected == 0 ? kTimeoutMs : 300;
    const uint32_t retries = c.expected == 0 ? kRetries : 0;
    EXPECT_EQ(c.expected, m_api->TIQInitDeviceEx(h.get(), ipv4(1).c_str(), kTIQTransportIPv4, TIQ_SNMP_V3, &c.usm,
                                                 timeoutMs, retries));
    if (c.expected == 0) {
        ASSERT_EQ(0, m_api->TIQRefreshOptions(h.get()));
        char text[TIQ_OPTION_TEXT_SIZE];
        ASSERT_EQ(0, m_api->TIQGetOptionValueString(h.get(), "SysName", 0, text));
        EXPECT_EQ(values(1).text(kSysName), std::string(text));
    }
    // Nothing of this record survives into the next set-up of the handle,
    // and no key or engine state of a failed one spoils it.
    const TIQUsmParam unset = tiq_usm_unset();
    EXPECT_EQ(0, m_api->TIQInitDeviceEx(h.get(), ipv4(1).c_str(), kTIQTransportIPv4, TIQ_SNMP_V3, &unset,
                                        kTimeoutMs, kRetries));
}

INSTANTIATE_TEST_SUITE_P(
    Records, TIQApiUsmTest,
    ::testing::Values(
        // A user of its own with everything else unset keeps the default
        // level, protocols and pass phrases.
        CUsmCase{"UserNameAloneKeepsTheDefaultPassPhrases", tiq_usm(kTIQDefaultPassUser, -1, -1, -1, nullptr, nullptr),
                 0},
        // Codes outside 0 to 2 keep the defaults too.
        CUsmCase{"CodesOutOfRangeKeepTheDefaults", tiq_usm(nullptr, 3, 7, 5, nullptr, nullptr), 0},
        CUsmCase{"AuthNoPrivUser",
                 tiq_usm(kTIQMd5AuthUser, TIQ_SECURITY_AUTH_NO_PRIV, TIQ_AUTH_HMAC_MD5, -1, kTIQMd5AuthPass, nullptr),
                 0},
        // The printer answers a wrong digest, an unknown user and the wrong
        // hash with a report: a security failure.
        CUsmCase{"WrongAuthPassPhrase", tiq_usm(nullptr, -1, -1, -1, "not-the-auth-phrase", nullptr), -214},
        CUsmCase{"UnknownUser", tiq_usm("lur-nobody", -1, -1, -1, nullptr, nullptr), -214},
        CUsmCase{"WrongAuthProtocol",
                 tiq_usm(kTIQShaAesUser, TIQ_SECURITY_AUTH_PRIV, TIQ_AUTH_HMAC_MD5, TIQ_PRIV_AES, kTIQShaAesAuthPass,
                         kTIQShaAesPrivPass),
                 -214},
        // A wrong privacy key authenticates but decrypts to garbage, which
        // the printer drops without a report.
        CUsmCase{"WrongPrivPassPhrase", tiq_usm(nullptr, -1, -1, -1, nullptr, "not-the-priv-phrase"), -203},
        // A zeroed record asks for noAuthNoPriv as the default user, whom the
        // printer serves only with privacy: it answers authorizationError
        // with the request's NULL value, which is no sysObjectID of the
        // supported model.
        CUsmCase{"ZeroedRecordIsNoAuthNoPriv", zeroed_usm(), -2}),
    [](const ::testing::TestParamInfo<CUsmCase> &p) { return std::string(p.param.name); });

TEST_F(TIQApiNetTest, AnUnknownReadCommunityGetsNoAnswer)
{
    int32_t status = 0;
    CTIQHandleScope h(m_api);
    ASSERT_EQ(0, m_api->TIQCommandString(h.get(), "CmdSetCommunityGetOption", "nobody"));
    status = m_api->TIQInitDevice(h.get(), ipv4(1).c_str(), kTIQTransportIPv4, 300, 0);
    EXPECT_EQ(-203, status);
    // The community applies from the next set-up on: an empty one restores
    // the readers' default.
    ASSERT_EQ(0, m_api->TIQCommandString(h.get(), "CmdSetCommunityGetOption", ""));
    EXPECT_EQ(0, m_api->TIQInitDevice(h.get(), ipv4(1).c_str(), kTIQTransportIPv4, kTimeoutMs, kRetries));
}

struct CCancelCase {
    const char *name;
    CTIQSnmpMode mode;
    const char *writeCommunity;  // "": none given
    const char *jobId;
    int32_t expected;
};

class TIQApiCancelTest : public TIQApiNetTest, public ::testing::WithParamInterface<CCancelCase> {};

TEST_P(TIQApiCancelTest, CancelsThroughTheWriteCommunity)
{
    const CCancelCase &c = GetParam();
    int32_t status = -1;
    std::unique_ptr<CTIQHandleScope> h = set_up(1, "public", c.writeCommunity, &status, c.mode);
    ASSERT_EQ(0, status);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(c.expected, m_api->TIQCancelJob(h->get(), c.jobId));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kTimeoutMs * (kRetries + 1)));
}

// Far too long for any cancel instance: refused before anything is built
// from it.
const std::string kHugeJobId(100000, 'J');

// Each SNMPv1 case cancels a job of its own, so that the order does not
// matter; a cancel object stays writable after a cancel, so the SNMPv3 cases
// may use the same jobs.
INSTANTIATE_TEST_SUITE_P(
    Jobs, TIQApiCancelTest,
    ::testing::Values(CCancelCase{"DefaultCommunity", tiq_mode_v1(), "", "P1001", 0},
                      CCancelCase{"WriteCommunity", tiq_mode_v1(), "private", "P1002", 0},
                      // The printer refuses: the read-only community, or a
                      // completed job without a cancel object.
                      CCancelCase{"ReadOnlyCommunity", tiq_mode_v1(), "public", "P1003SEC", -7},
                      CCancelCase{"CompletedJob", tiq_mode_v1(), "private", "P0998", -7},
                      CCancelCase{"HugeJobId", tiq_mode_v1(), "private", kHugeJobId.c_str(), -2},
                      // SNMPv3: the user decides, the community plays no part.
                      CCancelCase{"V3WriteUser",
                                  tiq_mode_v3("V3Write", tiq_usm(kTIQWriteUser, TIQ_SECURITY_AUTH_PRIV,
                                                                 TIQ_AUTH_HMAC_SHA, TIQ_PRIV_DES, kTIQWriteAuthPass,
                                                                 kTIQWritePrivPass)),
                                  "public", "P1002", 0},
                      CCancelCase{"V3ReadOnlyUser", tiq_mode_v3_default(), "private", "P1003SEC", -7}),
    [](const ::testing::TestParamInfo<CCancelCase> &p) { return std::string(p.param.name); });

}  // namespace
