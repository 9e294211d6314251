// The Linux stand-ins seen through the product code and their hooks: the
// Windows behaviours of the Winsock stand-in, the start/clean-up balance,
// IPX's absence, the IP Helper adapter table and advapi32's answers.
#include <gtest/gtest.h>

#include <string.h>
#include <string>
#include <vector>
#include <lurplat_net_test.h>
#include "CLurAutoRelease.h"
#include "ILurDataGramSocket.h"
#include "LogRecorder.h"
#include "LurSocketUtility.h"
#include "NLurAdvapiAPI.h"
#include "NLurIpHelpAPI.h"
#include "NLurSocketAPI.h"

namespace {

using namespace NLurSocketAPI;
typedef ILurNetworkAddress A;

// A refused start does not count in startups, as FailedStartIsReportedAndNeverCleanedUp expects.
// The tests compare two snapshots instead of absolute totals, because the counters run on from
// test to test.
struct Counts {
    LONG startups, cleanups, active;
};

// Reads the counters through a function looked up by name in ws2_32.dll. GetModuleHandleA finds
// only a module that is already loaded, so load() must have run first, as SetUp does. If the
// export is missing, all three counts are zero.
Counts counts()
{
    HMODULE ws = GetModuleHandleA("ws2_32.dll");
    Counts c = {0, 0, 0};
    LurPlatWsCounts get = reinterpret_cast<LurPlatWsCounts>(reinterpret_cast<void *>(GetProcAddress(ws, kLurPlatWsCounts)));
    if (get != nullptr)
        get(&c.startups, &c.cleanups, &c.active);
    return c;
}

// Makes later WSAStartup calls fail with the given code until it is called again with 0. The
// ASSERT leaves only this helper, so a test goes on after a failed lookup with the failure
// recorded.
void fail_startup(int code)
{
    HMODULE ws = GetModuleHandleA("ws2_32.dll");
    LurPlatWsFailStartup set =
        reinterpret_cast<LurPlatWsFailStartup>(reinterpret_cast<void *>(GetProcAddress(ws, kLurPlatWsFailStartup)));
    ASSERT_NE(nullptr, set);
    set(code);
}

// Replaces the adapter table that the IP Helper calls report. A count of 0 sets a table with no
// adapters, whereas null with -1 removes the table.
void set_adapters(const LurPlatAdapter *table, int count)
{
    // The library has to be loaded before GetModuleHandleA can find it. SetUp loads only the
    // socket functions.
    ASSERT_EQ(kLurOk, NLurIpHelpAPI::load());
    HMODULE ip = GetModuleHandleA("iphlpapi.dll");
    LurPlatIpHelpSetAdapters set = reinterpret_cast<LurPlatIpHelpSetAdapters>(
        reinterpret_cast<void *>(GetProcAddress(ip, kLurPlatIpHelpSetAdapters)));
    ASSERT_NE(nullptr, set);
    set(table, count);
}

class StandIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This is NLurSocketAPI::load(), reached through the using directive. It has to succeed
        // before a test uses the p_ function pointers.
        ASSERT_EQ(kLurOk, load());
        // Tests count exact numbers of log lines, so lines from an earlier test must not remain.
        log_recorder().clear();
    }
    void TearDown() override
    {
        fail_startup(0);
        set_adapters(nullptr, -1);
    }
};

// Raw Winsock, started for the test's own use.
struct Started {
    Started() { ok = p_WSAStartup(MAKEWORD(2, 2), &data) == 0; }
    // Only a successful start is paired with a clean-up; an extra one would upset the balance that
    // other tests measure. Declare the object before any raw socket use, since the start ends with
    // its scope.
    ~Started()
    {
        if (ok)
            p_WSACleanup();
    }
    WSADATA data;
    bool ok;
};

// Binds a UDP socket to the given loopback address and returns it with the address it actually
// got. A start must be active, and the caller closes the socket.
SOCKET bound_udp(int family, const char *loopback, SOCKADDR_STORAGE *bound)
{
    SOCKET s = p_socket(family, SOCK_DGRAM, 0);
    struct addrinfo hints;
    memset(&hints, 0, sizeof(hints));
    hints.ai_family = family;
    hints.ai_socktype = SOCK_DGRAM;
    // The loopback text is numeric, so this flag keeps name resolution out of the test.
    hints.ai_flags = AI_NUMERICHOST;
    struct addrinfo *r = nullptr;
    // Port "0" lets the system choose a free port. That is why the real address is read back with
    // p_getsockname after the bind.
    p_getaddrinfo(loopback, "0", &hints, &r);
    p_bind(s, r->ai_addr, static_cast<int>(r->ai_addrlen));
    p_freeaddrinfo(r);
    int len = sizeof(*bound);
    p_getsockname(s, reinterpret_cast<struct sockaddr *>(bound), &len);
    return s;
}

TEST_F(StandIn, WindowsValuesReachTheProductCode)
{
    Started ws;
    ASSERT_TRUE(ws.ok);
    EXPECT_EQ(MAKEWORD(2, 2), ws.data.wVersion);
    SOCKADDR_STORAGE a;
    SOCKET s = bound_udp(AF_INET6, "::1", &a);
    ASSERT_NE(INVALID_SOCKET, s);
    EXPECT_EQ(AF_INET6, a.ss_family);   // 23, not the Linux value
    // IPv6 sockets are IPv6-only, as on Windows.
    int32_t v6only = 0;
    int len = sizeof(v6only);
    ASSERT_EQ(0, p_getsockopt(s, IPPROTO_IPV6, IPV6_V6ONLY, reinterpret_cast<char *>(&v6only), &len));
    EXPECT_EQ(1, v6only);
    p_closesocket(s);

    // Scope ids print as numbers.
    SOCKADDR_IN6 ll;
    // Clearing the structure first leaves the middle address bytes zero. With fe, 80 and a final 1
    // set, the address is fe80::1, and scope id 4 adds the "%4".
    memset(&ll, 0, sizeof(ll));
    ll.sin6_family = AF_INET6;
    ll.sin6_addr.s6_addr[0] = 0xfe;
    ll.sin6_addr.s6_addr[1] = 0x80;
    ll.sin6_addr.s6_addr[15] = 1;
    ll.sin6_scope_id = 4;
    char host[NI_MAXHOST];
    ASSERT_EQ(0, p_getnameinfo(reinterpret_cast<struct sockaddr *>(&ll), sizeof(ll), host, sizeof(host), nullptr, 0,
                               NI_NUMERICHOST));
    EXPECT_STREQ("fe80::1%4", host);
    ILurByteString *canonical = nullptr;
    // The same scoped address goes through the product code in its long form with capitals: the
    // groups are shortened and the scope number is kept.
    ASSERT_EQ(kLurOk, lur_normalize_address("FE80:0:0:0:0:0:0:1%4", &canonical));
    EXPECT_TRUE(canonical->equals("fe80::1%4")) << canonical->data();
    // The returned string belongs to the caller and is given back here by hand.
    canonical->destroy();
}

TEST_F(StandIn, SendToTheUnspecifiedAddressIsRefused)
{
    Started ws;
    SOCKADDR_STORAGE a;
    SOCKET s = bound_udp(AF_INET, "127.0.0.1", &a);
    SOCKADDR_IN to;
    // The address itself is never filled in, so it stays 0.0.0.0. Linux would take that
    // destination as the local host and send, whereas Windows refuses it.
    memset(&to, 0, sizeof(to));
    to.sin_family = AF_INET;
    to.sin_port = p_htons(9);
    EXPECT_EQ(SOCKET_ERROR, p_sendto(s, "x", 1, 0, reinterpret_cast<struct sockaddr *>(&to), sizeof(to)));
    EXPECT_EQ(WSAEADDRNOTAVAIL, p_WSAGetLastError());
    p_closesocket(s);
}

TEST_F(StandIn, CallsWithoutAStartAreRefused)
{
    // This is a precondition for the rest of the test: if another test had left a start active,
    // p_socket could succeed and the refusals below would not be seen.
    Counts before = counts();
    ASSERT_EQ(0, before.active) << "a start without its clean-up";
    EXPECT_EQ(INVALID_SOCKET, p_socket(AF_INET, SOCK_DGRAM, 0));
    EXPECT_EQ(WSANOTINITIALISED, p_WSAGetLastError());
    // A clean-up without a start is refused as well, so it cannot drive the active count below
    // zero.
    EXPECT_EQ(SOCKET_ERROR, p_WSACleanup());
}

// A send to a closed UDP port makes the next receive fail, as on Windows.
TEST_F(StandIn, ClosedPortMakesTheNextReceiveFail)
{
    // This first socket exists only to obtain a port number. Once it is destroyed nothing listens
    // there, so the later send should meet a closed port.
    ILurDataGramSocket *closed = nullptr;
    ASSERT_EQ(kLurOk, lur_create_datagram_socket(A::kIPv4, &closed));
    // The port has to be read before destroy(), because the local address is reached through the
    // socket.
    uint16_t port = closed->get_local_address()->get_port();
    closed->destroy();

    ILurDataGramSocket *s = nullptr;
    ASSERT_EQ(kLurOk, lur_create_datagram_socket(A::kIPv4, &s));
    CLurAutoRelease<ILurDataGramSocket> hold(s);
    ILurNetworkAddress *to = lur_create_network_address_from_string("127.0.0.1", port);
    CLurAutoRelease<ILurNetworkAddress> hold_to(to);
    // The send itself succeeds. The refusal comes back afterwards and is reported by the next
    // receive.
    ASSERT_EQ(kLurOk, s->send("x", 1, to));
    char buffer[8];
    int32_t received = 0;
    ILurNetworkAddress *from = nullptr;
    // The two seconds give the refusal time to arrive. The logged code 10054 is WSAECONNRESET.
    EXPECT_EQ(kLurReceiveFailed, s->receive(buffer, sizeof(buffer), 2000, &received, &from));
    EXPECT_EQ(1, log_recorder().count("fail recvfrom(). WSAGetLastError()=10054")) << log_recorder().all();
    // Reported once: the socket is quiet again.
    EXPECT_EQ(kLurTimeout, s->receive(buffer, sizeof(buffer), 0, &received, &from));
}

// The datagram hook of the tests: sends reach it instead of the network,
// select finds the socket readable only while the hook has a datagram (and
// never waits), and a datagram longer than the buffer fails as WSAEMSGSIZE
// with its sender.
struct CHookedDatagrams {
    // Holds a copy of each sent datagram, in order, so a test can check them after the sender's
    // buffers are gone.
    std::vector<std::string> sent;
    std::vector<std::string> queued;

    // The hook takes plain function pointers, so these functions are static and get the object
    // back through context. The send reports the full length, as if the network had taken
    // everything.
    static int send(void *context, const char *buf, int len, const struct sockaddr *, int)
    {
        static_cast<CHookedDatagrams *>(context)->sent.push_back(std::string(buf, static_cast<size_t>(len)));
        return len;
    }
    static int pending(void *context) { return !static_cast<CHookedDatagrams *>(context)->queued.empty(); }
    // Hands out the oldest queued datagram and removes it. At most len bytes are copied, but the
    // full size is returned: 40 bytes read into a 16-byte buffer copy 16 and return 40. The
    // difference shows that the datagram did not fit.
    static int receive(void *context, char *buf, int len, struct sockaddr *from, int *fromlen)
    {
        std::vector<std::string> &queued = static_cast<CHookedDatagrams *>(context)->queued;
        if (queued.empty())
            return -1;
        std::string d = queued.front();
        queued.erase(queued.begin());
        memcpy(buf, d.data(), d.size() < static_cast<size_t>(len) ? d.size() : static_cast<size_t>(len));
        SOCKADDR_IN sender;
        memset(&sender, 0, sizeof sender);
        sender.sin_family = AF_INET;
        sender.sin_port = p_htons(161);
        const unsigned char address[4] = {192, 0, 2, 99};
        memcpy(&sender.sin_addr, address, 4);
        memcpy(from, &sender, sizeof sender);
        *fromlen = sizeof sender;
        return static_cast<int>(d.size());
    }
};

TEST_F(StandIn, DatagramHookReplacesTheNetwork)
{
    HMODULE ws = GetModuleHandleA("ws2_32.dll");
    LurPlatWsSetDatagramHook set = reinterpret_cast<LurPlatWsSetDatagramHook>(
        reinterpret_cast<void *>(GetProcAddress(ws, kLurPlatWsSetDatagramHook)));
    ASSERT_NE(nullptr, set);
    CHookedDatagrams hooked;
    // The first datagram fits the 16-byte buffer used below. The second, with 40 bytes, does not.
    hooked.queued = {"reply", std::string(40, 'x')};
    // The hook carries a pointer to hooked, so hooked has to stay alive as long as calls can reach
    // the hook.
    LurPlatWsDatagramHook hook = {&hooked, CHookedDatagrams::send, CHookedDatagrams::pending,
                                  CHookedDatagrams::receive};
    set(&hook);
    ILurDataGramSocket *s = nullptr;
    ASSERT_EQ(kLurOk, lur_create_datagram_socket(A::kIPv4, &s));
    CLurAutoRelease<ILurDataGramSocket> hold(s);
    ILurNetworkAddress *to = lur_create_network_address_from_string("192.0.2.11", 161);
    CLurAutoRelease<ILurNetworkAddress> hold_to(to);
    EXPECT_EQ(kLurOk, s->send("request", 7, to));
    char buffer[16];
    int32_t received = 0;
    ILurNetworkAddress *from = nullptr;
    EXPECT_EQ(kLurOk, s->receive(buffer, sizeof(buffer), 5000, &received, &from));
    EXPECT_EQ("reply", std::string(buffer, static_cast<size_t>(received)));
    ASSERT_NE(nullptr, from);
    EXPECT_STREQ("192.0.2.99", from->get_address());
    // The sender address belongs to the caller. Setting the pointer back to null lets the next
    // check prove that the failing receive supplied its own.
    from->destroy();
    from = nullptr;
    // The oversized datagram fails with 10040, WSAEMSGSIZE, but still names its sender. A caller
    // therefore has an address to destroy after this kind of failure too.
    EXPECT_EQ(kLurReceiveFailed, s->receive(buffer, sizeof(buffer), 5000, &received, &from));
    EXPECT_EQ(1, log_recorder().count("WSAGetLastError()=10040")) << log_recorder().all();
    ASSERT_NE(nullptr, from);
    from->destroy();
    from = nullptr;
    // Both datagrams are used up by now, so the receive must time out at once despite its 5000 ms
    // limit. The unsigned subtraction stays right even if the tick counter wraps in between.
    DWORD begin = GetTickCount();
    EXPECT_EQ(kLurTimeout, s->receive(buffer, sizeof(buffer), 5000, &received, &from));
    EXPECT_LT(GetTickCount() - begin, 1000u) << "a hooked select never waits";
    set(nullptr);
    // Comparing the whole list shows that exactly one datagram was sent and that the receives
    // added none.
    EXPECT_EQ(std::vector<std::string>{"request"}, hooked.sent);
}

TEST_F(StandIn, EveryStartHasItsCleanUp)
{
    // All checks below are differences from this snapshot, so starts made by earlier tests do not
    // matter.
    Counts before = counts();
    {
        ILurDataGramSocket *v4 = nullptr, *v6 = nullptr;
        ASSERT_EQ(kLurOk, lur_create_datagram_socket(A::kIPv4, &v4));
        ASSERT_EQ(kLurOk, lur_create_datagram_socket(A::kIPv6, &v6));
        A::EProtocol protocol;
        EXPECT_EQ(kLurOk, lur_classify_address("fe80::1", &protocol));
        bool has = false;
        EXPECT_EQ(kLurOk, lur_has_interface(A::kIPv4, &has));
        // Both sockets are still open here, so the active count must be above its first value. It
        // may fall back only after the two destroy() calls.
        EXPECT_GT(counts().active, before.active);
        v4->destroy();
        v6->destroy();
    }
    Counts after = counts();
    // Without this check the balance below would also hold if no start had been made at all.
    EXPECT_GT(after.startups, before.startups);
    EXPECT_EQ(after.startups - before.startups, after.cleanups - before.cleanups);
    EXPECT_EQ(before.active, after.active);
}

TEST_F(StandIn, FailedStartIsReportedAndNeverCleanedUp)
{
    Counts before = counts();
    // The code stays in force for more than one call: the classification and the socket creation
    // below both fail on it. TearDown removes it.
    fail_startup(WSASYSNOTREADY);
    A::EProtocol protocol = A::kIPv4;
    EXPECT_EQ(kLurFailed, lur_classify_address("10.0.0.1", &protocol));
    EXPECT_EQ(1, log_recorder().count("fail WSAStartup(2.2). WSAGetLastError()=10091")) << log_recorder().all();
    // The pointer starts as a non-null value that is never followed, so the null check below
    // proves that the failing creation cleared it.
    ILurDataGramSocket *s = reinterpret_cast<ILurDataGramSocket *>(&protocol);
    EXPECT_EQ(kLurFailed, lur_create_datagram_socket(A::kIPv4, &s));
    EXPECT_EQ(nullptr, s);
    // The socket's any-address is classified first, which needs a start too.
    EXPECT_EQ(2, log_recorder().count("fail WSAStartup(2.2). WSAGetLastError()=10091")) << log_recorder().all();
    Counts after = counts();
    // A failed start must not be followed by a clean-up. Both counters therefore stay where they
    // were.
    EXPECT_EQ(before.startups, after.startups);
    EXPECT_EQ(before.cleanups, after.cleanups);
}

TEST_F(StandIn, IPXSocketsFailAtCreationWithTheirLine)
{
    Counts before = counts();
    ILurDataGramSocket *s = nullptr;
    // Here the start succeeds and socket() is what fails, with 10047, WSAEAFNOSUPPORT. The status
    // is therefore kLurSocketFailed and not the kLurFailed of a refused start.
    EXPECT_EQ(kLurSocketFailed, lur_create_datagram_socket(A::kIPX, &s));
    EXPECT_EQ(nullptr, s);
    EXPECT_EQ(1, log_recorder().count("fail socket(). WSAGetLastError()=10047")) << log_recorder().all();
    // The failed creation must not leave a start active, since the caller gets no object through
    // which to end it.
    EXPECT_EQ(before.active, counts().active);
    bool has = true;
    // Missing IPX is a normal answer for this query: success with false, not an error.
    EXPECT_EQ(kLurOk, lur_has_interface(A::kIPX, &has));
    EXPECT_FALSE(has);
}

// Adapter tables for has_interface and the hardware-address operations.
const LurPlatAdapter kLoopback = {"lo", 1, 24, {0}, 0, "127.0.0.1", "255.0.0.0", {"::1", nullptr}, 0};
// This adapter has a hardware address, an IPv4 address and two IPv6 addresses, one link-local and
// one global. The hardware address tests below find it through each of the three.
const LurPlatAdapter kEthernet = {"eth0", 2, 6, {0x00, 0x4c, 0x12, 0x34, 0x56, 0x78}, 6, "192.0.2.10", nullptr,
                                  {"fe80::24c:12ff:fe34:5678", "2001:db8::a", nullptr}, 2};
// Has a hardware address but no IP address, so it shows whether an adapter's mere presence is
// taken for a usable interface.
const LurPlatAdapter kUnaddressed = {"eth1", 3, 6, {0x02, 0, 0, 0, 0, 1}, 6, nullptr, nullptr, {nullptr}, 3};
// The reverse of kUnaddressed: it has IP addresses but no hardware address. In the cases below its
// IPv4 address counts as an interface while its IPv6 address does not.
const LurPlatAdapter kTunnel = {"sit0", 4, 131, {0}, 0, "10.9.9.9", nullptr, {"2001:db8:9::1", nullptr}, 4};

struct InterfaceCase {
    const char *name;
    std::vector<LurPlatAdapter> table;
    bool ipv4, ipv6;
};

// StandIn already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base. The fixture's TearDown also removes each case's
// table.
class HasInterface : public StandIn, public ::testing::WithParamInterface<InterfaceCase> {};

TEST_P(HasInterface, FollowsTheAdapterTable)
{
    const InterfaceCase &c = GetParam();
    // For the "Empty" case the count is 0, which sets a table without adapters instead of removing
    // it.
    set_adapters(c.table.data(), static_cast<int>(c.table.size()));
    // Both results start as the opposite of what is expected, so an output left unwritten fails
    // the test.
    bool v4 = !c.ipv4, v6 = !c.ipv6;
    EXPECT_EQ(kLurOk, lur_has_interface(A::kIPv4, &v4));
    EXPECT_EQ(kLurOk, lur_has_interface(A::kIPv6, &v6));
    EXPECT_EQ(c.ipv4, v4);
    EXPECT_EQ(c.ipv6, v6);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, HasInterface,
    ::testing::Values(InterfaceCase{"LoopbackOnly", {kLoopback}, false, false},
                      InterfaceCase{"Ethernet", {kLoopback, kEthernet}, true, true},
                      // "0.0.0.0" and no IPv6 address count as nothing
                      InterfaceCase{"Unaddressed", {kLoopback, kUnaddressed}, false, false},
                      InterfaceCase{"TunnelOnlyIPv6", {kLoopback, kTunnel}, true, false},
                      // no adapter at all: ERROR_NO_DATA
                      InterfaceCase{"Empty", {}, false, false}),
    [](const ::testing::TestParamInfo<InterfaceCase> &p) { return std::string(p.param.name); });

TEST_F(StandIn, InterfaceCountsAndHardwareAddresses)
{
    // All four adapters are present at once, so the calls have to pick the right one instead of
    // relying on the only entry.
    std::vector<LurPlatAdapter> table = {kLoopback, kEthernet, kUnaddressed, kTunnel};
    set_adapters(table.data(), static_cast<int>(table.size()));
    uint32_t n = 0;
    EXPECT_EQ(kLurOk, lur_count_interfaces(A::kIPv4, &n));
    EXPECT_EQ(3u, n);
    EXPECT_EQ(kLurOk, lur_count_interfaces(A::kIPv6, &n));
    // Of these adapters only kEthernet made lur_has_interface true for IPv6 above, and the count
    // agrees with that.
    EXPECT_EQ(1u, n);
    EXPECT_EQ(kLurBadArgument, lur_count_interfaces(A::kIPX, &n));

    // An empty text still yields kEthernet's hardware address. "2001:DB8::A" matches the table's
    // lower-case entry, and "%2" matches an entry written without a scope, so a plain string
    // comparison would not do. The loopback and tunnel addresses are in the table, but their
    // adapters have no hardware address, which gives kLurNotFound.
    struct { A::EProtocol protocol; const char *text; ELurStatus status; const char *mac; } cases[] = {
        {A::kIPv4, "192.0.2.10", kLurOk, "00-4C-12-34-56-78"},
        {A::kIPv4, "", kLurOk, "00-4C-12-34-56-78"},
        {A::kIPv4, "127.0.0.1", kLurNotFound, nullptr},
        {A::kIPv6, "2001:DB8::A", kLurOk, "00-4C-12-34-56-78"},
        {A::kIPv6, "fe80::24c:12ff:fe34:5678%2", kLurOk, "00-4C-12-34-56-78"},
        {A::kIPv6, "2001:db8:9::1", kLurNotFound, nullptr},
        {A::kIPX, "", kLurBadArgument, nullptr},
    };
    for (auto &c : cases) {
        ILurByteString *mac = nullptr;
        EXPECT_EQ(c.status, lur_get_mac_address(c.protocol, c.text, &mac)) << c.text;
        // A string is returned to the caller, who must destroy it. If a row without an expected
        // address yields one, the null c.mac makes the check fail before the string is used.
        if (mac != nullptr) {
            EXPECT_TRUE(c.mac != nullptr && mac->equals(c.mac)) << c.text << " " << mac->data();
            mac->destroy();
        }
    }
    bool local = false;
    // The lower-case "4c" must match as well, although lur_get_mac_address returns capitals. The
    // second text differs only in its last byte, 79 instead of 78, so all six bytes have to be
    // compared.
    EXPECT_EQ(kLurOk, lur_is_local_mac_address("00-4c-12-34-56-78", &local));
    EXPECT_TRUE(local);
    EXPECT_EQ(kLurOk, lur_is_local_mac_address("00-4C-12-34-56-79", &local));
    EXPECT_FALSE(local);
}

TEST_F(StandIn, HostInterfacesAreReadWhenNoTableIsSet)
{
    // The machine's own namespace always has its loopback adapter.
    ASSERT_EQ(kLurOk, NLurIpHelpAPI::load());
    ULONG size = 0;
    // The first call passes no buffer and a size of 0. It fails with ERROR_BUFFER_OVERFLOW and
    // stores the size needed, which the second call then uses.
    ASSERT_EQ(static_cast<ULONG>(ERROR_BUFFER_OVERFLOW), NLurIpHelpAPI::p_GetAdaptersInfo(nullptr, &size));
    std::vector<unsigned char> buffer(size);
    IP_ADAPTER_INFO *info = reinterpret_cast<IP_ADAPTER_INFO *>(buffer.data());
    ASSERT_EQ(static_cast<ULONG>(ERROR_SUCCESS), NLurIpHelpAPI::p_GetAdaptersInfo(info, &size));
    bool loopback = false;
    // The entries are linked inside buffer, so it must stay alive and unchanged during the walk.
    // The loop looks for one adapter that has both the loopback type and 127.0.0.1.
    for (IP_ADAPTER_INFO *a = info; a != nullptr; a = a->Next)
        loopback = loopback || (a->Type == 24 && strcmp(a->IpAddressList.IpAddress.String, "127.0.0.1") == 0);
    EXPECT_TRUE(loopback);
    // The previous call left its own size here. It has to go back to 0 so that the next call is
    // again a pure size query.
    size = 0;
    ASSERT_EQ(static_cast<ULONG>(ERROR_BUFFER_OVERFLOW),
              NLurIpHelpAPI::p_GetAdaptersAddresses(AF_INET6, 0x1E, nullptr, nullptr, &size));
    std::vector<unsigned char> more(size);
    ASSERT_EQ(static_cast<ULONG>(ERROR_SUCCESS),
              NLurIpHelpAPI::p_GetAdaptersAddresses(AF_INET6, 0x1E, nullptr,
                                                    reinterpret_cast<IP_ADAPTER_ADDRESSES *>(more.data()), &size));
}

// Only the hashing subset of the CryptoAPI is stood in for; encryption and
// the other services answer as not implemented.
TEST_F(StandIn, Advapi32AnswersCallNotImplemented)
{
    ASSERT_TRUE(NLurAdvapiAPI::load());
    // This is true even though CryptEncrypt refuses just below, so it must not be read as proof
    // that encryption works.
    EXPECT_TRUE(NLurAdvapiAPI::has_crypt_api());
    DWORD length = 0;
    // Clearing the last error first makes sure that the code read afterwards was set by
    // p_CryptEncrypt.
    SetLastError(0);
    EXPECT_FALSE(NLurAdvapiAPI::p_CryptEncrypt(0, 0, TRUE, 0, nullptr, &length, 0));
    EXPECT_EQ(static_cast<DWORD>(ERROR_CALL_NOT_IMPLEMENTED), GetLastError());
    HKEY key = nullptr;
    // Registry functions return their error code directly, so the result is compared here without
    // GetLastError.
    EXPECT_EQ(ERROR_CALL_NOT_IMPLEMENTED, NLurAdvapiAPI::p_RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0,
                                                                          KEY_READ, &key));
}

}  // namespace
