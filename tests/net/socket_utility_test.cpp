// The IPv6-capable socket utility (the variant a Winsock with getaddrinfo
// gives): classification, normalisation, comparison, interface availability
// and the service database.
#include <gtest/gtest.h>

#include <string>
#include "CLurAutoRelease.h"
#include "CLurSocketUtility.h"
#include "LurSocketUtility.h"
#include "NLurSocketAPI.h"

namespace {

typedef ILurNetworkAddress A;

TEST(SocketUtility, TheIPv6CapableVariantIsChosen)
{
    EXPECT_TRUE(NLurSocketAPI::has_addrinfo());
    // The cast gives null both for a null instance and for an instance of another class, so either
    // one fails here.
    EXPECT_NE(nullptr, dynamic_cast<CLurSocketUtilityIPv6 *>(lur_socket_utility_instance()));
}

struct ClassifyCase {
    const char *text;
    ELurStatus status;
    A::EProtocol protocol;
};

class Classify : public ::testing::TestWithParam<ClassifyCase> {};

// The protocol starts as kIPv4, so the failing rows, which expect kNoProtocol, also prove that a
// failure overwrites the output.
TEST_P(Classify, RecognisesNumericTextsOnly)
{
    const ClassifyCase &c = GetParam();
    A::EProtocol protocol = A::kIPv4;
    EXPECT_EQ(c.status, lur_classify_address(c.text, &protocol)) << c.text;
    EXPECT_EQ(c.protocol, protocol) << c.text;
    bool is = !c.protocol;
    EXPECT_EQ(c.status, lur_is_address(c.text, &is));
    // The bool is checked only after success. What a failing call leaves in it is not pinned down
    // here.
    if (c.status == kLurOk) {
        EXPECT_EQ(c.protocol != A::kNoProtocol, is);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Classify,
    ::testing::Values(ClassifyCase{"192.168.1.10", kLurOk, A::kIPv4}, ClassifyCase{"fe80::1", kLurOk, A::kIPv6},
                      ClassifyCase{"fe80::1%4", kLurOk, A::kIPv6}, ClassifyCase{"::1", kLurOk, A::kIPv6},
                      ClassifyCase{"0000000a:00004c123456", kLurOk, A::kIPX},
                      ClassifyCase{"255.255.255.255", kLurOk, A::kIPv4},
                      ClassifyCase{"printer", kLurFailed, A::kNoProtocol},
                      // 21 characters in the IPX layout, but not hexadecimal
                      ClassifyCase{"0000000g:00004c12345z", kLurFailed, A::kNoProtocol},
                      ClassifyCase{"", kLurFailed, A::kNoProtocol}));

TEST(SocketUtility, NullTextIsNoAddress)
{
    // Starting from kIPv4 shows that null text still writes kNoProtocol instead of returning early
    // with the output untouched.
    A::EProtocol protocol = A::kIPv4;
    EXPECT_EQ(kLurFailed, lur_classify_address(nullptr, &protocol));
    EXPECT_EQ(A::kNoProtocol, protocol);
}

struct NormalizeCase {
    const char *text;
    const char *canonical;
};

class Normalize : public ::testing::TestWithParam<NormalizeCase> {};

// IPv6 texts come back in lower case, without leading zeros and with the run of zero groups
// shortened: 2001:0db8:0000:0000:0000:0000:0000:000a becomes 2001:db8::a. The IPX row must come
// back unchanged, capitals included.
TEST_P(Normalize, GivesTheTextTheSystemPrints)
{
    ILurByteString *out = nullptr;
    ASSERT_EQ(kLurOk, lur_normalize_address(GetParam().text, &out)) << GetParam().text;
    CLurAutoRelease<ILurByteString> hold(out);
    // The failure message is built from pointer and length, so it does not depend on a terminating
    // zero.
    EXPECT_TRUE(out->equals(GetParam().canonical)) << std::string(out->data(), out->length());
}

// (Scope suffixes are printed by number on Windows; Wine prints interface
// names, so that case is checked with the Linux stand-ins only.)
INSTANTIATE_TEST_SUITE_P(Texts, Normalize,
                         ::testing::Values(NormalizeCase{"FE80:0:0:0:0:0:0:1", "fe80::1"},
                                           NormalizeCase{"2001:0db8:0000:0000:0000:0000:0000:000a", "2001:db8::a"},
                                           NormalizeCase{"192.168.1.10", "192.168.1.10"},
                                           NormalizeCase{"0000000A:00004C123456", "0000000A:00004C123456"}));

TEST(SocketUtility, NormalizeOfAHostNameFails)
{
    ILurByteString *out = nullptr;
    EXPECT_EQ(kLurFailed, lur_normalize_address("printer", &out));
    EXPECT_EQ(nullptr, out);
}

TEST(SocketUtility, CompareUsesCanonicalBytes)
{
    struct { const char *a, *b; bool same; } cases[] = {
        {"fe80::1", "FE80:0:0:0:0:0:0:1", true},
        {"10.0.0.1", "10.0.0.2", false},
        // IPX texts stand as they are: letter case counts.
        {"0000000A:00004C123456", "0000000a:00004c123456", false},
        {"0000000a:00004c123456", "0000000a:00004c123456", true},
    };
    for (auto &c : cases) {
        // Starting from the opposite of the expected answer makes a call that returns kLurOk
        // without writing its output fail on the next check.
        bool same = !c.same;
        EXPECT_EQ(kLurOk, lur_compare_address(c.a, c.b, &same)) << c.a << " " << c.b;
        EXPECT_EQ(c.same, same) << c.a << " " << c.b;
    }
    bool same = true;
    // Both texts are identical, yet neither is a numeric address. The call must fail instead of
    // falling back to a plain text match.
    EXPECT_EQ(kLurFailed, lur_compare_address("printer", "printer", &same));
}

TEST(SocketUtility, HasInterfaceArguments)
{
    EXPECT_EQ(kLurBadArgument, lur_has_interface(A::kIPv4, nullptr));
    bool out = true;
    // The raw value 3 is answered with success and false, not with kLurBadArgument. Because out
    // starts as true, the false must have been written by the call.
    EXPECT_EQ(kLurOk, lur_has_interface(static_cast<A::EProtocol>(3), &out));
    EXPECT_FALSE(out);
}

TEST(SocketUtility, ServicePortOfSnmpIs161InHostOrder)
{
    uint16_t port = 0;
    ASSERT_EQ(kLurOk, lur_get_service_port("snmp", A::kIPv4, &port));
    // A port left in network order would read as 41216 (161 * 256) on a little-endian machine.
    EXPECT_EQ(161, port);
    EXPECT_EQ(kLurFailed, lur_get_service_port("no-such-service-here", A::kIPv4, &port));
}

TEST(SocketUtility, HostAddressRefusesIPX)
{
    ILurNetworkAddress *out = nullptr;
    // IPX gets kLurNotSupported here, a different status from the kLurFailed that unusable texts
    // get above.
    EXPECT_EQ(kLurNotSupported, lur_get_host_address(A::kIPX, &out));
    EXPECT_EQ(nullptr, out);
}

TEST(SocketUtilityText, IPXAndIPv4Forms)
{
    // The layout is eight hexadecimal digits, a colon and twelve more, 21 characters in all. The
    // refused rows have 20 characters, a dash for the colon, and 22 characters.
    struct { const char *text; bool ipx; } ipx[] = {
        {"0000000a:00004c123456", true}, {"0000000A:00004C123456", true},
        {"0000000a:00004c12345", false}, {"0000000a-00004c123456", false}, {"0000000a:00004c1234567", false}};
    for (auto &c : ipx)
        EXPECT_EQ(c.ipx, CLurSocketUtility::is_ipx_text(c.text)) << c.text;
    // The refused rows break one rule each: a part above 255, a character after the last part,
    // only three parts, and no dotted form at all. Leading zeros are accepted.
    struct { const char *text; bool ipv4; } ipv4[] = {
        {"192.168.1.10", true}, {"192.168.1.256", false}, {"1.2.3.4x", false}, {"1.2.3", false},
        {"010.001.000.009", true}, {"fe80::1", false}};
    for (auto &c : ipv4) {
        // Only the return value is checked, so this test does not say which numbers "010" and the
        // like produce.
        unsigned int parts[4];
        EXPECT_EQ(c.ipv4, CLurSocketUtility::scan_ipv4_text(c.text, parts)) << c.text;
    }
}

}  // namespace
