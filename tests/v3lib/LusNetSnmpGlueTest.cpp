// Our transports and wait loop under the Net-SNMP library, on loopback.  The
// peer is a datagram socket of the test: silent (time-outs and resends), or
// answering every SNMPv1 request with an empty GetResponse of the same
// request id (a reply that carries its sender's text to the PDU).
#include "LusNetSnmp.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ILurDataGramSocket.h"
#include "ILurNetworkAddress.h"

namespace {

// One row of the table below. When made is false the text must give no transport, so address,
// protocol and port are never compared and the rows fill them with nullptr and 0.
struct PeerCase {
    const char *name;
    const char *peer_text;
    bool made;
    const char *address;
    int32_t protocol;
    uint16_t port;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of the
// struct's raw bytes.
void PrintTo(const PeerCase &row, std::ostream *os) { *os << row.name; }

class Library : public ::testing::Test {
protected:
    void SetUp() override { lus_netsnmp_start(); }
    void TearDown() override { lus_netsnmp_stop(); }
};

// Same start and stop as Library, but TEST_P needs a fixture derived from TestWithParam.
class PeerText : public ::testing::TestWithParam<PeerCase> {
protected:
    void SetUp() override { lus_netsnmp_start(); }
    void TearDown() override { lus_netsnmp_stop(); }
};

TEST_P(PeerText, GivesTheTransportItsPeer) {
    const PeerCase &c = GetParam();
    netsnmp_transport *transport = lus_transport_create(c.peer_text);
    // Checks both directions: a row that should fail stops here if a transport appears, and a row
    // that should work stops here on null. The return below ends only the rows that failed as
    // expected.
    ASSERT_EQ(c.made, transport != nullptr);
    if (transport == nullptr)
        return;
    const ILurNetworkAddress *peer = lus_transport_peer(transport);
    ASSERT_NE(nullptr, peer);
    EXPECT_STREQ(c.address, peer->get_address());
    EXPECT_EQ(c.protocol, peer->get_protocol());
    EXPECT_EQ(c.port, peer->get_port());
    EXPECT_EQ(0, transport->sock);
    // netsnmp_transport_free releases the structure without closing it, so f_close has to run
    // first, while the pointer is still valid.
    transport->f_close(transport);
    netsnmp_transport_free(transport);
}

// The lambda at the end turns each row's name into the test's suffix, so names must be unique and
// free of spaces and punctuation. Rows whose text has no port expect 161. In "udp6:::1" the prefix
// is "udp6:" and the address is "::1".
INSTANTIATE_TEST_SUITE_P(
    Texts, PeerText,
    ::testing::Values(
        PeerCase{"Ipv4WithPort", "10.1.2.3:161", true, "10.1.2.3", ILurNetworkAddress::kIPv4, 161},
        PeerCase{"Ipv4DefaultPort", "10.1.2.3", true, "10.1.2.3", ILurNetworkAddress::kIPv4, 161},
        PeerCase{"Ipv4OtherPort", "127.0.0.1:16100", true, "127.0.0.1", ILurNetworkAddress::kIPv4, 16100},
        PeerCase{"Broadcast", "255.255.255.255:161", true, "255.255.255.255", ILurNetworkAddress::kIPv4, 161},
        PeerCase{"Ipv6WithPort", "udp6:[fe80::1]:161", true, "fe80::1", ILurNetworkAddress::kIPv6, 161},
        PeerCase{"Ipv6ScopeDefaultPort", "udp6:[fe80::1%1]", true, "fe80::1%1", ILurNetworkAddress::kIPv6, 161},
        PeerCase{"Ipv6Unbracketed", "udp6:::1", true, "::1", ILurNetworkAddress::kIPv6, 161},
        // No IPX sockets exist here, so no IPX transport can be made.
        PeerCase{"IpxWithoutSockets", "ipx:00000000:0a0b0c0d0e0f/36879", false, nullptr, 0, 0},
        PeerCase{"AnyAddress", "0.0.0.0:161", false, nullptr, 0, 0},
        PeerCase{"PortTooLarge", "10.1.2.3:65536", false, nullptr, 0, 0},
        PeerCase{"PortNotANumber", "10.1.2.3:snmp", false, nullptr, 0, 0},
        PeerCase{"NotAnAddress", "printer.example", false, nullptr, 0, 0},
        PeerCase{"Ipv6Unclosed", "udp6:[fe80::1:161", false, nullptr, 0, 0},
        PeerCase{"Ipv6TrailingText", "udp6:[fe80::1]x", false, nullptr, 0, 0},
        PeerCase{"Empty", "", false, nullptr, 0, 0}),
    [](const ::testing::TestParamInfo<PeerCase> &row) { return std::string(row.param.name); });

TEST_F(Library, ClosingTwiceLeavesNothingBehind) {
    netsnmp_transport *transport = lus_transport_create("127.0.0.1:16100");
    ASSERT_NE(nullptr, transport);
    transport->f_close(transport);
    EXPECT_EQ(-1, transport->sock);
    EXPECT_EQ(nullptr, lus_transport_peer(transport));
    transport->f_close(transport);
    EXPECT_EQ(-1, transport->sock);
    EXPECT_EQ(nullptr, lus_transport_peer(transport));
    // A closed transport still has a callable f_send, which must report -1 because its peer is
    // gone.
    EXPECT_EQ(-1, transport->f_send(transport, "x", 1, nullptr, nullptr));
    netsnmp_transport_free(transport);
}

// A datagram socket of the test on a loopback port: silent, or answering.
class LoopbackPeer {
public:
    explicit LoopbackPeer(bool answer) : m_answer(answer)
    {
        if (lur_create_datagram_socket(ILurNetworkAddress::kIPv4, &m_socket) != kLurOk)
            m_socket = nullptr;
        // Starting the thread in the constructor body matters: run() reads m_stop and m_received,
        // which are declared after m_thread and would not be initialised yet if the thread began
        // in its own member initialiser.
        if (m_socket != nullptr)
            m_thread = std::thread([this] { run(); });
    }
    ~LoopbackPeer()
    {
        // The order is stop, join, destroy: run() uses the socket until it returns, so the socket
        // may go only after the join.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_socket != nullptr)
            m_socket->destroy();
    }
    // Must be checked before peer_text(), which dereferences the socket.
    bool ok() const { return m_socket != nullptr; }
    std::string peer_text() const
    {
        return "127.0.0.1:" + std::to_string(m_socket->get_local_address()->get_port());
    }
    int received() const { return m_received; }

private:
    // The request id of an SNMPv1 request: the first INTEGER inside its PDU.
    static bool request_id(const unsigned char *p, int32_t n, std::vector<unsigned char> *id)
    {
        // Looks for a context-class constructed tag (top three bits 101) with an INTEGER tag two
        // bytes on, which assumes a one-byte PDU length. For A0 1C 02 04 followed by four id
        // bytes, i stands on A0, length is 4 and those four bytes are copied. The bound i + 3 < n
        // keeps the read of the length byte inside the datagram.
        for (int32_t i = 0; i + 3 < n; ++i) {
            if ((p[i] & 0xE0) == 0xA0 && p[i + 2] == 0x02) {
                int32_t length = p[i + 3];
                // An id of no bytes, of more than four, or running past the datagram is refused,
                // and run() then sends no answer.
                if (length < 1 || length > 4 || i + 4 + length > n)
                    return false;
                id->assign(p + i + 4, p + i + 4 + length);
                return true;
            }
        }
        return false;
    }
    void run()
    {
        unsigned char buffer[2048];
        // The round limit ends the thread even if m_stop is never set; a receive that brings
        // nothing uses up a round too.
        for (int round = 0; round < 200 && !m_stop; ++round) {
            int32_t length = 0;
            ILurNetworkAddress *sender = nullptr;
            if (m_socket->receive(buffer, sizeof(buffer), 50, &length, &sender) != kLurOk)
                continue;
            // Counted before the decision to answer, so a silent peer counts its requests as well.
            ++m_received;
            std::vector<unsigned char> id;
            if (m_answer && request_id(buffer, length, &id)) {
                // GetResponse: version 0, community "public", no bindings.
                std::vector<unsigned char> pdu = {0x02, static_cast<unsigned char>(id.size())};
                // Echoes the id bytes unchanged, since the library matches a reply to its request
                // by this id. After it come error status 0, error index 0 and an empty binding
                // list.
                pdu.insert(pdu.end(), id.begin(), id.end());
                pdu.insert(pdu.end(), {0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x30, 0x00});
                std::vector<unsigned char> body = {0x02, 0x01, 0x00, 0x04, 0x06, 'p', 'u', 'b', 'l', 'i', 'c',
                                                   0xA2, static_cast<unsigned char>(pdu.size())};
                body.insert(body.end(), pdu.begin(), pdu.end());
                // Built from the inside out because each header needs the size of its content.
                // With a four-byte id, pdu is 14 bytes, body 13 + 14 = 27 and the message 29, so
                // every length fits the one-byte form, which ends at 127.
                std::vector<unsigned char> message = {0x30, static_cast<unsigned char>(body.size())};
                message.insert(message.end(), body.begin(), body.end());
                m_socket->send(message.data(), static_cast<int32_t>(message.size()), sender);
            }
            // Each successful receive hands over a sender address that is destroyed here, after
            // send has used it.
            sender->destroy();
        }
    }

    bool m_answer;
    ILurDataGramSocket *m_socket = nullptr;
    std::thread m_thread;
    // Atomic, like m_received, because the test's thread and run() both touch it while the peer is
    // running.
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_received{0};
};

// An SNMPv1 session on our transport: the wait loop does not care which
// version the library speaks.
void *open_v1(const std::string &peer, long timeout_us, int retries)
{
    netsnmp_session settings;
    snmp_sess_init(&settings);
    settings.version = SNMP_VERSION_1;
    // The session fields are not const, hence the casts. The pointer borrows peer's characters,
    // which stay valid until this function returns.
    settings.peername = const_cast<char *>(peer.c_str());
    settings.community = reinterpret_cast<u_char *>(const_cast<char *>("public"));
    // The length of "public" without its terminating null; change both together.
    settings.community_len = 6;
    settings.timeout = timeout_us;
    // Counts resends after the first try, so 2 means three packets.
    settings.retries = retries;
    return lus_session_open(&settings, false);
}

netsnmp_pdu *get_request()
{
    netsnmp_pdu *pdu = snmp_pdu_create(SNMP_MSG_GET);
    static const oid sys_name[] = {1, 3, 6, 1, 2, 1, 1, 5, 0};
    // The length is a count of sub-identifiers, here 9, not of bytes.
    snmp_add_null_var(pdu, sys_name, sizeof(sys_name) / sizeof(sys_name[0]));
    return pdu;
}

TEST_F(Library, SilentPeerTimesOutAfterEveryTry) {
    LoopbackPeer peer(false);
    ASSERT_TRUE(peer.ok());
    void *session = open_v1(peer.peer_text(), 200 * 1000, 2);
    ASSERT_NE(nullptr, session);
    netsnmp_pdu *response = nullptr;
    auto start = std::chrono::steady_clock::now();
    int status = lus_sess_synch_response(session, get_request(), &response);
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(STAT_TIMEOUT, status);
    EXPECT_EQ(nullptr, response);
    EXPECT_EQ(SNMPERR_TIMEOUT, snmp_sess_session(session)->s_snmp_errno);
    // Three tries of 200 ms make 600 ms. The lower bound of 580 allows for timer rounding, the
    // upper one of 1300 for a slow machine.
    EXPECT_GE(elapsed.count(), 3 * 200 - 20);
    EXPECT_LT(elapsed.count(), 3 * 200 + 700);
    // Let the peer count the last try before it is asked.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(3, peer.received());
    snmp_sess_close(session);
}

TEST_F(Library, ReplyCarriesItsSendersText) {
    LoopbackPeer peer(true);
    ASSERT_TRUE(peer.ok());
    void *session = open_v1(peer.peer_text(), 1000 * 1000, 0);
    ASSERT_NE(nullptr, session);
    netsnmp_pdu *response = nullptr;
    ASSERT_EQ(STAT_SUCCESS, lus_sess_synch_response(session, get_request(), &response));
    ASSERT_NE(nullptr, response);
    EXPECT_EQ(SNMP_MSG_RESPONSE, response->command);
    size_t length = 0;
    const char *sender = lus_pdu_sender(response, &length);
    ASSERT_NE(nullptr, sender);
    EXPECT_EQ(std::string("127.0.0.1"), std::string(sender, length));
    netsnmp_pdu *copy = snmp_clone_pdu(response);
    ASSERT_NE(nullptr, copy);
    size_t copy_length = 0;
    const char *copied = lus_pdu_sender(copy, &copy_length);
    ASSERT_NE(nullptr, copied);
    // The clone must own its text: a shared pointer would be freed twice by the two snmp_free_pdu
    // calls below.
    EXPECT_NE(sender, copied);
    EXPECT_EQ(std::string(sender, length), std::string(copied, copy_length));
    // The returned length leaves out the terminating null, yet the copy must still have one.
    EXPECT_EQ('\0', copied[copy_length]);
    snmp_free_pdu(copy);
    snmp_free_pdu(response);
    snmp_sess_close(session);
}

TEST_F(Library, PduBuiltHereHasNoSender) {
    netsnmp_pdu *pdu = get_request();
    // Starts at a value other than 0 to show that the call resets the length even when it returns
    // null.
    size_t length = 7;
    EXPECT_EQ(nullptr, lus_pdu_sender(pdu, &length));
    EXPECT_EQ(0u, length);
    snmp_free_pdu(pdu);
}

TEST_F(Library, PeerWithoutTransportFailsTheOpen) {
    netsnmp_session settings;
    snmp_sess_init(&settings);
    settings.version = SNMP_VERSION_3;
    settings.peername = const_cast<char *>("0.0.0.0");
    EXPECT_EQ(nullptr, lus_session_open(&settings, true));
    // With no session to ask, the reason for the failure has to arrive in the caller's own
    // settings.
    EXPECT_EQ(SNMPERR_BAD_ADDRESS, settings.s_snmp_errno);
}

}  // namespace
