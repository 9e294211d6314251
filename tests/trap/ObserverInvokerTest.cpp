// The observer dispatch: observers attached twice, no observer, the bound of
// 200 queued requests, ending by kDestroy or cancel, and what becomes of the
// requests still queued.
#include <gtest/gtest.h>

#include <windows.h>
#include <atomic>
#include <memory>
#include <regex>
#include <thread>
#include "LusLogCapture.h"
#include "ObserverInvoker.h"
#include "TrapTestUtil.h"

namespace {

// Each test drives a real dispatcher thread through the fixture's invoker: it attaches recording
// observers, posts requests made here and then checks deliveries, log lines and how many packets
// were released. The static counter CCountingPacket::released is the measure of ownership, since
// every fired packet should raise it exactly once. Observers that are told to hold block the
// dispatcher inside on_trap, which lets a test fill the queue or cancel at a known point. The
// usual order is attach, start(), post, then kDestroy or cancel, and ends() before final counts
// are read.
ObserverRequest *fire(ILusSnmpPacket *packet) { return lus_create_observer_request(kFireTrap, packet); }

class ObserverInvokerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counter is static and outlives a test, so without this reset the exact release
        // counts would include earlier tests.
        CCountingPacket::released = 0;
        invoker.reset(new ObserverInvoker());
    }
    void TearDown() override
    {
        // Covers tests that return with the loop still running, also after a failed assertion. An
        // idle invoker is skipped because no loop is left to take the kDestroy.
        if (invoker && invoker->has_thread() && invoker->get_state() != kIdle) {
            invoker->post(lus_create_observer_request(kDestroy, nullptr));
            invoker->join();
        }
        invoker.reset();
    }
    void start()
    {
        ASSERT_EQ(kLurOk, invoker->create(nullptr, 0));
        ASSERT_TRUE(invoker->start());
    }
    // Polls for kIdle in 5 ms steps and joins only then, so a loop that does not end gives false
    // here instead of blocking in join().
    bool ends()
    {
        for (int waited = 0; waited < kTrapTestWaitMs; waited += 5) {
            if (invoker->get_state() == kIdle) {
                invoker->join();
                return true;
            }
            Sleep(5);
        }
        return false;
    }

    std::unique_ptr<ObserverInvoker> invoker;
};

TEST_F(ObserverInvokerTest, ObserverAttachedTwiceIsCalledTwiceAndOneDetachRemovesBoth)
{
    CRecordingObserver twice, once;
    ASSERT_EQ(kLurOk, invoker->attach(&twice));
    ASSERT_EQ(kLurOk, invoker->attach(&once));
    ASSERT_EQ(kLurOk, invoker->attach(&twice));
    start();

    ASSERT_EQ(kLurOk, invoker->post(fire(new CCountingPacket)));
    ASSERT_TRUE(once.wait_for(1));
    ASSERT_TRUE(twice.wait_for(2));
    // The observers are handed the same packet object, not one copy each.
    EXPECT_EQ(twice.records()[0].packet, once.records()[0].packet);
    EXPECT_EQ(twice.records()[1].packet, once.records()[0].packet);

    ASSERT_EQ(kLurOk, invoker->detach(&twice));
    ASSERT_EQ(kLurOk, invoker->post(fire(new CCountingPacket)));
    // The wait on the observer still attached shows that the second trap was dispatched; twice
    // must then still stand at the 2 calls from the first.
    ASSERT_TRUE(once.wait_for(2));
    EXPECT_EQ(2u, twice.count());

    ASSERT_EQ(kLurOk, invoker->post(lus_create_observer_request(kDestroy, nullptr)));
    ASSERT_TRUE(ends());
    // Two packets with four deliveries in total, yet each packet is released once.
    EXPECT_EQ(2, CCountingPacket::released.load());
}

TEST_F(ObserverInvokerTest, NullObserverOrRequestIsRefused)
{
    EXPECT_EQ(kLurBadArgument, invoker->attach(nullptr));
    EXPECT_EQ(kLurBadArgument, invoker->detach(nullptr));
    EXPECT_EQ(kLurBadArgument, invoker->post(nullptr));
    CRecordingObserver never;
    // Detaching an observer that was never attached is no error.
    EXPECT_EQ(kLurOk, invoker->detach(&never));
}

TEST_F(ObserverInvokerTest, WithoutObserverATrapIsTakenLoggedAndReleased)
{
    CLusLogCapture log;
    CRecordingObserver watcher;
    start();
    ASSERT_EQ(kLurOk, invoker->post(fire(new CCountingPacket)));
    // Queued behind the trap, so the loop accepts the trap first and its end shows that both were
    // handled.
    ASSERT_EQ(kLurOk, invoker->post(lus_create_observer_request(kDestroy, nullptr)));
    ASSERT_TRUE(ends());
    EXPECT_EQ(1, CCountingPacket::released.load());
    EXPECT_TRUE(log.contains("[ObserverInvoker]: accept kFireTrap."));
    EXPECT_TRUE(log.contains("[ObserverInvoker]: accept kDestroy."));
    EXPECT_TRUE(log.contains("[ObserverInvoker::run] exit."));
}

TEST_F(ObserverInvokerTest, AttachLogsTheObserverAtTheWidthOfAPointer)
{
    CLusLogCapture log;
    CRecordingObserver observer;
    ASSERT_EQ(kLurOk, invoker->attach(&observer));
    ASSERT_EQ(kLurOk, invoker->detach(&observer));
    char expected[64];
    // Two hex digits per byte, zero-padded: 16 digits for an 8-byte pointer, 8 for a 4-byte one.
    snprintf(expected, sizeof expected, "%0*llx", static_cast<int>(2 * sizeof(void *)),
             static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&observer)));
    EXPECT_TRUE(log.contains(std::string("[ObserverInvoker]: attach observer(0x") + expected + ")."));
    EXPECT_TRUE(log.contains(std::string("[ObserverInvoker]: detach observer(0x") + expected + ")."));
}

TEST_F(ObserverInvokerTest, TheRequestAfterTwoHundredQueuedWaitsForTheDispatcher)
{
    CRecordingObserver observer;
    observer.hold();
    ASSERT_EQ(kLurOk, invoker->attach(&observer));
    start();
    // The first request is taken at once and holds the dispatcher in on_trap.
    ASSERT_EQ(kLurOk, invoker->post(fire(new CCountingPacket)));
    ASSERT_TRUE(observer.wait_entered());
    // The request held in on_trap has left the queue, so these 200 fill it exactly and none of the
    // posts has to wait.
    for (LONG i = 0; i < ObserverInvoker::kMaxQueued; ++i)
        ASSERT_EQ(kLurOk, invoker->post(fire(new CCountingPacket)));

    std::atomic<bool> posted(false);
    // The post that must block runs on its own thread, so this one stays free to release the
    // observer.
    std::thread poster([&] {
        invoker->post(fire(new CCountingPacket));
        posted = true;
    });
    Sleep(300);
    EXPECT_FALSE(posted.load()) << "the 201st queued request did not wait";
    // The dispatcher can now return from on_trap and take the next request, which makes room for
    // the waiting post.
    observer.let_go();
    for (int waited = 0; !posted && waited < kTrapTestWaitMs; waited += 5)
        Sleep(5);
    EXPECT_TRUE(posted.load());
    poster.join();
    // One held, 200 queued and one that waited: 202 deliveries, none lost.
    EXPECT_TRUE(observer.wait_for(ObserverInvoker::kMaxQueued + 2));
}

TEST_F(ObserverInvokerTest, CancelFreesTheTakenRequestAndDestructionTheQueuedOnes)
{
    CLusLogCapture log;
    CRecordingObserver observer;
    observer.hold();
    ASSERT_EQ(kLurOk, invoker->attach(&observer));
    start();
    ASSERT_EQ(kLurOk, invoker->post(fire(new CCountingPacket)));
    ASSERT_TRUE(observer.wait_entered());
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(kLurOk, invoker->post(fire(new CCountingPacket)));
    // The cancel must come before let_go(): the dispatcher then finds it on leaving on_trap,
    // whereas a freed dispatcher could first deliver more of the queue.
    ASSERT_TRUE(invoker->cancel());
    observer.let_go();
    ASSERT_TRUE(ends());
    EXPECT_TRUE(log.contains("[ObserverInvoker]: canceled."));
    EXPECT_EQ(1u, observer.count());
    // The delivered one and the one taken when the loop saw the cancel.
    EXPECT_EQ(2, CCountingPacket::released.load());
    invoker.reset();
    // Six were posted and two released by the loop; the destructor frees the remaining four.
    EXPECT_EQ(6, CCountingPacket::released.load());
}

TEST_F(ObserverInvokerTest, DestructionWithoutThreadFreesTheQueue)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(kLurOk, invoker->post(fire(new CCountingPacket)));
    // No thread runs, so the test takes the request itself and must free it; the destructor
    // accounts for the other two.
    ObserverRequest *first = invoker->take(0);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(kFireTrap, first->kind);
    lus_free_observer_request(first);
    invoker.reset();
    EXPECT_EQ(3, CCountingPacket::released.load());
}

TEST_F(ObserverInvokerTest, TakeOfAnEmptyQueueTimesOut)
{
    EXPECT_EQ(nullptr, invoker->take(0));
    EXPECT_EQ(nullptr, invoker->take(50));
}

TEST_F(ObserverInvokerTest, FailedSystemWaitEndsTheLoopAndPostFreesItsRequest)
{
    // No semaphore can be made for a capacity of 0: every wait fails.
    invoker.reset(new ObserverInvoker(0));
    start();
    // No kDestroy was posted: the failed wait alone brings the loop to kIdle.
    ASSERT_TRUE(ends());
    // A failed post has still taken over the request, so the caller must not free it again.
    EXPECT_EQ(kLurFailed, invoker->post(fire(new CCountingPacket)));
    EXPECT_EQ(1, CCountingPacket::released.load());
}

}  // namespace
