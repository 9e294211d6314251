// Datagram sockets over loopback, IPv4 and IPv6: binding, round trips with
// the sender's text and port, zero-length and oversized datagrams, time-outs,
// the send checks and the IPv6 group parser.
#include <gtest/gtest.h>

#include <chrono>
#include <string.h>
#include <string>
#include "CLurAutoRelease.h"
#include "DataGramSocket.h"
#include "ILurDataGramSocket.h"

namespace {

// Drives real sockets from creation to destruction, mostly by sending from one socket to another
// in the same process. The Loopback tests run once for each address family; the port is chosen by
// the system, so a sender learns it from the receiver's local address. Small guards destroy the
// sockets and destination addresses at the end of a test, while a sender address given out by
// receive belongs to the test, which releases it itself. The remaining tests cover cases tied to
// one family and feed a table of texts to the static IPv6 parser.
typedef ILurNetworkAddress A;

// Owns one socket for the length of a test. A failed creation does not stop the constructor: it is
// kept in status, and p may then be null, so a test that expects success checks status before it
// relies on p or port(). Port 0 leaves the choice to the system.
struct Socket {
    explicit Socket(A::EProtocol protocol, uint16_t port = 0) : p(nullptr)
    {
        status = lur_create_datagram_socket_on_port(protocol, port, &p);
    }
    ~Socket()
    {
        if (p != nullptr)
            p->destroy();
    }
    // Gives the port really bound, not the one asked for, and needs a socket that was created.
    uint16_t port() const { return p->get_local_address()->get_port(); }
    ILurDataGramSocket *p;
    ELurStatus status;
};

// Owns a destination address. It takes any text without a check of its own, so a test can hold an
// empty or malformed address and see send refuse it.
struct Address {
    Address(const char *text, A::EProtocol protocol, uint16_t port) : p(lur_create_network_address())
    {
        p->set_endpoint(text, protocol, port);
    }
    ~Address() { p->destroy(); }
    ILurNetworkAddress *p;
};

// One test parameter: loopback is where datagrams are sent and come from, any is the text a
// freshly bound socket reports as its own address.
struct Family {
    A::EProtocol protocol;
    const char *loopback;
    const char *any;
};

class Loopback : public ::testing::TestWithParam<Family> {};

TEST_P(Loopback, SocketIsBoundToAnyAddressAndASystemPort)
{
    Socket s(GetParam().protocol);
    ASSERT_EQ(kLurOk, s.status);
    const ILurNetworkAddress *local = s.p->get_local_address();
    ASSERT_NE(nullptr, local->get_address());
    EXPECT_STREQ(GetParam().any, local->get_address());
    EXPECT_EQ(GetParam().protocol, local->get_protocol());
    EXPECT_NE(0, local->get_port());
}

TEST_P(Loopback, RoundTripReportsSenderTextAndPort)
{
    Socket receiver(GetParam().protocol), sender(GetParam().protocol);
    ASSERT_EQ(kLurOk, receiver.status);
    ASSERT_EQ(kLurOk, sender.status);
    Address to(GetParam().loopback, GetParam().protocol, receiver.port());
    const char payload[] = "sysObjectID";
    // The receiver is already bound, so the datagram waits in its queue until receive is called.
    // The length is 12: eleven letters and the closing zero, which must arrive too.
    ASSERT_EQ(kLurOk, sender.p->send(payload, sizeof(payload), to.p));

    char buffer[64];
    // A value no receive would give, so a call that succeeds without setting the length is
    // noticed.
    int32_t received = -7;
    ILurNetworkAddress *from = nullptr;
    ASSERT_EQ(kLurOk, receiver.p->receive(buffer, sizeof(buffer), 2000, &received, &from));
    // Takes over the sender address at once, so it is released even when a later assertion leaves
    // the test early.
    CLurAutoRelease<ILurNetworkAddress> hold(from);
    ASSERT_EQ(static_cast<int32_t>(sizeof(payload)), received);
    EXPECT_EQ(0, memcmp(payload, buffer, sizeof(payload)));
    ASSERT_NE(nullptr, from);
    EXPECT_STREQ(GetParam().loopback, from->get_address());
    EXPECT_EQ(GetParam().protocol, from->get_protocol());
    EXPECT_EQ(sender.port(), from->get_port());
}

TEST_P(Loopback, ZeroLengthDatagramIsReceived)
{
    Socket receiver(GetParam().protocol), sender(GetParam().protocol);
    Address to(GetParam().loopback, GetParam().protocol, receiver.port());
    char none = 0;
    ASSERT_EQ(kLurOk, sender.p->send(&none, 0, to.p));
    char buffer[16];
    int32_t received = -7;
    ILurNetworkAddress *from = nullptr;
    ASSERT_EQ(kLurOk, receiver.p->receive(buffer, sizeof(buffer), 2000, &received, &from));
    CLurAutoRelease<ILurNetworkAddress> hold(from);
    EXPECT_EQ(0, received);
    ASSERT_NE(nullptr, from);
    EXPECT_EQ(sender.port(), from->get_port());
}

TEST_P(Loopback, OversizedDatagramFailsAndIsConsumed)
{
    Socket receiver(GetParam().protocol), sender(GetParam().protocol);
    Address to(GetParam().loopback, GetParam().protocol, receiver.port());
    char big[100];
    memset(big, 'x', sizeof(big));
    ASSERT_EQ(kLurOk, sender.p->send(big, sizeof(big), to.p));
    char small[10];
    int32_t received = 0;
    ILurNetworkAddress *from = reinterpret_cast<ILurNetworkAddress *>(&received);
    // 100 bytes are waiting and the buffer holds 10. The call must fail rather than hand over the
    // first 10 as if they were the whole datagram.
    EXPECT_EQ(kLurReceiveFailed, receiver.p->receive(small, sizeof(small), 2000, &received, &from));
    EXPECT_EQ(-1, received);
    // The sender is known, so the caller can tell a stranger's datagram.
    ASSERT_NE(nullptr, from);
    EXPECT_EQ(sender.port(), from->get_port());
    EXPECT_STREQ(GetParam().loopback, from->get_address());
    // Ownership passes to the caller even though the receive failed, so the address is destroyed
    // here and the pointer cleared before it is used again.
    from->destroy();
    from = nullptr;
    // The rest of the datagram is gone, not delivered as a second one.
    EXPECT_EQ(kLurTimeout, receiver.p->receive(small, sizeof(small), 0, &received, &from));
}

TEST_P(Loopback, TimeOutZeroReturnsAtOnceAndKeepsTheLength)
{
    Socket s(GetParam().protocol);
    char buffer[16];
    // An arbitrary mark: a time-out must leave the caller's length as it was, unlike a failed
    // receive, which sets it to -1.
    int32_t received = 1234;
    ILurNetworkAddress *from = nullptr;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(kLurTimeout, s.p->receive(buffer, sizeof(buffer), 0, &received, &from));
    auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(1234, received);
    EXPECT_EQ(nullptr, from);
    EXPECT_LT(spent, std::chrono::milliseconds(200));
}

TEST_P(Loopback, TimeOutIsMeasuredInMilliseconds)
{
    Socket s(GetParam().protocol);
    char buffer[16];
    int32_t received = 1234;
    ILurNetworkAddress *from = nullptr;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(kLurTimeout, s.p->receive(buffer, sizeof(buffer), 1300, &received, &from));
    auto spent = std::chrono::steady_clock::now() - start;
    // The 50 ms below 1300 allow for a coarse timer. A wait cut to whole seconds would end near
    // 1000 ms and fail here.
    EXPECT_GE(spent, std::chrono::milliseconds(1250));
    EXPECT_LT(spent, std::chrono::milliseconds(3000));
    EXPECT_EQ(1234, received);
}

TEST_P(Loopback, SendRefusesMissingAndMalformedDestinations)
{
    Socket s(GetParam().protocol);
    char data[4] = {1, 2, 3, 4};
    Address ok(GetParam().loopback, GetParam().protocol, 9);
    Address empty("", GetParam().protocol, 9);
    Address name("printer", GetParam().protocol, 9);
    // Each call has one thing wrong with it, so the refusal can only come from that. The last one
    // shows that a host name is refused, not looked up.
    EXPECT_EQ(kLurBadArgument, s.p->send(nullptr, 4, ok.p));
    EXPECT_EQ(kLurBadArgument, s.p->send(data, 4, nullptr));
    EXPECT_EQ(kLurBadArgument, s.p->send(data, 4, empty.p));
    EXPECT_EQ(kLurBadArgument, s.p->send(data, 4, name.p));
}

TEST_P(Loopback, ReceiveArgumentsAreChecked)
{
    Socket s(GetParam().protocol);
    char buffer[4];
    int32_t received = 0;
    ILurNetworkAddress *from = nullptr;
    // The time-out is 0, so a call that slipped past the checks would return at once instead of
    // hanging the test.
    EXPECT_EQ(kLurBadArgument, s.p->receive(nullptr, 4, 0, &received, &from));
    EXPECT_EQ(kLurBadArgument, s.p->receive(buffer, 4, 0, nullptr, &from));
    EXPECT_EQ(kLurBadArgument, s.p->receive(buffer, 4, 0, &received, nullptr));
}

INSTANTIATE_TEST_SUITE_P(Families, Loopback,
                         ::testing::Values(Family{A::kIPv4, "127.0.0.1", "0.0.0.0"},
                                           Family{A::kIPv6, "::1", "::"}),
                         [](const ::testing::TestParamInfo<Family> &p) {
                             // Test names may hold only letters, digits and underscores, so the
                             // address texts cannot serve as names.
                             return p.param.protocol == A::kIPv4 ? std::string("IPv4") : std::string("IPv6");
                         });

TEST(DataGramSocket, UnknownProtocolIsRefused)
{
    // Starts as a non-null junk value, so the null check below proves that a refused creation
    // clears the output.
    ILurDataGramSocket *s = reinterpret_cast<ILurDataGramSocket *>(&s);
    EXPECT_EQ(kLurBadArgument, lur_create_datagram_socket(static_cast<A::EProtocol>(3), &s));
    EXPECT_EQ(nullptr, s);
    EXPECT_EQ(kLurBadArgument, lur_create_datagram_socket(A::kIPv4, nullptr));
}

TEST(DataGramSocket, BoundPortInUseIsAnAddressFailure)
{
    Socket first(A::kIPv4);
    ASSERT_EQ(kLurOk, first.status);
    // first is still alive and holds the port, which is what makes this bind fail.
    Socket second(A::kIPv4, first.port());
    EXPECT_EQ(kLurAddressFailed, second.status);
    EXPECT_EQ(nullptr, second.p);
}

TEST(DataGramSocket, IPv4SocketRefusesAnIPv6Destination)
{
    Socket s(A::kIPv4);
    Address to("::1", A::kIPv6, 9);
    char data[1] = {0};
    EXPECT_EQ(kLurBadArgument, s.p->send(data, 1, to.p));
}

TEST(DataGramSocket, BroadcastFlagIsANoOpForIPv6)
{
    Socket v6(A::kIPv6);
    EXPECT_EQ(kLurOk, v6.p->set_broadcast(true));
    Socket v4(A::kIPv4);
    EXPECT_EQ(kLurOk, v4.p->set_broadcast(true));
    EXPECT_EQ(kLurOk, v4.p->set_broadcast(false));
}

TEST(DataGramSocket, JoinsMulticastGroups)
{
    Socket v4(A::kIPv4), v6(A::kIPv6);
    // The three calls are all refusals, and the status tells them apart: a text that is no IPv4
    // address fails, while a text the IPv6 parser rejects and a null text are bad arguments.
    EXPECT_EQ(kLurFailed, v4.p->join_multicast_group("printer"));
    EXPECT_EQ(kLurBadArgument, v6.p->join_multicast_group("1::"));
    EXPECT_EQ(kLurBadArgument, v4.p->join_multicast_group(nullptr));
}

// One text for the parser. bytes is compared only when status is kLurOk, so refused texts leave it
// empty.
struct GroupCase {
    const char *text;
    ELurStatus status;
    unsigned char bytes[16];
};

class ParseIPv6 : public ::testing::TestWithParam<GroupCase> {};

TEST_P(ParseIPv6, ExpandsAndReadsEightGroups)
{
    unsigned char out[16];
    // Fills the output with a value that no expected address contains, so a zero byte the parser
    // forgot to write is noticed.
    memset(out, 0xEE, sizeof(out));
    const GroupCase &c = GetParam();
    ASSERT_EQ(c.status, DataGramSocket::parse_ipv6_address(c.text, out)) << (c.text ? c.text : "(null)");
    if (c.status == kLurOk) {
        EXPECT_EQ(0, memcmp(c.bytes, out, 16)) << c.text;
    }
}

// In "fe80::12:3456" three groups are written, so the double colon stands for five zero groups: fe
// 80, ten zero bytes, then 00 12 34 56. A text that ends in the double colon is refused, as is one
// with fewer than eight groups and no double colon.
INSTANTIATE_TEST_SUITE_P(
    Groups, ParseIPv6,
    ::testing::Values(
        GroupCase{"ff02::1", kLurOk, {0xff, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01}},
        GroupCase{"::1", kLurOk, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01}},
        GroupCase{"fe80::12:3456", kLurOk, {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x12, 0x34, 0x56}},
        GroupCase{"ff05:1:2:3:4:5:6:7", kLurOk, {0xff, 0x05, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7}},
        GroupCase{"1::", kLurBadArgument, {}}, GroupCase{"::", kLurBadArgument, {}},
        GroupCase{"ff02:1", kLurBadArgument, {}}, GroupCase{"12345::1", kLurBadArgument, {}},
        // Expansions that would not fit 43 characters are refused, not cut.
        GroupCase{"ffff:ffff:ffff:ffff:ffff:ffff:ffff::ffffffffffff", kLurBadArgument, {}},
        GroupCase{nullptr, kLurBadArgument, {}}));

}  // namespace
