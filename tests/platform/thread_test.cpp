// Threads: suspended start, suspending a running thread, waiting on a thread any number of times, exit
// codes, ExitThread, handle lifetime and thread-local storage.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Shared between a test and its thread. The thread writes the atomics while the test may be
// looking; go and result are plain because the tests set them before creating the thread.
struct Probe {
  std::atomic<bool> ran{false};
  std::atomic<DWORD> tid{0};
  HANDLE go = nullptr;  // semaphore the thread waits for, when set
  DWORD result = 0;
};

// The id is stored before the wait and ran after it, so ran stays false while the thread is held
// at go. The wait's outcome is not looked at: after 10 s ran is set all the same.
DWORD WINAPI run_probe(LPVOID arg) {
  Probe *probe = static_cast<Probe *>(arg);
  probe->tid = GetCurrentThreadId();
  if (probe->go) WaitForSingleObject(probe->go, 10000);
  probe->ran = true;
  return probe->result;
}

TEST(ThreadTest, SuspendedThreadRunsOnlyAfterResume) {
  Probe probe;
  probe.result = 17;
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, run_probe, &probe, CREATE_SUSPENDED, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  // The wait has to run out: a thread that has not started cannot have ended, and until it ends
  // its exit code reads STILL_ACTIVE.
  EXPECT_EQ(WaitForSingleObject(thread, 50), (DWORD)WAIT_TIMEOUT);
  EXPECT_FALSE(probe.ran);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, STILL_ACTIVE);

  // ResumeThread answers the suspend count from before the call, here 1, and the thread starts as
  // the count reaches 0.
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  EXPECT_TRUE(probe.ran);
  EXPECT_EQ(probe.tid, id);
  // The thread has ended by now, and with no suspend count to lower the answer is 0.
  EXPECT_EQ(ResumeThread(thread), 0u);
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 17u);
  EXPECT_TRUE(CloseHandle(thread));
}

// While the thread runs turns keeps rising, so a count that stands still shows that the thread is
// stopped.
struct Spinner {
  std::atomic<long> turns{0};
  std::atomic<bool> stop{false};
};

DWORD WINAPI spin(LPVOID arg) {
  Spinner *spinner = static_cast<Spinner *>(arg);
  while (!spinner->stop) {
    ++spinner->turns;
    Sleep(1);
  }
  return 0;
}

// True when the spinner turns within a second.
bool turns_on(Spinner &spinner) {
  long before = spinner.turns;
  // Gives up after about 1000 sleeps of 1 ms, but ends as soon as the count moves.
  for (int i = 0; i < 1000 && spinner.turns == before; ++i) Sleep(1);
  return spinner.turns != before;
}

// Both calls answer the count from before: the suspends answer 0 and 1 and leave 2. The first
// resume answers 2 and leaves 1, so the thread stays stopped; the second answers 1 and lets it
// run.
TEST(ThreadTest, SuspendStopsARunningThreadUntilTheCountIsBackAtZero) {
  Spinner spinner;
  HANDLE thread = CreateThread(nullptr, 0, spin, &spinner, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_TRUE(turns_on(spinner));
  EXPECT_EQ(SuspendThread(thread), 0u);
  EXPECT_EQ(SuspendThread(thread), 1u);
  Sleep(20);  // a stop may lag behind the call
  long held = spinner.turns;
  Sleep(100);
  EXPECT_EQ(spinner.turns, held);
  EXPECT_EQ(ResumeThread(thread), 2u);
  Sleep(100);
  EXPECT_EQ(spinner.turns, held) << "one resume of two suspends let it run";
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_TRUE(turns_on(spinner));
  // Set only once the thread is running again; a suspended thread could not see the flag, and the
  // wait below would time out.
  spinner.stop = true;
  EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  // An ended thread cannot be suspended.
  EXPECT_EQ(SuspendThread(thread), (DWORD)-1);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
  EXPECT_TRUE(CloseHandle(thread));
}

// CREATE_SUSPENDED already counts as one suspension, so the suspend answers 1 and makes 2. It
// takes two resumes to start the thread, and the wait between them must run out.
TEST(ThreadTest, SuspendOfACreatedThreadAddsToItsStartCount) {
  Probe probe;
  HANDLE thread = CreateThread(nullptr, 0, run_probe, &probe, CREATE_SUSPENDED, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(SuspendThread(thread), 1u);
  EXPECT_EQ(ResumeThread(thread), 2u);
  EXPECT_EQ(WaitForSingleObject(thread, 50), (DWORD)WAIT_TIMEOUT);
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  EXPECT_TRUE(probe.ran);
  EXPECT_TRUE(CloseHandle(thread));
}

// Unlike a semaphore, an ended thread is not used up by a successful wait, so later waits succeed
// at once. The exit code can be read until the handle is closed; after that the same calls are
// refused.
TEST(ThreadTest, EndedThreadStaysSignalledForEveryWait) {
  Probe probe;
  probe.result = 3;
  HANDLE thread = CreateThread(nullptr, 0, run_probe, &probe, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 3u);
  EXPECT_TRUE(CloseHandle(thread));
  SetLastError(0);
  EXPECT_FALSE(CloseHandle(thread));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
  EXPECT_FALSE(GetExitCodeThread(thread, &code));
}

TEST(ThreadTest, ThreadRunsOnAfterItsHandleIsClosed) {
  Probe probe;
  // Starts at 0, so the thread cannot get past its wait before its handle has been closed.
  probe.go = CreateSemaphoreA(nullptr, 0, 1, nullptr);
  HANDLE done = CreateSemaphoreA(nullptr, 0, 1, nullptr);
  ASSERT_NE(probe.go, nullptr);
  ASSERT_NE(done, nullptr);
  // Packs two pointers into the thread's single argument. It lives on the test's stack, so the
  // test has to wait for done before it returns.
  struct Chain {
    Probe *probe;
    HANDLE done;
  } chain{&probe, done};
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID arg) -> DWORD {
        Chain *c = static_cast<Chain *>(arg);
        run_probe(c->probe);
        // Released after run_probe has set ran. With the thread handle closed, this semaphore is
        // how the test learns that the probe has finished.
        ReleaseSemaphore(c->done, 1, nullptr);
        return 0;
      },
      &chain, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_TRUE(CloseHandle(thread));
  EXPECT_TRUE(ReleaseSemaphore(probe.go, 1, nullptr));
  EXPECT_EQ(WaitForSingleObject(done, 10000), WAIT_OBJECT_0);
  EXPECT_TRUE(probe.ran);
  CloseHandle(probe.go);
  CloseHandle(done);
}

// Adds one to the counter when destroyed, which makes the unwinding of a stack frame visible.
struct CountsDestruction {
  ~CountsDestruction() { ++*count; }
  int *count;
};

void exit_from_deep_inside(int *destroyed) {
  // Alive when ExitThread is called, so the counter would go up if this frame were unwound.
  CountsDestruction local{destroyed};
  ExitThread(41);
}

// ExitThread is called one function below the thread's start function. Code 41 rather than 5 shows
// that control did not come back to the caller.
TEST(ThreadTest, ExitThreadEndsTheThreadWithItsCode) {
  int destroyed = 0;
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID arg) -> DWORD {
        exit_from_deep_inside(static_cast<int *>(arg));
        return 5;  // not reached
      },
      &destroyed, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 41u);
  // As on Windows, the abandoned frames are not unwound.
  EXPECT_EQ(destroyed, 0);
  EXPECT_TRUE(CloseHandle(thread));
}

TEST(ThreadTest, ThreadIdsDiffer) {
  Probe probe;
  HANDLE thread = CreateThread(nullptr, 0, run_probe, &probe, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // The thread must have stored its id before the comparison below; otherwise tid could still be
  // 0.
  WaitForSingleObject(thread, 10000);
  CloseHandle(thread);
  EXPECT_NE(probe.tid, GetCurrentThreadId());
  EXPECT_NE(GetCurrentProcessId(), 0u);
}

TEST(TlsTest, EachThreadSeesItsOwnValue) {
  DWORD index = TlsAlloc();
  ASSERT_NE(index, TLS_OUT_OF_INDEXES);
  int mine = 1;
  EXPECT_TRUE(TlsSetValue(index, &mine));
  // Starts as the main thread's pointer, so a null afterwards must have come from TlsGetValue.
  void *seen_by_other = &mine;
  DWORD error_by_other = 99;
  std::thread other([&] {
    // A value that success has to overwrite: TlsGetValue sets ERROR_SUCCESS, which tells a slot
    // holding null from a failed call.
    SetLastError(99);
    seen_by_other = TlsGetValue(index);
    error_by_other = GetLastError();
  });
  other.join();
  EXPECT_EQ(seen_by_other, nullptr);
  EXPECT_EQ(error_by_other, (DWORD)ERROR_SUCCESS);  // a stored null, not a failure
  EXPECT_EQ(TlsGetValue(index), &mine);
  EXPECT_TRUE(TlsFree(index));

  // Once the index is freed the answer is null again, but this time with ERROR_INVALID_PARAMETER.
  // Setting or freeing it a second time is refused as well.
  SetLastError(0);
  EXPECT_EQ(TlsGetValue(index), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(TlsSetValue(index, &mine));
  EXPECT_FALSE(TlsFree(index));
}

// The new thread starts with error 0 rather than 1234, and the 5 it sets does not reach this
// thread.
TEST(LastErrorTest, IsKeptPerThread) {
  SetLastError(1234);
  DWORD other_error = 0;
  std::thread other([&] {
    other_error = GetLastError();
    SetLastError(5);
  });
  other.join();
  EXPECT_EQ(other_error, 0u);
  EXPECT_EQ(GetLastError(), 1234u);
}

}  // namespace
