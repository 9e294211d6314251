// Broadcast collection on loopback: one scripted agent answers from several
// sockets, each standing for an agent of its own; and the IPX reply filter.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include "ILurNetworkAddress.h"
#include "ILusSnmpPacket.h"
#include "LusLogCapture.h"
#include "RequestSession.h"
#include "ScriptedAgent.h"
#include "SessionTestUtil.h"

namespace {

// Who answers which try: for try n (the n-th request the agent receives),
// the sockets that answer, in order; negative: an undecodable datagram
// from that socket; from socket k, 100 + k: a reply with another request id,
// 200 + k: a GetRequest PDU with the request's id, 300 + k: a reply with
// another community, 400 + k: a datagram larger than any receive buffer.
struct CCollectCase {
    const char *name;
    // The outer index is the try and the inner list holds its answers: {{3}, {1, 3}} lets socket 3
    // answer the first try, then sockets 1 and 3 the second.
    std::vector<std::vector<int>> answers;
    int32_t retries;
    std::vector<int> listed;   // sockets in the result, in order
    std::vector<std::string> values;   // the reply value of each listed packet
};

class CollectTest : public ::testing::TestWithParam<CCollectCase> {};

// The agent plays the script of the case while the session collects. The listed packets are then
// compared with the expected sockets by source port, and with the expected try by the reply value.
TEST_P(CollectTest, FirstReplyOfEverySourceInArrivalOrder)
{
    const CCollectCase &c = GetParam();
    CScriptedAgent agent(
        [&c](CScriptedAgent &a, const CAgentRequest &r, size_t n) {
            // Tries beyond the script get no answer; with an empty script that is every try.
            if (n >= c.answers.size())
                return;
            for (int who : c.answers[n]) {
                // The value names the try and the socket, such as try1-s3, so a listed packet
                // shows whether the first or a later reply of its source was kept.
                std::string value = "try" + std::to_string(n) + "-s" + std::to_string(who % 100);
                int from = who % 100;
                // The order of these branches matters. Negative numbers come first and use -who,
                // as -2 % 100 stays -2 in C++. The ranges then go from the highest down, because
                // 402 would also pass the tests for 300, 200 and 100.
                if (who < 0)
                    a.send(-who, CAgentBytes{0x30, 0x01, 0x00}, r);
                else if (who >= 400)
                    a.send(from, CAgentBytes(3000, 0x30), r);
                else if (who >= 300)
                    a.send(from, CScriptedAgent::response_with_id(r.request_id, r.names, {value}, 0, 0, kPduResponse,
                                                                  "private"),
                           r);
                else if (who >= 200)
                    a.send(from, CScriptedAgent::response_with_id(r.request_id, r.names, {value}, 0, 0, kPduGet), r);
                else if (who >= 100)
                    a.send(from, CScriptedAgent::response_with_id(r.request_id + 7, r.names, {value}), r);
                else
                    a.send(who, CScriptedAgent::response(r, 0, 0, {value}), r);
                // Datagrams from different sockets have no order of their own, so the pause fixes
                // the order of arrival. It must stay short against the 250 ms time-out: the
                // longest script, four answers, takes about 60 ms.
                std::this_thread::sleep_for(std::chrono::milliseconds(15));
            }
        },
        3);
    // The agent must be running before the target is made, which needs its port.
    ASSERT_TRUE(agent.start());
    CPduPtr pdu = lus_test_request({"1.3.6.1.2.1.1.2.0"});
    CTargetPtr target = lus_test_target("127.0.0.1", agent.port(), 250, c.retries);
    RequestSession *session = new RequestSession();
    ILusSnmpPacketList *out = nullptr;
    uint64_t begin = lus_test_now_ms();
    ASSERT_EQ(kLurOk, session->send_broad_cast_sync(pdu.get(), target.get(), &out));
    uint64_t took = lus_test_now_ms() - begin;
    // Session and agent are both finished before the packets are looked at, so the list has to
    // stand on its own.
    session->destroy();
    agent.stop();
    ASSERT_NE(nullptr, out);
    // Every try waits its whole time-out.
    EXPECT_GE(took, static_cast<uint64_t>(250 * (c.retries + 1) - 10));

    // All sockets share the loopback address, so the source port alone tells the agents apart.
    std::vector<uint16_t> ports;
    std::vector<std::string> values;
    ILurListIterator *it = out->create_iterator();
    for (ILusSnmpPacket *p; (p = out->get_at(it)) != nullptr; out->advance(it)) {
        EXPECT_EQ("127.0.0.1", lus_test_address_text(p->get_target()));
        ports.push_back(p->get_target()->get_address()->get_port());
        std::vector<std::string> v = lus_test_pdu_values(p->get_pdu());
        // A reply without values gives an empty text, which fails the comparison below instead of
        // reading past the end.
        values.push_back(v.empty() ? std::string() : v[0]);
        EXPECT_EQ(kCommunityTarget, p->get_target()->get_kind());
    }
    out->release_iterator(it);
    out->destroy();
    std::vector<uint16_t> expected;
    for (int s : c.listed)
        expected.push_back(agent.port_of(s));
    // Comparing whole vectors checks the number of packets and their order along with the ports,
    // so a duplicate or a stray reply fails here too.
    EXPECT_EQ(expected, ports);
    EXPECT_EQ(c.values, values);
    EXPECT_EQ("127.0.0.1", lus_test_address_text(target.get())) << "the request target stays";
}

// A source counts as listed only once it has sent an acceptable reply. In later_try_adds socket 3
// answers both tries but keeps try0-s3, and socket 1 is added behind it. In undecodable_then_good
// the bad datagram of socket 2 does not block its good one in the next try.
INSTANTIATE_TEST_SUITE_P(
    Collect, CollectTest,
    ::testing::Values(
        CCollectCase{"none", {}, 1, {}, {}},
        CCollectCase{"every_try_listed_once", {{1}, {1}, {1}}, 2, {1}, {"try0-s1"}},
        CCollectCase{"arrival_order", {{2, 1}}, 0, {2, 1}, {"try0-s2", "try0-s1"}},
        CCollectCase{"later_try_adds", {{3}, {1, 3}}, 1, {3, 1}, {"try0-s3", "try1-s1"}},
        CCollectCase{"other_request_id_is_dropped", {{101}}, 0, {}, {}},
        CCollectCase{"get_request_is_dropped", {{201}}, 0, {}, {}},
        CCollectCase{"other_community_is_dropped", {{301}}, 0, {}, {}},
        CCollectCase{"forgeries_do_not_block_the_genuine_answer", {{101, 201, 301, 1}}, 0, {1}, {"try0-s1"}},
        CCollectCase{"oversized_datagram_keeps_the_collection", {{1, 402, 3}}, 0, {1, 3}, {"try0-s1", "try0-s3"}},
        CCollectCase{"oversized_datagram_then_good_same_source", {{402}, {2}}, 1, {2}, {"try1-s2"}},
        CCollectCase{"undecodable_then_good", {{-2}, {2}}, 1, {2}, {"try1-s2"}},
        CCollectCase{"undecodable_then_good_same_try", {{-2, 2}}, 0, {2}, {"try0-s2"}}),
    [](const ::testing::TestParamInfo<CCollectCase> &param) { return std::string(param.param.name); });

struct CNoTryCase {
    int32_t retries;
    int32_t timeout_ms;
    // The number of requests the agent should see: retries + 1, so -1 retries send nothing.
    size_t sent;
};

class NoAnswerTest : public ::testing::TestWithParam<CNoTryCase> {};

TEST_P(NoAnswerTest, EmptyListIsSuccess)
{
    const CNoTryCase &c = GetParam();
    // Without a handler the agent only records what it receives and answers nothing.
    CScriptedAgent agent(nullptr);
    ASSERT_TRUE(agent.start());
    CPduPtr pdu = lus_test_request({"1.3.6.1.2.1.1.2.0"});
    CTargetPtr target = lus_test_target("127.0.0.1", agent.port(), c.timeout_ms, c.retries);
    RequestSession *session = new RequestSession();
    ILusSnmpPacketList *out = nullptr;
    EXPECT_EQ(kLurOk, session->send_broad_cast_sync(pdu.get(), target.get(), &out));
    session->destroy();
    // Silence is not a time-out error here, unlike in a request to one agent: the caller gets an
    // empty list, which it must still destroy.
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(0u, out->count());
    out->destroy();
    // With a time-out of 0 the call can return before the agent has taken in the last datagram.
    // The pause lets it arrive, and would also reveal a request too many.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(c.sent, agent.requests().size());
    agent.stop();
}

// A time-out of 0 shortens the wait, not the number of tries: {2, 0, 3} still sends three
// requests.
INSTANTIATE_TEST_SUITE_P(NoAnswer, NoAnswerTest,
                         ::testing::Values(CNoTryCase{-1, 200, 0}, CNoTryCase{0, 0, 1}, CNoTryCase{2, 0, 3},
                                           CNoTryCase{1, 100, 2}));

// Ten names do not fit the limit of 60 set on this target. The broadcast is refused as a whole,
// with nothing sent and no list handed out.
TEST(BroadcastTest, TooBigRequestIsNotSplit)
{
    CScriptedAgent agent(nullptr);
    ASSERT_TRUE(agent.start());
    CPduPtr pdu = lus_test_request(lus_test_names(10));
    CTargetPtr target = lus_test_target("127.0.0.1", agent.port(), 100, 0, 60);
    RequestSession *session = new RequestSession();
    ILusSnmpPacketList *out = nullptr;
    EXPECT_EQ(kLurRequestTooBig, session->send_broad_cast_sync(pdu.get(), target.get(), &out));
    EXPECT_EQ(nullptr, out);
    // The same oversized request without a place for the result gives kLurBadArgument, so the
    // argument is checked before the size.
    EXPECT_EQ(kLurBadArgument, session->send_broad_cast_sync(pdu.get(), target.get(), nullptr));
    session->destroy();
    // Gives a wrongly sent datagram time to arrive; without the pause the count of 0 could pass
    // too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(0u, agent.requests().size());
    agent.stop();
}

struct CFilterCase {
    const char *destination;
    ILurNetworkAddress::EProtocol protocol;
    const char *source;
    bool accepted;
};

class FilterTest : public ::testing::TestWithParam<CFilterCase> {};

// Calls the static filter directly with two addresses, so neither a session nor an IPX network is
// needed.
TEST_P(FilterTest, IpxRepliesOnlyFromTheDestinationNetwork)
{
    const CFilterCase &c = GetParam();
    ILurNetworkAddress *destination = lur_create_network_address_endpoint(c.destination, c.protocol, 36879);
    ILurNetworkAddress *source = lur_create_network_address_endpoint(c.source, c.protocol, 36879);
    ASSERT_NE(nullptr, destination);
    ASSERT_NE(nullptr, source);
    EXPECT_EQ(c.accepted, RequestSession::accept_broadcast_reply(destination, source));
    // The filter only looks at the addresses; both still belong to the test.
    destination->destroy();
    source->destroy();
}

// For IPX the network part before the colon decides: network 0 in the destination accepts every
// source, abcd accepts abcd but not abce, and upper or lower case makes no difference. The IPv4
// and IPv6 rows are accepted although source and destination have nothing in common.
INSTANTIATE_TEST_SUITE_P(
    Filter, FilterTest,
    ::testing::Values(
        CFilterCase{"00000000:ffffffffffff", ILurNetworkAddress::kIPX, "0000abcd:00004c123456", true},
        CFilterCase{"0000abcd:ffffffffffff", ILurNetworkAddress::kIPX, "0000abcd:00004c123456", true},
        CFilterCase{"0000abcd:ffffffffffff", ILurNetworkAddress::kIPX, "0000abce:00004c123456", false},
        CFilterCase{"0000ABCD:ffffffffffff", ILurNetworkAddress::kIPX, "0000abcd:00004c123456", true},
        CFilterCase{"255.255.255.255", ILurNetworkAddress::kIPv4, "192.0.2.11", true},
        CFilterCase{"ff02::1", ILurNetworkAddress::kIPv6, "fe80::1", true}));

}  // namespace
