// A Windows without "ws2_32.dll": Winsock is bound from "wsock32.dll",
// which has no getaddrinfo, getnameinfo or freeaddrinfo, and the socket
// utility is the IPv4-only variant.  Runs in a process of its own.
#include <gtest/gtest.h>

#include <lurplat_test.h>
#include "CLurAutoRelease.h"
#include "CLurSocketUtility.h"
#include "ILurDataGramSocket.h"
#include "LurSocketUtility.h"
#include "NLurSocketAPI.h"

namespace {

// Runs the socket layer with ws2_32.dll hidden, so that binding Winsock has to fall back to
// wsock32.dll. A namespace-scope object hides the module during static initialisation, before main
// starts a test. The tests then check which functions were bound, run a table of address texts
// through classification and normalisation, and pass one datagram over loopback.
typedef ILurNetworkAddress A;

// Before anything in the process binds Winsock.
struct HideWinsock2 {
    HideWinsock2() { lurplat_hide_module("ws2_32.dll"); }
} g_hide_winsock2;

TEST(Wsock32Fallback, BindsTheOldLibraryWithoutAddressInformation)
{
    ASSERT_EQ(kLurOk, NLurSocketAPI::load());
    EXPECT_FALSE(NLurSocketAPI::has_addrinfo());
    EXPECT_NE(nullptr, GetModuleHandleA("wsock32.dll"));
    EXPECT_EQ(nullptr, GetModuleHandleA("ws2_32.dll"));
    EXPECT_NE(nullptr, NLurSocketAPI::p_select);
    EXPECT_EQ(nullptr, NLurSocketAPI::p_getaddrinfo);
    // The cast yields null for an instance of an unrelated class, so this pins the concrete
    // variant and not just the interface.
    EXPECT_NE(nullptr, dynamic_cast<CLurSocketUtilityIPv4 *>(lur_socket_utility_instance()));
}

struct Case {
    const char *text;
    ELurStatus status;
    A::EProtocol protocol;
    const char *canonical;
};

class IPv4OnlyUtility : public ::testing::TestWithParam<Case> {};

TEST_P(IPv4OnlyUtility, RecognisesIPv4AndIPXTextsByTheirForm)
{
    const Case &c = GetParam();
    // Starts at a value that no row expects, so a call that leaves the output untouched fails for
    // the rejected texts too.
    A::EProtocol protocol = A::kIPv6;
    EXPECT_EQ(c.status, lur_classify_address(c.text, &protocol)) << c.text;
    EXPECT_EQ(c.protocol, protocol) << c.text;
    ILurByteString *canonical = nullptr;
    EXPECT_EQ(c.status, lur_normalize_address(c.text, &canonical)) << c.text;
    // Holds the string before the ASSERT below, which returns from the test when it fails.
    CLurAutoRelease<ILurByteString> hold(canonical);
    if (c.canonical != nullptr) {
        ASSERT_NE(nullptr, canonical);
        EXPECT_TRUE(canonical->equals(c.canonical)) << canonical->data();
    }
}

// Leading zeros count as decimal: "010" becomes 10, where an octal reading would give 8. 256 is
// one more than a byte holds, and a host name such as "printer" is reported as not found.
INSTANTIATE_TEST_SUITE_P(
    Texts, IPv4OnlyUtility,
    ::testing::Values(Case{"192.168.1.10", kLurOk, A::kIPv4, "192.168.1.10"},
                      Case{"010.001.000.009", kLurOk, A::kIPv4, "10.1.0.9"},
                      Case{"0000000A:00004C123456", kLurOk, A::kIPX, "0000000A:00004C123456"},
                      Case{"fe80::1", kLurNotFound, A::kNoProtocol, nullptr},
                      Case{"192.168.1.256", kLurNotFound, A::kNoProtocol, nullptr},
                      Case{"1.2.3.4x", kLurNotFound, A::kNoProtocol, nullptr},
                      Case{"printer", kLurNotFound, A::kNoProtocol, nullptr}));

TEST(Wsock32Fallback, AddressesAndSocketsStillWorkForIPv4)
{
    ILurNetworkAddress *a = lur_create_network_address();
    CLurAutoRelease<ILurNetworkAddress> hold_a(a);
    EXPECT_EQ(kLurNotFound, a->set_address("fe80::1"));
    EXPECT_EQ(kLurOk, a->set_address("127.0.0.1"));

    uint16_t port = 0;
    EXPECT_EQ(kLurOk, lur_get_service_port("snmp", A::kIPv4, &port));
    // The port is in host byte order; 161 in network order would read as 41216 on a little-endian
    // machine.
    EXPECT_EQ(161, port);

    ILurDataGramSocket *receiver = nullptr, *sender = nullptr;
    ASSERT_EQ(kLurOk, lur_create_datagram_socket(A::kIPv4, &receiver));
    CLurAutoRelease<ILurDataGramSocket> hold_r(receiver);
    ASSERT_EQ(kLurOk, lur_create_datagram_socket(A::kIPv4, &sender));
    CLurAutoRelease<ILurDataGramSocket> hold_s(sender);
    // No port was given when the receiver was created, so the sender's target takes the one the
    // socket reports.
    a->set_port(receiver->get_local_address()->get_port());
    ASSERT_EQ(kLurOk, sender->send("ping", 4, a));
    char buffer[8];
    int32_t received = 0;
    ILurNetworkAddress *from = nullptr;
    ASSERT_EQ(kLurOk, receiver->receive(buffer, sizeof(buffer), 2000, &received, &from));
    CLurAutoRelease<ILurNetworkAddress> hold_from(from);
    EXPECT_EQ(4, received);
    EXPECT_STREQ("127.0.0.1", from->get_address());

    // An IPv6 socket cannot even name its any-address without the resolver.
    ILurDataGramSocket *v6 = nullptr;
    EXPECT_EQ(kLurNotFound, lur_create_datagram_socket(A::kIPv6, &v6));
    EXPECT_EQ(nullptr, v6);
}

}  // namespace
