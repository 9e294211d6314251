// The thread class: its state machine, cancelling (also of a suspended or a
// never-started thread), and a thread that deletes itself.
#include <gtest/gtest.h>

#include <windows.h>
#include <atomic>
#include <memory>
#include "Thread.h"
#include "TrapTestUtil.h"

namespace {

// Counts its turns until the thread it belongs to is cancelled.
class CCountingRunnable final : public ILusRunnable {
public:
    explicit CCountingRunnable(std::atomic<int> *released) : thread(nullptr), turns(0), m_released(released) {}
    void run() override
    {
        while (!thread.load()->is_canceled()) {
            ++turns;
            Sleep(2);
        }
    }
    void release() override
    {
        ++*m_released;
        delete this;
    }
    std::atomic<Thread *> thread;
    std::atomic<int> turns;

private:
    std::atomic<int> *m_released;
};

// Polls the state until it reads want (bounded).
bool wait_state(Thread *thread, EThreadState want)
{
    for (int waited = 0; waited < kTrapTestWaitMs; waited += 5) {
        if (thread->get_state() == want)
            return true;
        Sleep(5);
    }
    return false;
}

struct CThreadDeleter {
    void operator()(Thread *thread) const { delete thread; }
};

class ThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        body = new CCountingRunnable(&released);
        Thread *created = nullptr;
        ASSERT_EQ(kLurOk, lus_create_thread(body, &created, 0));
        body->thread = created;
        thread.reset(created);
    }
    // True when the body makes progress within the bound.
    bool advances()
    {
        int before = body->turns;
        for (int waited = 0; waited < kTrapTestWaitMs; waited += 5) {
            if (body->turns > before)
                return true;
            Sleep(5);
        }
        return false;
    }

    std::atomic<int> released{0};
    CCountingRunnable *body = nullptr;
    std::unique_ptr<Thread, CThreadDeleter> thread;
};

TEST_F(ThreadTest, StateMachineAllowsOnlyItsTransitions)
{
    EXPECT_EQ(kCreated, thread->get_state());
    EXPECT_EQ(body, thread->get_runnable());
    EXPECT_EQ(0, thread->get_auto_delete());
    EXPECT_FALSE(thread->suspend());
    EXPECT_FALSE(thread->resume());
    EXPECT_EQ(0, body->turns.load());

    ASSERT_TRUE(thread->start());
    EXPECT_EQ(kRunning, thread->get_state());
    EXPECT_FALSE(thread->start());
    EXPECT_FALSE(thread->resume());
    EXPECT_TRUE(advances());

    ASSERT_TRUE(thread->suspend());
    EXPECT_EQ(kSuspended, thread->get_state());
    EXPECT_FALSE(thread->suspend());
    EXPECT_FALSE(thread->start());
    Sleep(20);   // the stop itself may lag behind the call
    int held = body->turns;
    Sleep(200);
    EXPECT_EQ(held, body->turns.load()) << "a suspended thread went on running";

    ASSERT_TRUE(thread->resume());
    EXPECT_EQ(kRunning, thread->get_state());
    EXPECT_TRUE(advances());

    ASSERT_TRUE(thread->cancel());
    thread->join();
    EXPECT_EQ(kIdle, thread->get_state());
}

// Where the thread stands when it is cancelled; the suspended and the
// never-started thread must be let run to see the flag.
class ThreadCancelTest : public ThreadTest, public ::testing::WithParamInterface<EThreadState> {};

TEST_P(ThreadCancelTest, CancelEndsTheBody)
{
    if (GetParam() != kCreated) {
        ASSERT_TRUE(thread->start());
        ASSERT_TRUE(advances());
    }
    if (GetParam() == kSuspended) {
        ASSERT_TRUE(thread->suspend());
    }

    ASSERT_TRUE(thread->cancel());
    // A thread let run by the cancel may see the flag and end at once.
    EThreadState after = thread->get_state();
    EXPECT_TRUE(after == kCancelRequested || after == kIdle) << after;
    EXPECT_FALSE(thread->cancel()) << "a second cancel must change nothing";
    after = thread->get_state();
    EXPECT_TRUE(after == kCancelRequested || after == kIdle) << after;
    ASSERT_TRUE(wait_state(thread.get(), kIdle));
    thread->join();
    EXPECT_FALSE(thread->cancel());
    EXPECT_EQ(kIdle, thread->get_state());
}

INSTANTIATE_TEST_SUITE_P(States, ThreadCancelTest, ::testing::Values(kRunning, kSuspended, kCreated),
                         [](const ::testing::TestParamInfo<EThreadState> &param_info) {
                             return param_info.param == kRunning ? std::string("Running")
                                    : param_info.param == kSuspended ? std::string("Suspended")
                                                               : std::string("NeverStarted");
                         });

TEST_F(ThreadTest, DestructionReleasesTheRunnable)
{
    ASSERT_TRUE(thread->start());
    thread->cancel();
    thread.reset();
    EXPECT_EQ(1, released.load());
}

// Runs once and lets the test know when it has been released.
class COneShotRunnable final : public ILusRunnable {
public:
    explicit COneShotRunnable(std::atomic<int> *state) : m_state(state) {}
    void run() override { *m_state = 1; }
    void release() override
    {
        *m_state = 2;
        delete this;
    }

private:
    std::atomic<int> *m_state;
};

TEST(ThreadAutoDeleteTest, AThreadThatDeletesItselfReleasesItsRunnable)
{
    std::atomic<int> state(0);
    Thread *thread = nullptr;
    ASSERT_EQ(kLurOk, lus_create_thread(new COneShotRunnable(&state), &thread, 1));
    EXPECT_EQ(1, thread->get_auto_delete());
    ASSERT_TRUE(thread->start());
    // The object is gone once the runnable is released: nothing more is touched.
    for (int waited = 0; state != 2 && waited < kTrapTestWaitMs; waited += 5)
        Sleep(5);
    EXPECT_EQ(2, state.load());
}

TEST(ThreadCreateTest, RefusesANullOutAndASecondCreate)
{
    std::atomic<int> state(0);
    EXPECT_EQ(kLurBadArgument, lus_create_thread(new COneShotRunnable(&state), nullptr, 0));
    EXPECT_EQ(2, state.load()) << "the refused runnable must be released";

    Thread thread;
    EXPECT_EQ(kIdle, thread.get_state());
    thread.join();   // no system thread: at once
    ASSERT_EQ(kLurOk, thread.create(nullptr, 0));
    EXPECT_EQ(kLurFailed, thread.create(nullptr, 0));
    ASSERT_TRUE(thread.start());
    thread.join();
    EXPECT_EQ(kIdle, thread.get_state());
}

}  // namespace
