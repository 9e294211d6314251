// SNMPv3 requests of several threads at once, and a discovery that many
// agents answer, on hosts of the test network harness: a request made while
// another thread's discovery waits takes its own time, threads with users of
// their own (or the same user name and engine ID with different pass
// phrases) each get their own answers, and a discovery answers within its
// bound however many agents answer the probe and then fall silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ILusSnmpPacket.h"
#include "ILusSnmpSession.h"
#include "NetNamespaceScope.h"
#include "V3NetAgents.h"

namespace {

const int kClient = 0;
const int kFirstAgent = 1;            // hosts 1 to 3 know every user
const int kLastAgent = 3;
const int kFirstSilent = 4;           // hosts 4 to 23 answer the probe only
const int kHosts = 24;
const char kBroadcastUser[] = "PrivShaAes";

// The broadcast user with a privacy pass phrase of its own: an agent that
// knows it answers the engine-ID probe and then drops every request of the
// real user, whose privacy key does not decrypt there.
CV3User silent_user()
{
    CV3User user = lus_v3_user(kBroadcastUser);
    user.priv_pass = "not-the-client's-privacy-pass";
    return user;
}

struct CRun {
    ELurStatus status = kLurFailed;
    std::string value;
    uint64_t took_ms = 0;
};

// One GET of sysName.
CRun get_sys_name(const CV3User &user, const std::string &address, int32_t timeout_ms, int32_t retries)
{
    CRun run;
    CPduPtr pdu = lus_test_request({kV3SysName});
    CTargetPtr target = lus_v3_target(user, address, 161, timeout_ms, retries);
    uint64_t begin = lus_v3_now_ms();
    run.status = lus_v3_send(pdu.get(), target.get());
    run.took_ms = lus_v3_now_ms() - begin;
    std::vector<std::string> values = lus_test_pdu_values(pdu.get());
    run.value = values.empty() ? "" : values[0];
    return run;
}

struct CBroadcastRun {
    ELurStatus status = kLurFailed;
    uint64_t took_ms = 0;
    std::set<std::string> senders;
};

CBroadcastRun broadcast(const CV3User &user, int32_t timeout_ms, int32_t retries)
{
    CBroadcastRun run;
    ELurStatus status = kLurFailed;
    ILusSnmpSession *session = lus_create_session_dispatcher(&status);
    if (session == nullptr)
        return run;
    CPduPtr pdu = lus_test_request({kV3SysName});
    CTargetPtr target = lus_v3_target(user, "255.255.255.255", 0, timeout_ms, retries);
    ILusSnmpPacketList *packets = nullptr;
    uint64_t begin = lus_v3_now_ms();
    run.status = session->send_broad_cast_sync(pdu.get(), target.get(), &packets);
    run.took_ms = lus_v3_now_ms() - begin;
    session->destroy();
    if (packets == nullptr)
        return run;
    ILurListIterator *it = packets->create_iterator();
    for (ILusSnmpPacket *p; (p = packets->get_at(it)) != nullptr; packets->advance(it)) {
        std::vector<std::string> values = lus_test_pdu_values(p->get_pdu());
        if (values == std::vector<std::string>{lus_v3_sys_name(kFirstAgent)} ||
            values == std::vector<std::string>{lus_v3_sys_name(kFirstAgent + 1)} ||
            values == std::vector<std::string>{lus_v3_sys_name(kLastAgent)})
            run.senders.insert(lus_test_address_text(p->get_target()));
        else
            run.senders.insert("unexpected reply from " + lus_test_address_text(p->get_target()));
    }
    packets->release_iterator(it);
    packets->destroy();
    return run;
}

// A network of the client, the three agents and, for the suites that need
// them, the silent agents.
class CConcurrencyNetwork {
public:
    explicit CConcurrencyNetwork(bool with_silent) : m_network(with_silent ? kHosts : kFirstSilent)
    {
        std::string why;
        if (!CLurNetHarness::available(&why))
            return;
        std::vector<int> agents, silent;
        for (int host = kFirstAgent; host <= kLastAgent; ++host)
            agents.push_back(host);
        for (int host = kFirstSilent; with_silent && host < kHosts; ++host)
            silent.push_back(host);
        m_ready = m_network.start(&m_error) && m_network.start_agents(agents, {}, &m_error) &&
                  (silent.empty() ||
                   m_network.start_agents(silent, {"NoAuthNoPriv"}, &m_error, {silent_user()}));
    }
    bool ready() const { return m_ready; }
    const std::string &error() const { return m_error; }
    CLurNetHarness &net() { return m_network.net(); }

private:
    CV3Network m_network;
    bool m_ready = false;
    std::string m_error;
};

class V3Concurrency : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_network = new CConcurrencyNetwork(false); }
    static void TearDownTestSuite()
    {
        delete s_network;
        s_network = nullptr;
    }
    void SetUp() override
    {
        LUR_REQUIRE_NET_HARNESS();
        ASSERT_TRUE(s_network->ready()) << s_network->error();
        m_client.reset(new CNamespaceScope(ns()));
        ASSERT_TRUE(m_client->entered());
    }
    static CLurNetHarness &net() { return s_network->net(); }
    static std::string ns() { return s_network->net().host_namespace(kClient); }
    static std::set<std::string> real_agents()
    {
        std::set<std::string> out;
        for (int host = kFirstAgent; host <= kLastAgent; ++host)
            out.insert(net().ipv4(host));
        return out;
    }

    static CConcurrencyNetwork *s_network;
    std::unique_ptr<CNamespaceScope> m_client;
};
CConcurrencyNetwork *V3Concurrency::s_network = nullptr;

TEST_F(V3Concurrency, RequestDuringAnotherThreadsDiscoveryTakesItsOwnTime)
{
    const CV3User &user = lus_v3_user(kBroadcastUser);
    const std::string address = net().ipv4(kFirstAgent);
    uint64_t alone_ms = UINT64_MAX;
    for (int i = 0; i < 3; ++i) {
        CRun run = get_sys_name(user, address, 1000, 1);
        ASSERT_EQ(kLurOk, run.status);
        alone_ms = std::min(alone_ms, run.took_ms);
    }
    // The discovery waits 1 s for answers to its probe, then up to 1 s for
    // the agents' answers.
    const int32_t window_ms = 1000;
    std::promise<void> go;
    std::shared_future<void> started = go.get_future().share();
    CBroadcastRun discovery;
    std::thread other([&discovery, started, window_ms]() {
        CNamespaceScope scope(ns());
        if (!scope.entered())
            return;
        started.wait();
        discovery = broadcast(lus_v3_user(kBroadcastUser), window_ms, 0);
    });
    go.set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    CRun during = get_sys_name(user, address, 1000, 1);
    other.join();
    std::cout << "[ FIGURE   ] GET alone " << alone_ms << " ms, during the discovery " << during.took_ms
              << " ms; the discovery " << discovery.took_ms << " ms\n";
    EXPECT_EQ(kLurOk, during.status);
    EXPECT_EQ(lus_v3_sys_name(kFirstAgent), during.value);
    EXPECT_LT(during.took_ms, alone_ms + 300) << "alone: " << alone_ms << " ms";
    EXPECT_EQ(kLurOk, discovery.status);
    EXPECT_EQ(real_agents(), discovery.senders);
}

// Every thread runs requests of its own user to an agent of its own; every
// answer is the thread's.
TEST_F(V3Concurrency, ThreadsWithUsersOfTheirOwnEachGetTheirOwnAnswers)
{
    const int kRequests = 8;
    const std::vector<CV3User> &users = lus_v3_users();
    std::vector<std::vector<CRun>> runs(users.size());
    std::promise<void> go;
    std::shared_future<void> started = go.get_future().share();
    std::vector<std::thread> threads;
    for (size_t i = 0; i < users.size(); ++i) {
        const int host = kFirstAgent + static_cast<int>(i % 3);
        threads.emplace_back([&users, &runs, i, host, started]() {
            CNamespaceScope scope(ns());
            if (!scope.entered())
                return;
            started.wait();
            for (int n = 0; n < kRequests; ++n)
                runs[i].push_back(get_sys_name(users[i], net().ipv4(host), 1000, 1));
        });
    }
    go.set_value();
    for (std::thread &t : threads)
        t.join();
    for (size_t i = 0; i < users.size(); ++i) {
        SCOPED_TRACE(users[i].name);
        ASSERT_EQ(static_cast<size_t>(kRequests), runs[i].size());
        for (const CRun &run : runs[i]) {
            EXPECT_EQ(kLurOk, run.status);
            EXPECT_EQ(lus_v3_sys_name(kFirstAgent + static_cast<int>(i % 3)), run.value);
        }
    }
}

// Two threads use the same user name at the same agent (so the same engine
// ID), one with the right pass phrase and one with a wrong one: the keys of
// one must never serve the other.
class V3SameUserTwoKeys : public V3Concurrency, public ::testing::WithParamInterface<const char *> {};

TEST_P(V3SameUserTwoKeys, EachThreadGetsTheAnswerOfItsOwnKeys)
{
    const int kRequests = 25;
    const CV3User right = lus_v3_user(GetParam());
    CV3User wrong = right;
    wrong.auth_pass = "not-the-pass-phrase";
    const std::string address = net().ipv4(kFirstAgent);
    std::vector<CRun> runs[2];
    std::promise<void> go;
    std::shared_future<void> started = go.get_future().share();
    std::vector<std::thread> threads;
    const CV3User *sides[2] = {&right, &wrong};
    for (int side = 0; side < 2; ++side) {
        threads.emplace_back([&runs, &sides, side, &address, started]() {
            CNamespaceScope scope(ns());
            if (!scope.entered())
                return;
            started.wait();
            for (int n = 0; n < kRequests; ++n)
                runs[side].push_back(get_sys_name(*sides[side], address, 1000, 1));
        });
    }
    go.set_value();
    for (std::thread &t : threads)
        t.join();
    ASSERT_EQ(static_cast<size_t>(kRequests), runs[0].size());
    ASSERT_EQ(static_cast<size_t>(kRequests), runs[1].size());
    for (int n = 0; n < kRequests; ++n) {
        SCOPED_TRACE("request " + std::to_string(n));
        EXPECT_EQ(kLurOk, runs[0][n].status);
        EXPECT_EQ(lus_v3_sys_name(kFirstAgent), runs[0][n].value);
        EXPECT_EQ(kLurSecurityFailure, runs[1][n].status);
    }
}

INSTANTIATE_TEST_SUITE_P(Users, V3SameUserTwoKeys, ::testing::Values("AuthSha", "PrivMd5Des"),
                         [](const ::testing::TestParamInfo<const char *> &p) { return std::string(p.param); });

// Twenty agents answer the probe and then stay silent, three answer the
// request too: the three are listed, and the discovery answers within twice
// its window rather than once more per silent agent.
class V3ManyAnswerTheProbe : public V3Concurrency {
protected:
    static void SetUpTestSuite() { s_network = new CConcurrencyNetwork(true); }
    static void TearDownTestSuite() { V3Concurrency::TearDownTestSuite(); }
};

TEST_F(V3ManyAnswerTheProbe, DiscoveryAnswersWithinItsBoundAndListsTheAgentsThatAnswer)
{
    const int32_t timeout_ms = 500, retries = 1;
    CBroadcastRun run = broadcast(lus_v3_user(kBroadcastUser), timeout_ms, retries);
    std::cout << "[ FIGURE   ] discovery of 23 answering agents, 3 of them listed: " << run.took_ms << " ms\n";
    EXPECT_EQ(kLurOk, run.status);
    EXPECT_EQ(real_agents(), run.senders);
    const uint64_t window = static_cast<uint64_t>(timeout_ms) * (retries + 1);
    EXPECT_GE(run.took_ms + 10, window);
    EXPECT_LT(run.took_ms, 2 * window + 500);
}

}  // namespace
