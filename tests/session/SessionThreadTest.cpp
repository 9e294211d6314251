// The SNMPv1 request session, its broadcast collection and the dispatcher's
// creation of sessions, on many threads at once against one scripted agent on
// loopback.  Built for the ThreadSanitizer run too: every thread does real
// work at the same time, so that a race in the process-wide objects below
// (socket utility, system-library binding, logging, request ids) shows.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "ILusSnmpPacket.h"
#include "RequestSession.h"
#include "ScriptedAgent.h"
#include "SessionDispatcher.h"
#include "SessionTestUtil.h"

namespace {

const int kThreads = 8;

// Starts every thread's work at once (a bounded spin) and joins them all.
void run_together(const std::function<void(int)> &work)
{
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ++ready;
            for (int spin = 0; spin < 1000000 && ready.load() < kThreads; ++spin)
                std::this_thread::yield();
            work(t);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
}

// The agent answers every request with its first name as the value, from
// each of its sockets; every thread asks for names of its own, so that it can
// tell its answers from another thread's.
CScriptedAgent::Handler echo_name(int sockets)
{
    return [sockets](CScriptedAgent &a, const CAgentRequest &r, size_t) {
        for (int s = 0; s < sockets; ++s)
            a.send(s, CScriptedAgent::response(r, 0, 0, {r.names.empty() ? std::string() : r.names[0]}), r);
    };
}

std::string name_of(int thread, int request)
{
    return "1.3.6.1.4.1.99999." + std::to_string(thread + 1) + "." + std::to_string(request + 1);
}

TEST(SessionThreadTest, EveryThreadGetsItsOwnAnswers)
{
    CScriptedAgent agent(echo_name(1));
    ASSERT_TRUE(agent.start());
    const int kRequests = 20;
    std::atomic<int> answered{0};
    run_together([&](int t) {
        RequestSession *session = new RequestSession();
        for (int i = 0; i < kRequests; ++i) {
            const std::string name = name_of(t, i);
            CPduPtr pdu = lus_test_request({name});
            CTargetPtr target = lus_test_target("127.0.0.1", agent.port(), 2000, 1);
            ELurStatus status = session->send_sync(pdu.get(), target.get());
            EXPECT_EQ(kLurOk, status) << name;
            if (status == kLurOk) {
                EXPECT_EQ(std::vector<std::string>{name}, lus_test_pdu_values(pdu.get()));
                ++answered;
            }
        }
        session->destroy();
    });
    agent.stop();
    EXPECT_EQ(kThreads * kRequests, answered.load());
}

TEST(SessionThreadTest, EveryThreadCollectsEveryAgentSocket)
{
    const int kSockets = 3;
    CScriptedAgent agent(echo_name(kSockets), kSockets - 1);
    ASSERT_TRUE(agent.start());
    run_together([&](int t) {
        RequestSession *session = new RequestSession();
        const std::string name = name_of(t, 0);
        CPduPtr pdu = lus_test_request({name});
        CTargetPtr target = lus_test_target("127.0.0.1", agent.port(), 400, 0);
        ILusSnmpPacketList *out = nullptr;
        ASSERT_EQ(kLurOk, session->send_broad_cast_sync(pdu.get(), target.get(), &out)) << "thread " << t;
        session->destroy();
        ASSERT_NE(nullptr, out);
        size_t listed = 0;
        ILurListIterator *it = out->create_iterator();
        for (ILusSnmpPacket *p; (p = out->get_at(it)) != nullptr; out->advance(it)) {
            EXPECT_EQ(std::vector<std::string>{name}, lus_test_pdu_values(p->get_pdu()));
            ++listed;
        }
        out->release_iterator(it);
        out->destroy();
        EXPECT_EQ(static_cast<size_t>(kSockets), listed) << "thread " << t;
    });
    agent.stop();
}

TEST(SessionThreadTest, ConcurrentSelectionsMakeOneSession)
{
    for (int round = 0; round < 20; ++round) {
        SessionDispatcher *dispatcher = new SessionDispatcher();
        CTargetPtr target = lus_test_target("127.0.0.1", 161, 100, 0);
        std::vector<ILusSnmpSession *> chosen(kThreads, nullptr);
        run_together([&](int t) { EXPECT_EQ(kLurOk, dispatcher->select_session(target.get(), &chosen[t])); });
        ASSERT_NE(nullptr, chosen[0]);
        for (ILusSnmpSession *session : chosen)
            EXPECT_EQ(chosen[0], session);
        dispatcher->destroy();
    }
}

}  // namespace
