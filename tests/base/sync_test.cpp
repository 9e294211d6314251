/*
 * Exercises the recursive lock, its scoped guard and the counting semaphore with real threads.
 * Where a second thread has to get in, it sets an atomic flag that the main thread polls with a
 * time limit, so a lock left held is reported as a failed expectation before the join. The
 * semaphore tests read wait() as 0 for a count taken, 1 for a timeout and -1 for an unusable
 * semaphore.
 */
#include <gtest/gtest.h>

#include <stdint.h>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "CLurCriticalSection.h"
#include "CLurSemaphore.h"

namespace {

// Waits at most five seconds for flag to become true.
bool wait_for(const std::atomic<bool> &flag)
{
    for (int i = 0; i < 500 && !flag.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Loads once more, so that a flag set during the last sleep still counts.
    return flag.load();
}

TEST(CLurCriticalSectionTest, IsRecursiveOnOneThread)
{
    CLurCriticalSection section;
    section.lock();
    {
        // Both guard forms nest on the lock() above, so this thread holds the section three deep
        // and has to leave it three times.
        CLurLockGuard again(section);
        CLurLockGuard third(&section);
    }
    section.unlock();

    // Fully left: another thread can enter.
    std::atomic<bool> entered(false);
    std::thread other([&] {
        CLurLockGuard guard(section);
        entered = true;
    });
    EXPECT_TRUE(wait_for(entered));
    other.join();
}

TEST(CLurCriticalSectionTest, GuardsExcludeEachOther)
{
    CLurCriticalSection section;
    int64_t counter = 0;   // deliberately not atomic
    const int kThreads = 8;
    const int kRounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                CLurLockGuard guard(section);
                // Read and write are separate steps: two threads inside at once would lose
                // increments, and the total would fall short of 8 * 20000 = 160000.
                int64_t seen = counter;
                counter = seen + 1;
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(static_cast<int64_t>(kThreads) * kRounds, counter);
}

TEST(CLurCriticalSectionTest, GuardLeavesWhenUnwinding)
{
    CLurCriticalSection section;
    try {
        CLurLockGuard guard(section);
        throw std::runtime_error("unwind");
    } catch (const std::runtime_error &) {
    }
    std::atomic<bool> entered(false);
    std::thread other([&] {
        section.lock();
        entered = true;
        section.unlock();
    });
    bool ok = wait_for(entered);
    EXPECT_TRUE(ok);
    if (ok)
        other.join();
    else
        other.detach();   // still blocked on the lock: leave it to process exit
}

TEST(CLurSemaphoreTest, CountsAndTimesOut)
{
    CLurSemaphore sem(0, 2);
    EXPECT_EQ(1, sem.wait(0));
    EXPECT_EQ(1, sem.wait(20));
    EXPECT_FALSE(sem.release(0));
    EXPECT_TRUE(sem.release(2));
    EXPECT_FALSE(sem.release(1));   // beyond the maximum of 2
    EXPECT_EQ(0, sem.wait(0));
    EXPECT_EQ(0, sem.wait(0));
    EXPECT_EQ(1, sem.wait(0));
    // The count is 0 again, but 3 alone exceeds the maximum. The wait below shows that a refused
    // release adds nothing, not even a part.
    EXPECT_FALSE(sem.release(3));
    EXPECT_EQ(1, sem.wait(0));
}

TEST(CLurSemaphoreTest, InitialCountIsAvailable)
{
    CLurSemaphore sem(1, 1);
    EXPECT_EQ(0, sem.wait(0));
    EXPECT_EQ(1, sem.wait(0));
}

TEST(CLurSemaphoreTest, ReleaseWakesAWaitingThread)
{
    CLurSemaphore sem(0, 1);
    std::atomic<int> result(99);
    std::atomic<bool> done(false);
    std::thread waiter([&] {
        result = sem.wait(5000);
        done = true;
    });
    // Gives the waiter time to block first. If it is late, the released count is still there for
    // it and the result is the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(sem.release(1));
    EXPECT_TRUE(wait_for(done));
    waiter.join();
    EXPECT_EQ(0, result.load());
}

TEST(CLurSemaphoreTest, ClosedOrFailedSemaphoreRefusesEverything)
{
    CLurSemaphore closed(1, 1);
    closed.close();
    closed.close();
    EXPECT_EQ(-1, closed.wait(0));
    EXPECT_FALSE(closed.release(1));

    CLurSemaphore invalid(5, 1);   // initial count above the maximum
    EXPECT_EQ(-1, invalid.wait(0));
    EXPECT_FALSE(invalid.release(1));
}

} // namespace
