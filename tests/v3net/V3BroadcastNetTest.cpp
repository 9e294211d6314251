// SNMPv3 broadcast requests through the session dispatcher on hosts of the
// test network harness: the engine-ID discovery over 255.255.255.255 and
// ff02::1 (sent from inside the client host's namespace), one packet per
// agent that knows the user, and a discovery that nobody answers.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ILusSnmpPacket.h"
#include "ILusSnmpSession.h"
#include "NetNamespaceScope.h"
#include "V3NetAgents.h"

namespace {

const int kClient = 0;
const int kLastAgentWithUsers = 3;  // hosts 1 to 3 know every user
const int kAgentWithoutUsers = 4;   // knows neither of the broadcast users

struct CBroadcastCase {
    const char *name;
    bool ipv6;
    const char *user;
    bool packet_form;  // through send_broad_cast_sync(ILusSnmpPacket*, ...)
};

void PrintTo(const CBroadcastCase &c, std::ostream *os) { *os << c.name; }

// The broadcast address as the client host reaches it: IPv6 multicast
// with the scope of the client's eth0.
std::string broadcast_address(CLurNetHarness &net, bool ipv6)
{
    return ipv6 ? "ff02::1%" + std::to_string(net.eth0_index(kClient)) : "255.255.255.255";
}

struct CBroadcastResult {
    ELurStatus status = kLurFailed;
    uint64_t took_ms = 0;
    ILusSnmpPacketList *packets = nullptr;
    ~CBroadcastResult()
    {
        if (packets != nullptr)
            packets->destroy();
    }
};

// One broadcast through a new session dispatcher; in the packet form the
// packet must hold the caller's PDU and target again afterwards.
void broadcast(ILusPdu *pdu, ILusSnmpTarget *target, bool packet_form, CBroadcastResult *result)
{
    ELurStatus status = kLurFailed;
    ILusSnmpSession *session = lus_create_session_dispatcher(&status);
    ASSERT_NE(nullptr, session);
    ILusSnmpPacket *packet = nullptr;
    if (packet_form) {
        packet = lus_create_packet(&status);
        ASSERT_NE(nullptr, packet);
        packet->set_pdu(pdu);
        packet->set_target(target);
    }
    uint64_t begin = lus_v3_now_ms();
    result->status = packet_form ? session->send_broad_cast_sync(packet, &result->packets)
                                 : session->send_broad_cast_sync(pdu, target, &result->packets);
    result->took_ms = lus_v3_now_ms() - begin;
    session->destroy();
    if (packet_form) {
        EXPECT_EQ(pdu, packet->get_pdu());
        EXPECT_EQ(target, packet->get_target());
        // The caller's holders own both again.
        packet->detach_pdu();
        packet->detach_target();
        packet->release();
    }
}

// The address text without its scope suffix.
std::string without_scope(const std::string &text)
{
    return text.substr(0, text.find('%'));
}

class V3Broadcast : public ::testing::TestWithParam<CBroadcastCase> {
protected:
    static void SetUpTestSuite()
    {
        std::string why;
        if (!CLurNetHarness::available(&why))
            return;
        s_network = new CV3Network(5);
        bool ok = s_network->start(&s_error);
        for (int host = 1; ok && host <= kLastAgentWithUsers; ++host)
            ok = s_network->start_agent(host, {}, &s_error);
        std::vector<std::string> others;
        for (const CV3User &u : lus_v3_users())
            if (u.name != "Defaults" && u.name != "AuthSha")
                others.push_back(u.name);
        ok = ok && s_network->start_agent(kAgentWithoutUsers, others, &s_error);
        s_failed = !ok;
    }
    static void TearDownTestSuite()
    {
        delete s_network;
        s_network = nullptr;
    }
    void SetUp() override
    {
        LUR_REQUIRE_NET_HARNESS();
        ASSERT_FALSE(s_failed) << s_error;
        m_client.reset(new CNamespaceScope(s_network->net().host_namespace(kClient)));
        ASSERT_TRUE(m_client->entered());
    }

    // The host whose address a reply came from, or -1.
    static int host_of(const std::string &text)
    {
        CLurNetHarness &net = s_network->net();
        for (int host = 1; host < net.hosts(); ++host)
            if (text == net.ipv4(host) || without_scope(text) == net.ipv6(host) ||
                without_scope(text) == net.link_local(host))
                return host;
        return -1;
    }

    // usmStatsUnknownEngineIDs of an agent; the reading probes once itself.
    static uint32_t unknown_engine_ids(int host)
    {
        CPduPtr pdu = lus_test_request({kV3UnknownEngineIds});
        CTargetPtr target = lus_v3_target(lus_v3_user("NoAuthNoPriv"), s_network->net().ipv4(host), 161, 500, 1);
        EXPECT_EQ(kLurOk, lus_v3_send(pdu.get(), target.get())) << "host " << host;
        std::vector<std::string> values = lus_test_pdu_values(pdu.get());
        return values.size() == 1 && !values[0].empty() ? static_cast<uint32_t>(std::stoul(values[0])) : 0;
    }

    static CV3Network *s_network;
    static bool s_failed;
    static std::string s_error;
    std::unique_ptr<CNamespaceScope> m_client;
};
CV3Network *V3Broadcast::s_network = nullptr;
bool V3Broadcast::s_failed = false;
std::string V3Broadcast::s_error;

TEST_P(V3Broadcast, ListsEveryAgentThatKnowsTheUserOnce)
{
    const CBroadcastCase &c = GetParam();
    CLurNetHarness &net = s_network->net();
    const CV3User &user = lus_v3_user(c.user);
    const std::string address = broadcast_address(net, c.ipv6);
    const int32_t timeout_ms = 400, retries = 1;
    std::map<int, uint32_t> probes_before;
    for (int host = 1; host <= kAgentWithoutUsers; ++host)
        probes_before[host] = unknown_engine_ids(host);
    CPduPtr pdu = lus_test_request({kV3SysName});
    CTargetPtr target = lus_v3_target(user, address, 0, timeout_ms, retries);
    CBroadcastResult result;
    broadcast(pdu.get(), target.get(), c.packet_form, &result);
    ASSERT_EQ(kLurOk, result.status);
    // Every try of the discovery reached every agent as the probe it was
    // (no engine ID learned from an earlier answer), and the requests to the
    // agents carried the engine ID it found, so they probed no more: each
    // agent counts exactly the discovery's tries (a reading counts its own
    // probe).
    for (int host = 1; host <= kAgentWithoutUsers; ++host) {
        uint32_t probes = unknown_engine_ids(host) - probes_before[host] - 1;
        EXPECT_EQ(static_cast<uint32_t>(retries) + 1, probes) << "host " << host;
    }
    ASSERT_NE(nullptr, result.packets);
    EXPECT_GE(result.took_ms + 10, static_cast<uint64_t>(timeout_ms) * (retries + 1))
        << "the discovery waits for every try";

    std::map<int, std::string> seen;  // host -> address text
    std::set<const void *> pdus, targets;
    ILurListIterator *it = result.packets->create_iterator();
    for (ILusSnmpPacket *p; (p = result.packets->get_at(it)) != nullptr; result.packets->advance(it)) {
        ILusSnmpTarget *agent = p->get_target();
        ILusPdu *reply = p->get_pdu();
        ASSERT_NE(nullptr, agent);
        ASSERT_NE(nullptr, reply);
        pdus.insert(reply);
        targets.insert(agent);
        std::string text = lus_test_address_text(agent);
        int host = host_of(text);
        SCOPED_TRACE("reply from " + text);
        ASSERT_GE(host, 1);
        EXPECT_TRUE(seen.emplace(host, text).second) << "listed twice";
        EXPECT_EQ(0, lus_v3_target_port(agent));
        EXPECT_EQ(lus_v3_hex(lus_v3_engine_id(host)), lus_v3_hex(lus_test_target_engine_id(agent)));
        EXPECT_EQ(user.user, lus_v3_target_user(agent));
        EXPECT_EQ(user.level, lus_v3_target_level(agent));
        EXPECT_EQ(kPduResponse, reply->get_type());
        EXPECT_EQ((std::vector<std::string>{lus_v3_sys_name(host)}), lus_test_pdu_values(reply));
    }
    result.packets->release_iterator(it);
    std::set<int> hosts;
    for (const auto &h : seen)
        hosts.insert(h.first);
    EXPECT_EQ((std::set<int>{1, 2, 3}), hosts) << "host " << kAgentWithoutUsers << " lacks the user";
    EXPECT_EQ(seen.size(), pdus.size()) << "every packet holds a PDU of its own";
    EXPECT_EQ(seen.size(), targets.size()) << "every packet holds a target of its own";
    EXPECT_EQ(0u, pdus.count(pdu.get()));
    EXPECT_EQ(0u, targets.count(target.get()));

    // The caller's request and target are left as they were.
    EXPECT_EQ(kPduGet, pdu->get_type());
    EXPECT_EQ((std::vector<std::string>{""}), lus_test_pdu_values(pdu.get()));
    EXPECT_EQ(address, lus_test_address_text(target.get()));
    EXPECT_TRUE(lus_test_target_engine_id(target.get()).empty());
}

INSTANTIATE_TEST_SUITE_P(Addresses, V3Broadcast,
                         ::testing::Values(CBroadcastCase{"Ipv4DefaultCredentials", false, "Defaults", false},
                                           CBroadcastCase{"Ipv6AuthShaPacket", true, "AuthSha", true}),
                         [](const ::testing::TestParamInfo<CBroadcastCase> &p) { return std::string(p.param.name); });

// A network without agents: nobody answers the discovery.
class V3SilentBroadcast : public ::testing::TestWithParam<CBroadcastCase> {};

TEST_P(V3SilentBroadcast, AnswersAnEmptyListAfterTheDiscovery)
{
    LUR_REQUIRE_NET_HARNESS();
    const CBroadcastCase &c = GetParam();
    CV3Network network(2);
    std::string error;
    ASSERT_TRUE(network.start(&error)) << error;
    CNamespaceScope client(network.net().host_namespace(kClient));
    ASSERT_TRUE(client.entered());
    const int32_t timeout_ms = 300, retries = 1;
    CPduPtr pdu = lus_test_request({kV3SysName});
    CTargetPtr target =
        lus_v3_target(lus_v3_user(c.user), broadcast_address(network.net(), c.ipv6), 0, timeout_ms, retries);
    CBroadcastResult result;
    broadcast(pdu.get(), target.get(), c.packet_form, &result);
    EXPECT_EQ(kLurOk, result.status);
    ASSERT_NE(nullptr, result.packets);
    EXPECT_EQ(0u, result.packets->count());
    uint64_t wait = static_cast<uint64_t>(timeout_ms) * (retries + 1);
    EXPECT_GE(result.took_ms + 10, wait);
    EXPECT_LT(result.took_ms, wait + 400);
}

INSTANTIATE_TEST_SUITE_P(Addresses, V3SilentBroadcast,
                         ::testing::Values(CBroadcastCase{"Ipv4Packet", false, "PrivShaAes", true},
                                           CBroadcastCase{"Ipv6", true, "NoAuthNoPriv", false}),
                         [](const ::testing::TestParamInfo<CBroadcastCase> &p) { return std::string(p.param.name); });

}  // namespace
