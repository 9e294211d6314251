// Threads on pthreads: CreateThread (also suspended), SuspendThread and
// ResumeThread, exit codes, ExitThread and FreeLibraryAndExitThread, ids and
// Sleep.
#include "Kernel32Internal.h"

#include <errno.h>
#include <signal.h>
#include <limits.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>
#include <new>

namespace lurplat {
namespace {

thread_local KThread *t_current_thread = nullptr;

void finish_thread(KThread *thread, DWORD exit_code) {
  pthread_mutex_lock(&thread->mutex);
  thread->exit_code = exit_code;
  thread->finished = true;
  pthread_cond_broadcast(&thread->cond);
  pthread_mutex_unlock(&thread->mutex);
  t_current_thread = nullptr;
  release_object(thread);  // the running thread's reference
}

void *thread_main(void *arg) {
  KThread *thread = static_cast<KThread *>(arg);
  t_current_thread = thread;
  pthread_mutex_lock(&thread->mutex);
  thread->tid = GetCurrentThreadId();
  thread->pthread = pthread_self();
  thread->started = true;
  pthread_cond_broadcast(&thread->cond);
  while (thread->suspend_count > 0) pthread_cond_wait(&thread->cond, &thread->mutex);
  pthread_mutex_unlock(&thread->mutex);

  // ExitThread comes back here with a long jump: as on Windows, the frames of
  // the thread's code are abandoned without running their destructors, and
  // no code of a module freed by FreeLibraryAndExitThread runs afterwards.
  DWORD exit_code;
  if (setjmp(thread->exit_jump) == 0) {
    exit_code = thread->start(thread->parameter);
  } else {
    exit_code = thread->requested_exit_code;
    if (thread->free_on_exit) FreeLibrary(thread->free_on_exit);
  }
  finish_thread(thread, exit_code);
  return nullptr;
}

KThread *thread_from_handle(HANDLE handle) {
  KObject *object = acquire_object(handle);
  if (object && object->kind != ObjectKind::kThread) {
    release_object(object);
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return static_cast<KThread *>(object);
}

// Another running thread is stopped wherever it is, as Windows does: a signal
// holds it in its handler until ResumeThread lets it go with a second signal.
// A thread that suspends itself, or one still held at its start, waits on its
// condition variable instead.
int hold_signal() { return SIGRTMIN + 4; }
int release_signal() { return SIGRTMIN + 5; }

void on_hold_signal(int) {
  int saved_errno = errno;
  KThread *thread = t_current_thread;
  if (thread) {
    // The release signal is blocked while the handler runs (sa_mask), so one
    // sent before sigsuspend stays pending and ends the first sigsuspend.
    sigset_t wait_mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &wait_mask);
    sigdelset(&wait_mask, release_signal());
    while (thread->signal_hold.load(std::memory_order_acquire)) sigsuspend(&wait_mask);
  }
  errno = saved_errno;
}

void on_release_signal(int) {}

void install_hold_signals() {
  struct sigaction release_action = {};
  release_action.sa_handler = on_release_signal;
  sigemptyset(&release_action.sa_mask);
  release_action.sa_flags = SA_RESTART;
  sigaction(release_signal(), &release_action, nullptr);
  struct sigaction hold_action = {};
  hold_action.sa_handler = on_hold_signal;
  sigemptyset(&hold_action.sa_mask);
  sigaddset(&hold_action.sa_mask, release_signal());
  hold_action.sa_flags = SA_RESTART;
  sigaction(hold_signal(), &hold_action, nullptr);
}

pthread_once_t s_hold_signals_once = PTHREAD_ONCE_INIT;

}  // namespace

KThread *current_thread() { return t_current_thread; }

}  // namespace lurplat

using namespace lurplat;

extern "C" {

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                           LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter, DWORD dwCreationFlags,
                           LPDWORD lpThreadId) {
  (void)lpThreadAttributes;
  if (!lpStartAddress) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  KThread *thread = new (std::nothrow) KThread();
  if (!thread) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  thread->start = lpStartAddress;
  thread->parameter = lpParameter;
  thread->suspend_count = (dwCreationFlags & CREATE_SUSPENDED) ? 1 : 0;
  thread->refs = 2;  // the handle and the running thread
  register_object(thread);

  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  if (dwStackSize != 0) {
    SIZE_T size = dwStackSize < (SIZE_T)PTHREAD_STACK_MIN ? (SIZE_T)PTHREAD_STACK_MIN : dwStackSize;
    pthread_attr_setstacksize(&attr, size);
  }
  pthread_t id;
  int rc = pthread_create(&id, &attr, thread_main, thread);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    release_object(thread);
    release_object(thread);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // The id is known once the thread runs (a suspended one stops right after).
  pthread_mutex_lock(&thread->mutex);
  while (!thread->started) pthread_cond_wait(&thread->cond, &thread->mutex);
  DWORD tid = thread->tid;
  pthread_mutex_unlock(&thread->mutex);
  if (lpThreadId) *lpThreadId = tid;
  return thread;
}

DWORD WINAPI SuspendThread(HANDLE hThread) {
  bool pseudo = hThread == pseudo_thread_handle();
  KThread *thread = pseudo ? current_thread() : thread_from_handle(hThread);
  if (!thread) {
    SetLastError(ERROR_INVALID_HANDLE);
    return (DWORD)-1;
  }
  pthread_once(&s_hold_signals_once, install_hold_signals);
  pthread_mutex_lock(&thread->mutex);
  DWORD previous = thread->suspend_count;
  DWORD error = ERROR_SUCCESS;
  if (thread->finished) {
    // Windows refuses to suspend a thread that has ended.
    error = ERROR_ACCESS_DENIED;
  } else {
    ++thread->suspend_count;
    if (thread == current_thread()) {
      while (thread->suspend_count > 0) pthread_cond_wait(&thread->cond, &thread->mutex);
    } else if (previous == 0) {
      // Not finished under the mutex: the thread is alive while the signal is sent.
      thread->signal_hold.store(true, std::memory_order_release);
      pthread_kill(thread->pthread, hold_signal());
    }
  }
  pthread_mutex_unlock(&thread->mutex);
  if (!pseudo) release_object(thread);
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return (DWORD)-1;
  }
  return previous;
}

DWORD WINAPI ResumeThread(HANDLE hThread) {
  if (hThread == pseudo_thread_handle()) return 0;
  KThread *thread = thread_from_handle(hThread);
  if (!thread) return (DWORD)-1;
  pthread_mutex_lock(&thread->mutex);
  DWORD previous = thread->suspend_count;
  if (thread->suspend_count > 0 && --thread->suspend_count == 0) {
    pthread_cond_broadcast(&thread->cond);
    if (thread->signal_hold.exchange(false, std::memory_order_acq_rel) && !thread->finished)
      pthread_kill(thread->pthread, release_signal());
  }
  pthread_mutex_unlock(&thread->mutex);
  release_object(thread);
  return previous;
}

BOOL WINAPI GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
  if (!lpExitCode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (hThread == pseudo_thread_handle()) {
    *lpExitCode = STILL_ACTIVE;
    return TRUE;
  }
  KThread *thread = thread_from_handle(hThread);
  if (!thread) return FALSE;
  pthread_mutex_lock(&thread->mutex);
  *lpExitCode = thread->finished ? thread->exit_code : STILL_ACTIVE;
  pthread_mutex_unlock(&thread->mutex);
  release_object(thread);
  return TRUE;
}

void WINAPI ExitThread(DWORD dwExitCode) {
  KThread *thread = current_thread();
  if (thread) {
    thread->requested_exit_code = dwExitCode;
    longjmp(thread->exit_jump, 1);
  }
  // A thread that CreateThread did not start (the main thread, a C++ thread).
  pthread_exit(nullptr);
}

void WINAPI FreeLibraryAndExitThread(HMODULE hLibModule, DWORD dwExitCode) {
  KThread *thread = current_thread();
  if (thread) {
    // The module may hold the caller's code: it is freed after the jump back
    // to the thread's start, in kernel32's own frame.
    thread->free_on_exit = hLibModule;
    thread->requested_exit_code = dwExitCode;
    longjmp(thread->exit_jump, 1);
  }
  FreeLibrary(hLibModule);
  pthread_exit(nullptr);
}

BOOL WINAPI SetThreadPriority(HANDLE hThread, int nPriority) {
  // Scheduling priorities need privileges on Linux; the request is checked
  // and accepted without effect.
  if (nPriority < THREAD_PRIORITY_LOWEST || nPriority > THREAD_PRIORITY_HIGHEST) {
    if (nPriority != 15 && nPriority != -15) {  // time-critical and idle
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
  }
  if (hThread == pseudo_thread_handle()) return TRUE;
  KThread *thread = thread_from_handle(hThread);
  if (!thread) return FALSE;
  release_object(thread);
  return TRUE;
}

HANDLE WINAPI GetCurrentThread(void) { return pseudo_thread_handle(); }
HANDLE WINAPI GetCurrentProcess(void) { return pseudo_process_handle(); }
DWORD WINAPI GetCurrentThreadId(void) { return (DWORD)gettid(); }
DWORD WINAPI GetCurrentProcessId(void) { return (DWORD)getpid(); }

void WINAPI Sleep(DWORD dwMilliseconds) {
  if (dwMilliseconds == INFINITE) {
    for (;;) pause();
  }
  struct timespec remaining;
  remaining.tv_sec = dwMilliseconds / 1000;
  remaining.tv_nsec = (long)(dwMilliseconds % 1000) * 1000000L;
  if (dwMilliseconds == 0) {
    sched_yield();
    return;
  }
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

}  // extern "C"
