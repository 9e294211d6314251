// The argument checks and state rules of the TIQ functions, through the
// library loaded by name.  Nothing here reaches the network: every call is
// refused before a request is made, or fails on an address of the wrong
// kind.
#include <gtest/gtest.h>

#include <limits.h>
#include <string.h>
#include <functional>
#include <string>
#include <vector>
#include "TIQApiCallCases.h"
#include "TIQApiLoader.h"

namespace {

using namespace tiq_test;

// The states of a handle that need no printer.
enum EHandleState {
    kMade,        // TIQInit only
    kReaderOnly,  // after a set-up that its option reader refused
};

class HandleStateTest : public ::testing::TestWithParam<EHandleState> {};

TEST_P(HandleStateTest, EveryCallAnswersAsItsStateRequires)
{
    TIQ_REQUIRE_API(api);
    CTIQHandleScope handle(api);
    ASSERT_EQ(0, handle.status());
    ASSERT_NE(nullptr, handle.get());
    if (GetParam() == kReaderOnly) {
        // Transport 3 passes the argument check; the new option reader's
        // Init refuses it, so the handle keeps that reader and no
        // device-information reader.
        ASSERT_EQ(-2, api->TIQInitDevice(handle.get(), "192.0.2.1", 3, 100, 0));
    }
    for (const CCallCase &c : call_cases()) {
        int32_t expected = GetParam() == kMade ? c.made : c.readerOnly;
        int32_t got = c.call(*api, handle.get());
        if (expected == kReaderAnswers)
            EXPECT_NE(-8, got) << c.name;
        else
            EXPECT_EQ(expected, got) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(States, HandleStateTest, ::testing::Values(kMade, kReaderOnly),
                         [](const ::testing::TestParamInfo<EHandleState> &p) {
                             return std::string(p.param == kMade ? "Made" : "ReaderOnly");
                         });

// A handle that was released, and a pointer that never was a handle.
enum EStaleHandle { kReleased, kForeign };

class StaleHandleTest : public ::testing::TestWithParam<EStaleHandle> {};

TEST_P(StaleHandleTest, EveryCallRefusesItWithoutTouchingIt)
{
    TIQ_REQUIRE_API(api);
    // A live handle first, so that the released one's memory is not given
    // to it again.
    CTIQHandleScope live(api);
    ASSERT_EQ(0, live.status());
    static unsigned char foreign[4096];
    memset(foreign, 0xA5, sizeof foreign);
    TIQHandle stale = foreign;
    if (GetParam() == kReleased) {
        ASSERT_EQ(0, api->TIQInit(&stale));
        ASSERT_EQ(-2, api->TIQInitDevice(stale, "192.0.2.1", 3, 100, 0));   // gives it an option reader
        api->TIQUnInit(stale);
    }
    for (const CCallCase &c : call_cases())
        EXPECT_EQ(stale_answer(c), c.call(*api, stale)) << c.name;

    TIQUsmParam usm;
    memset(&usm, 0, sizeof(usm));
    int32_t found = 4711;
    EXPECT_EQ(-2, api->TIQFindDeviceSNMP(stale, "127.0.0.1", kTIQTransportIPv4, 100, 0, &found));
    EXPECT_EQ(-2, api->TIQFindDeviceSNMPEx(stale, "127.0.0.1", kTIQTransportIPv4, 0, &usm, 100, 0, &found));
    EXPECT_EQ(4711, found);
    EXPECT_EQ(-2, api->TIQInitDevice(stale, "127.0.0.1", kTIQTransportIPv4, 100, 0));
    EXPECT_EQ(-2, api->TIQInitDeviceEx(stale, "127.0.0.1", kTIQTransportIPv4, 0, &usm, 100, 0));
    // Neither frees anything: a second release, and one of a foreign pointer.
    api->TIQFindClearFilter(stale);
    api->TIQFindResetPosition(stale);
    api->TIQUnInit(stale);
    api->TIQUnInit(stale);
    for (unsigned char byte : foreign)
        ASSERT_EQ(0xA5, byte) << "the foreign memory was written";

    // The live handle is untouched by all of it.
    EXPECT_EQ(0, api->TIQCommandString(live.get(), "CmdSetCommunityFind", "public"));
    EXPECT_EQ(-8, api->TIQRefreshOptions(live.get()));
}

INSTANTIATE_TEST_SUITE_P(Handles, StaleHandleTest, ::testing::Values(kReleased, kForeign),
                         [](const ::testing::TestParamInfo<EStaleHandle> &p) {
                             return std::string(p.param == kReleased ? "Released" : "Foreign");
                         });

TEST(TIQHandleTest, InitWritesTheHandleOnlyOnSuccessAndNullsAreIgnored)
{
    TIQ_REQUIRE_API(api);
    EXPECT_EQ(-2, api->TIQInit(nullptr));
    TIQHandle a = nullptr, b = nullptr;
    ASSERT_EQ(0, api->TIQInit(&a));
    ASSERT_EQ(0, api->TIQInit(&b));
    EXPECT_NE(nullptr, a);
    EXPECT_NE(a, b) << "every TIQInit makes a handle of its own";
    api->TIQUnInit(a);
    api->TIQUnInit(b);
    // The functions without a result ignore a null handle.
    api->TIQUnInit(nullptr);
    api->TIQFindClearFilter(nullptr);
    api->TIQFindResetPosition(nullptr);
}

TEST(TIQHandleTest, CommandIntegerNeverTouchesItsValue)
{
    TIQ_REQUIRE_API(api);
    CTIQHandleScope handle(api);
    unsigned char value[16];
    memset(value, 0xA5, sizeof(value));
    EXPECT_EQ(-5, api->TIQCommandInteger(handle.get(), "CmdSetCommunityFind", value));
    for (unsigned char byte : value)
        ASSERT_EQ(0xA5, byte);
}

TEST(TIQHandleTest, FiftyOneFiltersAreAllAccepted)
{
    TIQ_REQUIRE_API(api);
    CTIQHandleScope handle(api);
    for (int i = 0; i < 51; ++i) {
        std::string filter = std::string(kSupportedPrefix) + "." + std::to_string(i);
        EXPECT_EQ(0, api->TIQFindAddFilter(handle.get(), filter.c_str())) << i;
    }
    EXPECT_EQ(0, api->TIQFindAddFilter(handle.get(), std::string(100, '1').c_str()));
    api->TIQFindClearFilter(handle.get());
    EXPECT_EQ(0, api->TIQFindAddFilter(handle.get(), kSupportedPrefix));
}

TEST(TIQHandleTest, TransportsWithoutAProtocolAreNeverAvailable)
{
    TIQ_REQUIRE_API(api);
    for (int32_t transport : {3, 4, 0, -1, 6, 255, INT32_MIN})
        EXPECT_EQ(0, api->TIQTransportAvailable(transport)) << transport;
    for (int32_t transport : {1, 2, 5}) {
        int16_t answer = api->TIQTransportAvailable(transport);
        EXPECT_TRUE(answer == 0 || answer == 1) << transport;
    }
}

// A find that is refused before it searches: the result count is left as
// the caller had it.
struct CFindCase {
    const char *name;
    int32_t transport;
    const char *address;
    int32_t expected;  // 0 stands for "any failure"
};

class RefusedFindTest : public ::testing::TestWithParam<CFindCase> {};

TEST_P(RefusedFindTest, AnswersAndLeavesFoundUnwritten)
{
    TIQ_REQUIRE_API(api);
    const CFindCase &c = GetParam();
    CTIQHandleScope handle(api);
    TIQUsmParam usm;
    memset(&usm, 0, sizeof(usm));
    for (bool ex : {false, true}) {
        int32_t found = 4711;
        int32_t status = ex ? api->TIQFindDeviceSNMPEx(handle.get(), c.address, c.transport, TIQ_SNMP_V1, &usm, 100, 0, &found)
                            : api->TIQFindDeviceSNMP(handle.get(), c.address, c.transport, 100, 0, &found);
        if (c.expected == 0)
            EXPECT_NE(0, status) << (ex ? "Ex" : "");
        else
            EXPECT_EQ(c.expected, status) << (ex ? "Ex" : "");
        EXPECT_EQ(4711, found) << (ex ? "Ex" : "");
        char b[4][TIQ_DEVICE_TEXT_SIZE];
        EXPECT_EQ(0, api->TIQGetDeviceNext(handle.get(), b[0], b[1], b[2], b[3]));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Finds, RefusedFindTest,
    ::testing::Values(CFindCase{"Transport3", 3, nullptr, -5},
                      CFindCase{"Transport3WithAddress", 3, "127.0.0.1", -5},
                      CFindCase{"Transport0", 0, nullptr, -2},
                      CFindCase{"Transport4", 4, nullptr, -2},
                      CFindCase{"Transport6", 6, nullptr, -2},
                      CFindCase{"TransportNegative", -1, "127.0.0.1", -2},
                      // 255.255.255.255 is no IPX address.
                      CFindCase{"IpxWithoutAddress", 2, nullptr, -2},
                      CFindCase{"IPv4TransportIPv6Address", 1, "ff02::1", -2},
                      CFindCase{"IPv6TransportIPv4Address", 5, "127.0.0.1", -2},
                      CFindCase{"IPv4TransportIpxAddress", 1, "00000001:0000c0a80101", -2},
                      CFindCase{"NoAddressAtAll", 1, "no address", 0}),
    [](const ::testing::TestParamInfo<CFindCase> &p) { return std::string(p.param.name); });

TEST(TIQHandleTest, FindAndSetUpRefuseNullArguments)
{
    TIQ_REQUIRE_API(api);
    CTIQHandleScope handle(api);
    TIQUsmParam usm;
    memset(&usm, 0, sizeof(usm));
    int32_t found = 4711;
    EXPECT_EQ(-2, api->TIQFindDeviceSNMP(nullptr, nullptr, 1, 100, 0, &found));
    EXPECT_EQ(-2, api->TIQFindDeviceSNMP(handle.get(), nullptr, 1, 100, 0, nullptr));
    EXPECT_EQ(-2, api->TIQFindDeviceSNMPEx(handle.get(), nullptr, 1, 0, nullptr, 100, 0, &found));
    EXPECT_EQ(-2, api->TIQFindDeviceSNMPEx(nullptr, nullptr, 1, 0, &usm, 100, 0, &found));
    EXPECT_EQ(4711, found);

    EXPECT_EQ(-2, api->TIQInitDevice(nullptr, "127.0.0.1", 1, 100, 0));
    EXPECT_EQ(-2, api->TIQInitDevice(handle.get(), nullptr, 1, 100, 0));
    EXPECT_EQ(-2, api->TIQInitDeviceEx(handle.get(), "127.0.0.1", 1, 0, nullptr, 100, 0));
    EXPECT_EQ(-2, api->TIQInitDeviceEx(nullptr, "127.0.0.1", 1, 0, &usm, 100, 0));
    // Refused by the export: no option reader is made.
    for (int32_t transport : {0, 4, 6, -1}) {
        EXPECT_EQ(-2, api->TIQInitDevice(handle.get(), "127.0.0.1", transport, 100, 0)) << transport;
        EXPECT_EQ(-2, api->TIQInitDeviceEx(handle.get(), "127.0.0.1", transport, 0, &usm, 100, 0)) << transport;
    }
    EXPECT_EQ(-8, api->TIQRefreshOptions(handle.get()));
    EXPECT_EQ(0, api->TIQIsSupportedOID(handle.get(), ""));
}

TEST(TIQHandleTest, RepeatedRefusedSetUpsKeepOneReaderEach)
{
    TIQ_REQUIRE_API(api);
    CTIQHandleScope handle(api);
    TIQUsmParam usm;
    memset(&usm, 0, sizeof(usm));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(-2, api->TIQInitDevice(handle.get(), "192.0.2.1", 3, 100, 0));
        EXPECT_EQ(-2, api->TIQInitDeviceEx(handle.get(), "192.0.2.1", 3, TIQ_SNMP_V3, &usm, 100, 0));
    }
    EXPECT_EQ(1, api->TIQIsSupportedOID(handle.get(), ""));
    int32_t count = 0;
    EXPECT_EQ(-8, api->TIQGetNumberOfStorageInfo(handle.get(), &count));
}

}  // namespace
