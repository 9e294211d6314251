// The SNMPv1 request session against a scripted agent on loopback: tries and
// time-outs, which datagrams are accepted, splitting and merging.
#include <gtest/gtest.h>

#include <windows.h>
#include <chrono>
#include <thread>
#include "ILurByteBuffer.h"
#include "ILusTranslatorRegistry.h"
#include "LusLogCapture.h"
#include "RequestSession.h"
#include "ScriptedAgent.h"
#include "SessionTestUtil.h"
#ifndef _WIN32
#include "lurplat_test.h"
#endif

namespace {

// Waits (at most max_ms) until the agent has seen n requests, then a little
// longer so that a surplus one would be seen too.
std::vector<CAgentRequest> settle(CScriptedAgent &agent, size_t n, int max_ms = 1000)
{
    uint64_t end = lus_test_now_ms() + static_cast<uint64_t>(max_ms);
    // With n 0 the loop is skipped; a count that is never reached ends the wait after max_ms, and
    // the caller's own check then fails.
    while (agent.requests().size() < n && lus_test_now_ms() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return agent.requests();
}

// One silent exchange: retries + 1 datagrams are expected, and the call must take at least min_ms
// and less than max_ms. Retries of -1 or less mean no datagram.
struct CTriesCase {
    int32_t retries;
    int32_t timeout_ms;
    size_t datagrams;
    uint64_t min_ms;
    uint64_t max_ms;
};

class TriesTest : public ::testing::TestWithParam<CTriesCase> {};

TEST_P(TriesTest, SilentAgentGivesTimeoutAfterEveryTry)
{
    const CTriesCase &c = GetParam();
    CScriptedAgent agent(nullptr);
    ASSERT_TRUE(agent.start());
    CPduPtr pdu = lus_test_request({"1.3.6.1.2.1.1.5.0"});
    CTargetPtr target = lus_test_target("127.0.0.1", agent.port(), c.timeout_ms, c.retries);
    RequestSession *session = new RequestSession();

    uint64_t begin = lus_test_now_ms();
    EXPECT_EQ(kLurTimeout, session->send_sync(pdu.get(), target.get()));
    // Taken before settle, whose own waiting must not count as time spent in send_sync.
    uint64_t took = lus_test_now_ms() - begin;
    session->destroy();
    EXPECT_GE(took, c.min_ms);
    EXPECT_LT(took, c.max_ms);

    std::vector<CAgentRequest> seen = settle(agent, c.datagrams);
    agent.stop();
    ASSERT_EQ(c.datagrams, seen.size());
    for (const CAgentRequest &r : seen) {
        EXPECT_EQ(seen[0].bytes, r.bytes) << "every try sends the same bytes";
        EXPECT_EQ(pdu->get_request_id(), r.request_id);
    }
    // The exchange must leave the address in the caller's target as it was, so that it can be used
    // again.
    EXPECT_EQ("127.0.0.1", lus_test_address_text(target.get()));
}

// Retries 2 with 200 ms gives three waits, 600 ms together; 590 allows for a coarse clock and 1300
// for a slow machine. With time-out 0 both datagrams go out and the call returns at once.
INSTANTIATE_TEST_SUITE_P(Tries, TriesTest,
                         ::testing::Values(CTriesCase{-1, 200, 0, 0, 150},    // no try at all
                                           CTriesCase{0, 200, 1, 190, 700},
                                           CTriesCase{2, 200, 3, 590, 1300},
                                           CTriesCase{1, 0, 2, 0, 150},       // sends, never waits
                                           CTriesCase{-5, 200, 0, 0, 150}));  // below -1: no try

// What the agent sends back for the first request, in order.
// kHuge: a datagram larger than the session's receive buffer.
enum EAction { kRight, kWrongId, kOtherPort, kEmpty, kGarbage, kHuge, kHugeFromOtherPort };

// A script for the agent and the outcome: the datagrams sent in this order, the status of
// send_sync and, if not null, a text the log must contain.
struct CAcceptCase {
    const char *name;
    std::vector<EAction> actions;
    ELurStatus expected;
    const char *log_text;   // a line the session logs, or null
};

class AcceptTest : public ::testing::TestWithParam<CAcceptCase> {};

TEST_P(AcceptTest, OnlyTheDestinationsReplyWithTheRequestIdIsAccepted)
{
    const CAcceptCase &c = GetParam();
    CLusLogCapture log;
    CScriptedAgent agent(
        [&c](CScriptedAgent &a, const CAgentRequest &r, size_t n) {
            if (n != 0)
                return;
            for (EAction action : c.actions) {
                switch (action) {
                case kRight: a.send(0, CScriptedAgent::response(r, 0, 0, {"right"}), r); break;
                case kWrongId:
                    // A readable reply from the right port, so the request id is the only reason
                    // to drop it.
                    a.send(0, CScriptedAgent::response_with_id(r.request_id + 1, r.names, {"wrong"}), r);
                    break;
                // Carries the right request id, so only the sender's port can make the session
                // drop it.
                case kOtherPort: a.send(1, CScriptedAgent::response(r, 0, 0, {"intruder"}), r); break;
                case kEmpty: a.send(0, CAgentBytes(), r); break;
                case kGarbage: a.send(0, CAgentBytes{0x30, 0x03, 0xff, 0x00, 0x13}, r); break;
                case kHuge: a.send(0, CAgentBytes(3000, 0x30), r); break;
                case kHugeFromOtherPort: a.send(1, CAgentBytes(3000, 0x30), r); break;
                }
                // Keeps the datagrams apart so they arrive in the listed order. Three of them take
                // 60 ms, well inside the 400 ms of the try.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        },
        1);
    ASSERT_TRUE(agent.start());
    CPduPtr pdu = lus_test_request({"1.3.6.1.2.1.1.5.0"});
    CTargetPtr target = lus_test_target("127.0.0.1", agent.port(), 400, 0);
    RequestSession *session = new RequestSession();
    ELurStatus status = session->send_sync(pdu.get(), target.get());
    session->destroy();
    agent.stop();

    EXPECT_EQ(c.expected, status);
    if (c.expected == kLurOk) {
        // send_sync answers in place: the caller's request PDU has become the response and holds
        // the agent's values.
        EXPECT_EQ(kPduResponse, pdu->get_type());
        EXPECT_EQ(std::vector<std::string>{"right"}, lus_test_pdu_values(pdu.get()));
    }
    // Datagrams from other senders must not leave their address or port in the target.
    EXPECT_EQ("127.0.0.1", lus_test_address_text(target.get()));
    EXPECT_EQ(agent.port(), target->get_address()->get_port());
    if (c.log_text != nullptr) {
        EXPECT_TRUE(log.contains(c.log_text)) << c.log_text;
    }
}

// A dropped datagram leaves time for the right one after it, so such rows end in kLurOk. kHuge
// from the target is different: the right reply that follows is no longer read.
INSTANTIATE_TEST_SUITE_P(
    Replies, AcceptTest,
    ::testing::Values(
        CAcceptCase{"right", {kRight}, kLurOk, nullptr},
        CAcceptCase{"wrong_id_then_right", {kWrongId, kRight}, kLurOk, "request id not match. sended packet["},
        // The wait goes on after a dropped datagram and ends by time-out.
        CAcceptCase{"wrong_id_only", {kWrongId}, kLurTimeout, nullptr},
        CAcceptCase{"other_port_then_right", {kOtherPort, kRight}, kLurOk, nullptr},
        CAcceptCase{"other_port_only", {kOtherPort}, kLurTimeout, "dropped."},
        CAcceptCase{"empty_then_right", {kEmpty, kRight}, kLurOk, nullptr},
        CAcceptCase{"garbage_then_right", {kGarbage, kEmpty, kRight}, kLurOk, nullptr},
        // Too large to receive: a stranger's is dropped, the target's own
        // ends the exchange.
        CAcceptCase{"huge_from_other_port_then_right", {kHugeFromOtherPort, kRight}, kLurOk,
                    "oversized datagram from 127.0.0.1 port"},
        CAcceptCase{"huge_from_other_port_only", {kHugeFromOtherPort}, kLurTimeout, nullptr},
        CAcceptCase{"huge_from_the_target", {kHuge, kRight}, kLurReceiveFailed, nullptr}),
    [](const ::testing::TestParamInfo<CAcceptCase> &param) { return std::string(param.param.name); });

TEST(RequestSessionTest, ReplyFromAnotherAddressIsIgnored)
{
    // The request goes to 127.0.0.2; the agent's answer leaves from 127.0.0.1.
    CScriptedAgent agent([](CScriptedAgent &a, const CAgentRequest &r, size_t) {
        a.send(0, CScriptedAgent::response(r, 0, 0, {"elsewhere"}), r);
    });
    ASSERT_TRUE(agent.start());
    CPduPtr pdu = lus_test_request({"1.3.6.1.2.1.1.5.0"});
    CTargetPtr target = lus_test_target("127.0.0.2", agent.port(), 300, 1);
    RequestSession *session = new RequestSession();
    EXPECT_EQ(kLurTimeout, session->send_sync(pdu.get(), target.get()));
    session->destroy();
    // Both tries reached the agent and were answered, so the time-out comes from the sender's
    // address and not from a lost request.
    EXPECT_EQ(2u, settle(agent, 2).size());
    agent.stop();
    EXPECT_EQ("127.0.0.2", lus_test_address_text(target.get()));
}

// The tick count at the start of the wait: as it is, or 150 ms before the
// 32-bit tick count wraps (Linux platform layer only).
class StrayTest : public ::testing::TestWithParam<DWORD> {
protected:
    void TearDown() override
    {
#ifndef _WIN32
        // The tick offset outlives the test that set it; without the reset later tests would run
        // with a shifted count.
        lurplat_reset_hooks();
#endif
    }
};

TEST_P(StrayTest, StrayDatagramsDoNotLengthenATry)
{
#ifndef _WIN32
    // Unsigned subtraction gives the offset that moves the count to the parameter's value, even
    // when the difference is negative. The wrap then falls about 150 ms after this point, inside
    // the 300 ms try.
    lurplat_set_tick_offset(GetParam() == 0 ? 0 : GetParam() - GetTickCount());
#else
    if (GetParam() != 0)
        GTEST_SKIP() << "the tick count cannot be moved on Windows";
#endif
    // Wrong-id datagrams every 40 ms for 800 ms: the try still ends after its
    // 300 ms, by time-out or right after a dropped datagram.
    CScriptedAgent agent([](CScriptedAgent &a, const CAgentRequest &r, size_t n) {
        for (int i = 0; n == 0 && i < 20; ++i) {
            a.send(0, CScriptedAgent::response_with_id(r.request_id - 1, r.names, {}), r);
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
    });
    ASSERT_TRUE(agent.start());
    CPduPtr pdu = lus_test_request({"1.3.6.1.2.1.1.5.0"});
    CTargetPtr target = lus_test_target("127.0.0.1", agent.port(), 300, 0);
    RequestSession *session = new RequestSession();
    uint64_t begin = lus_test_now_ms();
    ELurStatus status = session->send_sync(pdu.get(), target.get());
    uint64_t took = lus_test_now_ms() - begin;
    EXPECT_TRUE(status == kLurTimeout || status == kLurRequestIdMismatch) << status;
    session->destroy();
    agent.stop();
    // Restarting the wait at each stray would keep the try alive past the 800 ms of strays, far
    // above 550. The lower limit catches a try cut short, for instance by a tick count that wraps.
    EXPECT_GE(took, 290u);
    EXPECT_LT(took, 550u);
}

INSTANTIATE_TEST_SUITE_P(Ticks, StrayTest, ::testing::Values(DWORD(0), DWORD(0xFFFFFFFFu - 150u)));

// Wine does not report the ICMP port-unreachable of a datagram to an
// unconnected socket as Windows (and the Linux platform layer) do.
bool running_under_wine()
{
#ifdef _WIN32
    // wine_get_version is exported by Wine's ntdll and does not exist in that of Windows.
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

TEST(RequestSessionTest, ClosedPortFailsAtOnce)
{
    if (running_under_wine())
        GTEST_SKIP() << "Wine does not pass on port-unreachable for datagram sockets";
    // A socket is opened only to learn a free port and closed again, so that nothing should be
    // listening on that port when the request goes out.
    ILurDataGramSocket *probe = nullptr;
    ASSERT_EQ(kLurOk, lur_create_datagram_socket(ILurNetworkAddress::kIPv4, &probe));
    uint16_t port = probe->get_local_address()->get_port();
    probe->destroy();

    CPduPtr pdu = lus_test_request({"1.3.6.1.2.1.1.5.0"});
    CTargetPtr target = lus_test_target("127.0.0.1", port, 2000, 2);
    RequestSession *session = new RequestSession();
    uint64_t begin = lus_test_now_ms();
    EXPECT_EQ(kLurReceiveFailed, session->send_sync(pdu.get(), target.get()));
    // Waiting out three tries of 2000 ms would take 6000 ms, so less than 1000 shows that the
    // error ended the call without sitting through even one try.
    EXPECT_LT(lus_test_now_ms() - begin, 1000u);
    session->destroy();
}

TEST(RequestSessionTest, NullArgumentsAndMissingAddress)
{
    RequestSession *session = new RequestSession();
    CPduPtr pdu = lus_test_request({"1.3.6.1.2.1.1.5.0"});
    CTargetPtr target = lus_test_target("127.0.0.1", 9, 100, 0);
    // A null text makes a target that has no address; send_sync must refuse it like a null target.
    CTargetPtr no_address = lus_test_target(nullptr, 0, 100, 0);
    EXPECT_EQ(kLurBadArgument, session->send_sync(nullptr, target.get()));
    EXPECT_EQ(kLurBadArgument, session->send_sync(pdu.get(), nullptr));
    EXPECT_EQ(kLurBadArgument, session->send_sync(pdu.get(), no_address.get()));
    EXPECT_EQ(kLurBadArgument, session->send_sync(static_cast<ILusSnmpPacket *>(nullptr)));
    EXPECT_EQ(kLurNotSupported, session->unsupported_operation());
    session->destroy();
}

// ---- splitting --------------------------------------------------------------

// Long names, so that one binding is larger than the message around it.
std::vector<std::string> long_names(size_t n)
{
    std::vector<std::string> names;
    for (size_t i = 1; i <= n; ++i) {
        // Forty three-digit numbers, 100 to 139, follow the prefix, and the last one is the
        // binding's position from 1, which SplitTest turns into values such as "v5".
        std::string name = "1.3.6.1.4.1.99999.7";
        for (int k = 0; k < 40; ++k)
            name += "." + std::to_string(100 + k);
        names.push_back(name + "." + std::to_string(i));
    }
    return names;
}

// Measures the message that carries these names, so that a test can set a size limit that admits
// exactly that many bindings.
size_t encoded_size(const std::vector<std::string> &names)
{
    CPduPtr pdu = lus_test_request(names);
    pdu->set_request_id(0x7fffffff);   // the longest request id
    // The limit of 4000 leaves room for the names measured here, so the encoding is not refused
    // for size.
    CTargetPtr target = lus_test_target("127.0.0.1", 161, 100, 0, 4000);
    ILurByteBuffer *buffer = lur_create_byte_buffer();
    EXPECT_EQ(kLurOk, lus_translator_registry_instance()->encode(pdu.get(), target.get(), buffer, nullptr));
    size_t n = buffer->remaining();
    buffer->release();
    return n;
}

// One split: when the agent or the size limit refuses a request, and how many bindings each
// resulting datagram must carry, including those answered tooBig.
struct CSplitCase {
    const char *name;
    size_t agent_limit;         // more bindings than this are answered tooBig
    size_t max_bindings_fit;    // 0: the default message size
    size_t error_at;            // 1-based binding the agent answers noSuchName, 0 none
    std::vector<size_t> sent;   // bindings per request, in order
};

class SplitTest : public ::testing::TestWithParam<CSplitCase> {};

TEST_P(SplitTest, PartsAreSentInOrderAndMerged)
{
    const CSplitCase &c = GetParam();
    std::vector<std::string> names = long_names(7);
    CScriptedAgent agent([&c, &names](CScriptedAgent &a, const CAgentRequest &r, size_t) {
        // Error status 1 is tooBig; it refuses the request as a whole, hence the index 0.
        if (r.names.size() > c.agent_limit) {
            a.send(0, CScriptedAgent::response(r, 1, 0), r);
            return;
        }
        std::vector<std::string> values;
        int32_t error_index = 0;
        for (size_t i = 0; i < r.names.size(); ++i) {
            values.push_back("v" + r.names[i].substr(r.names[i].rfind('.') + 1));
            // The error index is relative to the part received. Binding 5 as first of the second
            // part is reported as 1, and the session must turn this back into 5.
            if (c.error_at != 0 && r.names[i] == names[c.error_at - 1])
                error_index = static_cast<int32_t>(i + 1);
        }
        a.send(0, CScriptedAgent::response(r, error_index != 0 ? 2 : 0, error_index, values), r);
    });
    ASSERT_TRUE(agent.start());
    // With max_bindings_fit 3 the limit is the size of a message with the first three names, so a
    // fourth binding cannot fit.
    size_t max_size = c.max_bindings_fit != 0
                          ? encoded_size(std::vector<std::string>(names.begin(), names.begin() + c.max_bindings_fit))
                          : 1400;
    CPduPtr pdu = lus_test_request(names);
    CTargetPtr target = lus_test_target("127.0.0.1", agent.port(), 500, 0, max_size);
    RequestSession *session = new RequestSession();
    ELurStatus status = session->send_sync(pdu.get(), target.get());
    session->destroy();
    std::vector<CAgentRequest> seen = settle(agent, c.sent.size());
    agent.stop();

    ASSERT_EQ(kLurOk, status);
    ASSERT_EQ(c.sent.size(), seen.size());
    std::vector<std::string> order;
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(c.sent[i], seen[i].names.size()) << "request " << i;
        // Requests answered tooBig are left out, because their bindings are sent again in smaller
        // parts and would be counted twice.
        if (seen[i].names.size() <= c.agent_limit)
            order.insert(order.end(), seen[i].names.begin(), seen[i].names.end());
    }
    EXPECT_EQ(names, order) << "the parts go out in the order of the bindings";
    EXPECT_EQ(names, lus_test_pdu_names(pdu.get()));
    EXPECT_EQ((std::vector<std::string>{"v1", "v2", "v3", "v4", "v5", "v6", "v7"}),
              lus_test_pdu_values(pdu.get()));
    EXPECT_EQ(kPduResponse, pdu->get_type());
    EXPECT_EQ(c.error_at != 0 ? 2 : 0, pdu->get_error_status());
    // Index within the part plus the bindings of the parts before it: for parts of 3, 2 and 2 an
    // error at index 1 of the third gives 3 + 2 + 1 = 6.
    EXPECT_EQ(static_cast<intptr_t>(c.error_at), pdu->get_error_index());
    // In the overflow cases the first datagram is already a part, so its id is not compared with
    // the caller's.
    if (c.max_bindings_fit == 0) {
        EXPECT_EQ(seen[0].request_id, pdu->get_request_id()) << "the caller's PDU keeps its own request id";
    }
}

// The order is depth first: in too_big_twice 7 splits into 4 and 3, the 4 is fully handled as 2
// and 2 before the 3 goes out and becomes 2 and 1.
INSTANTIATE_TEST_SUITE_P(
    Split, SplitTest,
    ::testing::Values(
        // tooBig for 7: parts of 4 and 3; noSuchName at index 1 of the second.
        CSplitCase{"too_big_once", 4, 0, 5, {7, 4, 3}},
        // tooBig again for 4 and 3: every part split again.
        CSplitCase{"too_big_twice", 2, 0, 6, {7, 4, 2, 2, 3, 2, 1}},
        // Only 3 bindings fit into the message size: 3 parts of 3, 2 and 2.
        CSplitCase{"overflow_three_parts", 99, 3, 6, {3, 2, 2}},
        CSplitCase{"overflow_no_error", 99, 3, 0, {3, 2, 2}}),
    [](const ::testing::TestParamInfo<CSplitCase> &param) { return std::string(param.param.name); });

// A PDU with one binding cannot be divided, so tooBig ends the call after a single request with
// kLurCannotFragment.
TEST(SplitFailureTest, SingleBindingTooBigCannotBeFragmented)
{
    CLusLogCapture log;
    CScriptedAgent agent([](CScriptedAgent &a, const CAgentRequest &r, size_t) {
        a.send(0, CScriptedAgent::response(r, 1, 0), r);
    });
    ASSERT_TRUE(agent.start());
    CPduPtr pdu = lus_test_request({"1.3.6.1.2.1.1.5.0"});
    CTargetPtr target = lus_test_target("127.0.0.1", agent.port(), 500, 0);
    RequestSession *session = new RequestSession();
    EXPECT_EQ(kLurCannotFragment, session->send_sync(pdu.get(), target.get()));
    session->destroy();
    EXPECT_EQ(1u, settle(agent, 1).size());
    agent.stop();
    EXPECT_TRUE(log.contains("[RequestSession::fragment_pdu] can't fragment the packet["));
    EXPECT_TRUE(log.contains("] any more."));
}

TEST(SplitFailureTest, NothingFitsFailsWithoutSending)
{
    CScriptedAgent agent(nullptr);
    ASSERT_TRUE(agent.start());
    CPduPtr pdu = lus_test_request(long_names(3));
    // Each long name takes more than 40 bytes by itself, so not even one binding fits and no
    // number of parts would help.
    CTargetPtr target = lus_test_target("127.0.0.1", agent.port(), 200, 0, 40);
    RequestSession *session = new RequestSession();
    // Starts at 99 so that the 0 must have been written by _send_and_receive.
    size_t parts = 99;
    EXPECT_EQ(kLurRequestTooBig, session->_send_and_receive(pdu.get(), target.get(), &parts));
    EXPECT_EQ(0u, parts);
    EXPECT_EQ(kLurRequestTooBig, session->send_sync(pdu.get(), target.get()));
    session->destroy();
    EXPECT_EQ(0u, settle(agent, 0).size());
    agent.stop();
}

TEST(SplitFailureTest, FailingPartEndsTheRequest)
{
    // The second part is never answered: the request times out, and the
    // caller's PDU is not merged.
    CScriptedAgent agent([](CScriptedAgent &a, const CAgentRequest &r, size_t n) {
        // Request 0 with 4 bindings is refused, request 1 is the first part of 2 and is answered,
        // request 2 gets silence: three datagrams in all, with no retry.
        if (n == 0)
            a.send(0, CScriptedAgent::response(r, 1, 0), r);
        else if (n == 1)
            a.send(0, CScriptedAgent::response(r), r);
    });
    ASSERT_TRUE(agent.start());
    CPduPtr pdu = lus_test_request(lus_test_names(4));
    CTargetPtr target = lus_test_target("127.0.0.1", agent.port(), 200, 0);
    RequestSession *session = new RequestSession();
    EXPECT_EQ(kLurTimeout, session->send_sync(pdu.get(), target.get()));
    session->destroy();
    EXPECT_EQ(3u, settle(agent, 3).size());
    agent.stop();
}

// Every part gets count / parts bindings and the first count % parts one more: 7 into 3 gives 2
// each with 1 left over, so 3, 2, 2.
TEST(FragmentTest, DealsBindingsFirstPartsLarger)
{
    struct {
        size_t count, parts;
        std::vector<size_t> sizes;
    } cases[] = {{7, 3, {3, 2, 2}}, {7, 2, {4, 3}}, {4, 4, {1, 1, 1, 1}}, {5, 1, {5}}};
    RequestSession *session = new RequestSession();
    for (const auto &c : cases) {
        CPduPtr pdu = lus_test_request(lus_test_names(c.count), kPduGetNext);
        pdu->set_request_id(77);
        ELurStatus status = kLurFailed;
        ILusPduList *parts = session->fragment_pdu(pdu.get(), c.parts, &status);
        ASSERT_EQ(kLurOk, status);
        ASSERT_NE(nullptr, parts);
        std::vector<size_t> sizes;
        std::vector<std::string> all;
        ILurListIterator *it = parts->create_iterator();
        for (ILusPdu *p; (p = parts->get_at(it)) != nullptr; parts->advance(it)) {
            EXPECT_EQ(kPduGetNext, p->get_type());
            std::vector<std::string> names = lus_test_pdu_names(p);
            sizes.push_back(names.size());
            all.insert(all.end(), names.begin(), names.end());
        }
        parts->release_iterator(it);
        parts->destroy();
        EXPECT_EQ(c.sizes, sizes);
        EXPECT_EQ(lus_test_names(c.count), all);
        // The bindings are moved into the parts, not copied, so the source PDU is empty after a
        // successful split.
        EXPECT_EQ(0u, lus_test_pdu_names(pdu.get()).size());
    }
    CPduPtr three = lus_test_request(lus_test_names(3));
    ELurStatus status = kLurOk;
    // More parts than bindings would leave one empty. This is refused before anything is moved.
    EXPECT_EQ(nullptr, session->fragment_pdu(three.get(), 4, &status));
    EXPECT_EQ(kLurCannotFragment, status);
    EXPECT_EQ(3u, lus_test_pdu_names(three.get()).size()) << "a refused split keeps the bindings";
    session->destroy();
}

}  // namespace

namespace {

TEST(SendOnlyTest, AnswersTheStatusOfItsSend)
{
    CScriptedAgent agent(nullptr);
    ASSERT_TRUE(agent.start());
    CPduPtr pdu = lus_test_request({"1.3.6.1.2.1.1.5.0"});
    CTargetPtr target = lus_test_target("127.0.0.1", agent.port(), 100, 0);
    RequestSession *session = new RequestSession();
    // No socket is open yet: the send fails, and so does the call.
    EXPECT_EQ(kLurNotInitialized, session->send_only(pdu.get(), target.get()));
    ASSERT_EQ(kLurOk, session->open(ILurNetworkAddress::kIPv4, 0));
    // send_only does not wait for a reply, so a silent agent still gives kLurOk.
    EXPECT_EQ(kLurOk, session->send_only(pdu.get(), target.get()));
    EXPECT_EQ(kLurBadArgument, session->send_only(nullptr, target.get()));
    session->destroy();
    std::vector<CAgentRequest> seen = settle(agent, 1);
    agent.stop();
    // Of the three calls only the middle one sent a datagram.
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(pdu->get_request_id(), seen[0].request_id);
}

}  // namespace
