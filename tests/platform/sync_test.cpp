// Critical sections, semaphores and interlocked operations.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdint.h>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A critical section in a static object, as the product's process-wide locks are.
struct StaticLock {
  // For g_static_lock this runs during static initialisation, before main, so
  // InitializeCriticalSection has to work that early.
  StaticLock() { InitializeCriticalSection(&section); }
  ~StaticLock() { DeleteCriticalSection(&section); }
  CRITICAL_SECTION section;
};
// Destroyed after main has returned, so DeleteCriticalSection has to work during shutdown too.
StaticLock g_static_lock;

// The question needs a second thread, since the owner itself would be let in again. A successful
// try is left at once, so the section ends as it was found. The join comes before entered is read,
// which makes the plain variable usable across the threads.
bool other_thread_can_enter(CRITICAL_SECTION *section) {
  BOOL entered = FALSE;
  std::thread other([&] {
    entered = TryEnterCriticalSection(section);
    if (entered) LeaveCriticalSection(section);
  });
  other.join();
  return entered != FALSE;
}

// Two enters and the successful try make a depth of 3. Two leaves bring it to 1, so another thread
// is still refused; the last leave brings it to 0 and the other thread gets in.
TEST(CriticalSectionTest, OwnerReentersAndOthersWaitUntilEveryEnterIsLeft) {
  CRITICAL_SECTION *section = &g_static_lock.section;
  EnterCriticalSection(section);
  EnterCriticalSection(section);
  EXPECT_TRUE(TryEnterCriticalSection(section));
  LeaveCriticalSection(section);
  LeaveCriticalSection(section);
  EXPECT_FALSE(other_thread_can_enter(section));
  LeaveCriticalSection(section);
  EXPECT_TRUE(other_thread_can_enter(section));
}

TEST(CriticalSectionTest, SerialisesThreads) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  int64_t counter = 0;  // plain, so only the lock keeps it right
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        EnterCriticalSection(&section);
        // Entered twice so that the inner leave is tested under contention: if it freed the
        // section, another thread could come in before the outer leave.
        EnterCriticalSection(&section);
        ++counter;
        LeaveCriticalSection(&section);
        LeaveCriticalSection(&section);
      }
    });
  }
  for (auto &t : threads) t.join();
  // Safe to delete here because the joins above have ended the threads that used the section.
  DeleteCriticalSection(&section);
  EXPECT_EQ(counter, 8 * 20000);
}

// A pair of counts for CreateSemaphoreA, and whether it must answer a handle for them.
struct SemaphoreArgs {
  LONG initial;
  LONG maximum;
  bool created;
};

class SemaphoreCreateTest : public ::testing::TestWithParam<SemaphoreArgs> {};

TEST_P(SemaphoreCreateTest, ChecksCounts) {
  const SemaphoreArgs &a = GetParam();
  // Cleared first, so that the error checked below must come from this call.
  SetLastError(0);
  HANDLE semaphore = CreateSemaphoreA(nullptr, a.initial, a.maximum, nullptr);
  EXPECT_EQ(semaphore != nullptr, a.created);
  if (semaphore) {
    EXPECT_TRUE(CloseHandle(semaphore));
  } else {
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  }
}

// Accepted counts satisfy 0 <= initial <= maximum with maximum at least 1. {3, 3} lies on the edge
// and passes; {2, 1} starts above its maximum, and {0, 0} could not admit a waiter.
INSTANTIATE_TEST_SUITE_P(Counts, SemaphoreCreateTest,
                         ::testing::Values(SemaphoreArgs{0, 1, true}, SemaphoreArgs{3, 3, true},
                                           SemaphoreArgs{0, 0x7FFFFFFF, true}, SemaphoreArgs{2, 1, false},
                                           SemaphoreArgs{-1, 1, false}, SemaphoreArgs{0, 0, false},
                                           SemaphoreArgs{0, -5, false}));

// The count starts at 1 and the release of 2 brings it to the maximum of 3, answering the old
// count 1. One more would make 4, so that release is refused whole and the count stays 3. A
// release of 0 is refused as a wrong parameter, which is a different error from going past the
// maximum.
TEST(SemaphoreTest, ReleaseBeyondMaximumFailsAndKeepsTheCount) {
  HANDLE semaphore = CreateSemaphoreA(nullptr, 1, 3, nullptr);
  ASSERT_NE(semaphore, nullptr);
  LONG previous = -1;
  EXPECT_TRUE(ReleaseSemaphore(semaphore, 2, &previous));
  EXPECT_EQ(previous, 1);
  SetLastError(0);
  EXPECT_FALSE(ReleaseSemaphore(semaphore, 1, &previous));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_TOO_MANY_POSTS);
  SetLastError(0);
  EXPECT_FALSE(ReleaseSemaphore(semaphore, 0, nullptr));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  // Exactly three waits succeed.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0) << i;
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), (DWORD)WAIT_TIMEOUT);
  EXPECT_TRUE(CloseHandle(semaphore));
}

TEST(SemaphoreTest, TimedWaitRunsOutAfterItsTime) {
  HANDLE semaphore = CreateSemaphoreA(nullptr, 0, 1, nullptr);
  ASSERT_NE(semaphore, nullptr);
  auto start = Clock::now();
  EXPECT_EQ(WaitForSingleObject(semaphore, 80), (DWORD)WAIT_TIMEOUT);
  auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  // duration_cast drops the fraction of a millisecond, so one below the 80 ms asked for is
  // accepted.
  EXPECT_GE(waited, 79);
  EXPECT_LT(waited, 5000);
  EXPECT_TRUE(CloseHandle(semaphore));
}

TEST(SemaphoreTest, ReleaseWakesAWaiter) {
  HANDLE semaphore = CreateSemaphoreA(nullptr, 0, 1, nullptr);
  ASSERT_NE(semaphore, nullptr);
  std::thread releaser([&] {
    // The delay gives the main thread time to block first, so that the release has a waiter to
    // wake. If the release came first the wait would still succeed.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ReleaseSemaphore(semaphore, 1, nullptr);
  });
  EXPECT_EQ(WaitForSingleObject(semaphore, 10000), WAIT_OBJECT_0);
  // The thread uses the handle, so it must have ended before the handle is closed.
  releaser.join();
  // The wait that succeeded took the single unit, so nothing is left for a second one.
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), (DWORD)WAIT_TIMEOUT);
  EXPECT_TRUE(CloseHandle(semaphore));
}

TEST(HandleTest, ClosedOrForeignHandlesAreRefused) {
  HANDLE semaphore = CreateSemaphoreA(nullptr, 1, 1, nullptr);
  ASSERT_NE(semaphore, nullptr);
  EXPECT_TRUE(CloseHandle(semaphore));
  int not_a_handle = 0;
  // Three kinds of bad handle: one already closed, the address of an ordinary int, and null. The
  // int's address is readable memory, so being readable is not enough to pass as a handle.
  for (HANDLE h : {semaphore, (HANDLE)&not_a_handle, (HANDLE) nullptr}) {
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_FAILED);
    EXPECT_FALSE(ReleaseSemaphore(h, 1, nullptr));
  }
}

// The operation's answer and the value left in the variable are listed apart because they can
// differ: increment and decrement answer the new value, while the exchanging operations answer the
// old one.
struct InterlockedCase {
  const char *name;
  LONG start;
  LONG (*operation)(LONG volatile *);
  LONG result;
  LONG after;
};

// These wrappers fix the extra operands, so that calls with different parameter lists fit the one
// function pointer type in InterlockedCase.
LONG increment(LONG volatile *v) { return InterlockedIncrement(v); }
LONG decrement(LONG volatile *v) { return InterlockedDecrement(v); }
LONG add_max(LONG volatile *v) { return InterlockedExchangeAdd(v, 0x7FFFFFFF); }
LONG exchange_7(LONG volatile *v) { return InterlockedExchange(v, 7); }
// The new value 9 comes before the comparand 5. The old value is answered whether or not the swap
// took place, so 5 becomes 9 and answers 5, while 6 stays and answers 6.
LONG swap_if_5(LONG volatile *v) { return InterlockedCompareExchange(v, 9, 5); }

class InterlockedTest : public ::testing::TestWithParam<InterlockedCase> {};

TEST_P(InterlockedTest, WrapsInTwosComplement) {
  const InterlockedCase &c = GetParam();
  LONG volatile value = c.start;
  EXPECT_EQ(c.operation(&value), c.result);
  EXPECT_EQ(value, c.after);
}

// Overflow wraps around: 0x7FFFFFFF + 1 gives INT32_MIN, and 2 + 0x7FFFFFFF is 0x80000001, which
// is INT32_MIN + 1.
INSTANTIATE_TEST_SUITE_P(
    Operations, InterlockedTest,
    ::testing::Values(InterlockedCase{"IncrementAtMax", 0x7FFFFFFF, increment, INT32_MIN, INT32_MIN},
                      InterlockedCase{"IncrementMinusOne", -1, increment, 0, 0},
                      InterlockedCase{"DecrementAtMin", INT32_MIN, decrement, 0x7FFFFFFF, 0x7FFFFFFF},
                      InterlockedCase{"AddAnswersOld", 2, add_max, 2, INT32_MIN + 1},
                      InterlockedCase{"Exchange", 3, exchange_7, 3, 7},
                      InterlockedCase{"CompareMatches", 5, swap_if_5, 5, 9},
                      InterlockedCase{"CompareDiffers", 6, swap_if_5, 6, 6}),
    [](const ::testing::TestParamInfo<InterlockedCase> &param_info) { return std::string(param_info.param.name); });

// An increment made of a separate read and write would lose turns when two threads read the same
// old value, and the sum would fall short of 400000.
TEST(InterlockedTest, ConcurrentIncrementsAreNotLost) {
  LONG volatile counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 50000; ++i) InterlockedIncrement(&counter);
    });
  }
  for (auto &t : threads) t.join();
  EXPECT_EQ(counter, 8 * 50000);
}

}  // namespace
