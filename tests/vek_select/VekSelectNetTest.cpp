// Selection through zelvek3's exports against simulated printers on hosts of
// the test network harness; the test thread (and with it every worker thread
// it starts) is in the client host's network namespace.
// (the printers of VekPrinterNet.h).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VekPrinterNet.h"
#include "UiTestSupport.h"
#include "VekDeviceFixture.h"

namespace {

const char *const kSupportedPrefix = CVekPrinterNet::kSupportedPrefix;

class VekSelectNet : public VekDeviceFixture {
protected:
    static void SetUpTestSuite() { s_printers.Start(4); }
    static void TearDownTestSuite() { s_printers.Stop(); }

    void SetUp() override
    {
        if (!s_printers.skip.empty())
            GTEST_SKIP() << s_printers.skip;
        ASSERT_TRUE(s_printers.ready) << s_printers.error;
        VekDeviceFixture::SetUp();
        m_client.reset(new CNamespaceScope(s_printers.net->host_namespace(0)));
        ASSERT_TRUE(m_client->entered());
    }
    void TearDown() override
    {
        m_client.reset();
        VekDeviceFixture::TearDown();
    }

    // A device on zeltrak5 with short set-up time-outs in `mode`.
    JOMVEK_DEVICE OpenIn(int16_t mode)
    {
        JOMVEK_DEVICE device = Open();
        vek.SetShort(device, JOMVEK_ATTR_MODE, mode);
        vek.SetInt(device, JOMVEK_ATTR_RETR_TIMEOUT, 1);
        return device;
    }
    int32_t SelectNet(JOMVEK_DEVICE device, const char *port)
    {
        return static_cast<int32_t>(RunWithDriver(
            [&] { return vek.SelectDevice(device, nullptr, port, "Varnel 2600", kSupportedPrefix); },
            [](DWORD) {}));
    }
    int32_t SnmpVersion(JOMVEK_DEVICE device)
    {
        int32_t version = 0;
        EXPECT_EQ(vek.GetValueInteger(device, JOMVEK_OPT_SNMP_VERSION, 0, &version), 0);
        return version;
    }
    bool NoPrinter(JOMVEK_DEVICE device)
    {
        int16_t boolean = 0;
        return vek.GetValueBoolean(device, "Duplex", 0, &boolean) == kVekNoPrinter;
    }
    static std::string SysName(int host) { return s_printers.SysName(host); }

    static CVekPrinterNet s_printers;
    std::unique_ptr<CNamespaceScope> m_client;
};

CVekPrinterNet VekSelectNet::s_printers;

// The supported printer in each mode: by port over IPv4, for the browser by
// an IPv6 port (answered in brackets), and by a numeric try address.
TEST_F(VekSelectNet, EachModeSelectsTheSupportedPrinter)
{
    struct Row {
        int16_t mode;
        std::string port;
        std::string tryAddress;
        std::string answered;
    } rows[] = {
        {kVekSelectByPort, "IP_" + s_printers.net->ipv4(1), "", s_printers.net->ipv4(1)},
        {kVekSelectForBrowser, "IP_" + s_printers.net->ipv6(1), "", "[" + s_printers.net->ipv6(1) + "]"},
        {kVekSelectByTryAddress, "", s_printers.net->ipv4(1), s_printers.net->ipv4(1)},
        {kVekSelectByTryAddress, "", s_printers.net->ipv6(1), s_printers.net->ipv6(1)},
    };
    for (const Row &row : rows) {
        JOMVEK_DEVICE device = OpenIn(row.mode);
        vek.SetText(device, JOMVEK_ATTR_TRY_ADDRESS, row.tryAddress.c_str());
        EXPECT_EQ(SelectNet(device, row.port.c_str()), kVekSuccess) << row.mode << " " << row.port;
        EXPECT_EQ(StringValue(device, JOMVEK_OPT_NETWORK_ADDRESS), row.answered);
        // The browser's mode does not refresh the options: no host name.
        const std::string name = row.mode == kVekSelectForBrowser ? "" : SysName(1);
        EXPECT_EQ(StringValue(device, "SysName"), name) << row.mode << " " << row.port;
        EXPECT_EQ(StringValue(device, JOMVEK_OPT_HOST_NAME), name) << row.mode << " " << row.port;
        EXPECT_EQ(SnmpVersion(device), 1);
        Close(device);
    }
}

// The tray calls and the media colour read the selected printer's records.
TEST_F(VekSelectNet, TraysAndMediaColourOfTheSelectedPrinter)
{
    JOMVEK_DEVICE device = OpenIn(kVekSelectByTryAddress);
    vek.SetText(device, JOMVEK_ATTR_TRY_ADDRESS, s_printers.net->ipv4(1).c_str());
    ASSERT_EQ(SelectNet(device, nullptr), kVekSuccess);
    int32_t count = 0;
    ASSERT_EQ(vek.GetNumberOfInputTrayInfo(device, &count), 0);
    ASSERT_GT(count, 0);
    for (uint16_t tray = 0; tray < count; ++tray) {
        TIQInputTrayInfo record;
        ASSERT_EQ(vek.GetInputTrayInfo(device, tray, &record), 0) << tray;
        char color[256] = "";
        ASSERT_EQ(vek.GetValueString(device, JOMVEK_OPT_MEDIA_COLOR, tray, color), 0) << tray;
        EXPECT_EQ(std::string(color), std::string(record.mediaColor, strnlen(record.mediaColor, 64))) << tray;
    }
    int32_t countEx = 0;
    EXPECT_EQ(vek.GetNumberOfInputTrayInfoEx(device, &countEx), 0);
    char text[256];
    EXPECT_EQ(vek.GetValueString(device, "NoSuchKeyword", 0, text), kVekUnknownName);
    Close(device);
}

// The media colour reads the tray table of the printer current now: after
// a second selection it answers the second printer's colour, neither the
// first one's nor the failure of a table never read on the new handle.
TEST_F(VekSelectNet, MediaColourFollowsTheCurrentPrinter)
{
    const int hosts[] = {1, 4};
    ASSERT_NE(s_printers.Value(1, CVekPrinterNet::kFirstTrayColour),
              s_printers.Value(4, CVekPrinterNet::kFirstTrayColour));
    JOMVEK_DEVICE device = OpenIn(kVekSelectByTryAddress);
    for (int host : hosts) {
        vek.SetText(device, JOMVEK_ATTR_TRY_ADDRESS, s_printers.net->ipv4(host).c_str());
        ASSERT_EQ(SelectNet(device, nullptr), kVekSuccess) << host;
        EXPECT_EQ(StringValue(device, JOMVEK_OPT_MEDIA_COLOR), s_printers.Value(host, CVekPrinterNet::kFirstTrayColour))
            << "host " << host;
    }
    Close(device);
}

// The set-up's SNMP versions and its failures (mode 3, answer 1 and no
// printer current on failure).
TEST_F(VekSelectNet, SetUpVersionsModelAndCommunity)
{
    struct Row {
        const char *what;
        int host;
        int32_t fixedVersion;  // 0: not fixed
        const char *community;  // null: not given
        int32_t result;
        int32_t version;  // answered by "_JOMVEK_SNMPVersion" after success
    } rows[] = {
        {"SNMPv3-only printer: fallback", 2, 0, nullptr, kVekSuccess, 2},
        {"SNMPv3-only printer, fixed to SNMPv3", 2, 2, nullptr, kVekSuccess, 2},
        {"SNMPv3-only printer, fixed to SNMPv1", 2, 1, nullptr, kVekInternalError, 0},
        {"another model", 3, 0, nullptr, kVekInternalError, 0},
        {"the community of the printer", 1, 0, "public", kVekSuccess, 1},
        {"a community the printer refuses", 1, 1, "not-this-one", kVekInternalError, 0},
    };
    for (const Row &row : rows) {
        JOMVEK_DEVICE device = OpenIn(kVekSelectByTryAddress);
        vek.SetText(device, JOMVEK_ATTR_TRY_ADDRESS, s_printers.net->ipv4(row.host).c_str());
        if (row.fixedVersion != 0)
            vek.SetInt(device, JOMVEK_ATTR_SNMP_VERSION, row.fixedVersion);
        if (row.community != nullptr)
            vek.SetText(device, JOMVEK_ATTR_COMMUNITY, row.community);
        EXPECT_EQ(SelectNet(device, nullptr), row.result) << row.what;
        if (row.result == kVekSuccess) {
            EXPECT_EQ(SnmpVersion(device), row.version) << row.what;
            EXPECT_EQ(StringValue(device, "SysName"), SysName(row.host)) << row.what;
        } else {
            EXPECT_TRUE(NoPrinter(device)) << row.what;
        }
        Close(device);
    }
}

// A failed selection releases the printer selected before it.
TEST_F(VekSelectNet, FailedSelectionLeavesNoPrinterCurrent)
{
    JOMVEK_DEVICE device = OpenIn(kVekSelectByTryAddress);
    vek.SetText(device, JOMVEK_ATTR_TRY_ADDRESS, s_printers.net->ipv4(1).c_str());
    ASSERT_EQ(SelectNet(device, nullptr), kVekSuccess);
    vek.SetText(device, JOMVEK_ATTR_TRY_ADDRESS, s_printers.net->ipv4(3).c_str());
    EXPECT_EQ(SelectNet(device, nullptr), kVekInternalError);
    EXPECT_TRUE(NoPrinter(device));
    EXPECT_EQ(StringValue(device, JOMVEK_OPT_NETWORK_ADDRESS), "");
    Close(device);
}

}  // namespace
