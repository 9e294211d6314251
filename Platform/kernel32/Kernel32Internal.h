// Shared internals of kernel32.so (hidden from other modules).
#pragma once
#include <atomic>
#define LURPLAT_INSIDE_KERNEL32 1
#include <windows.h>
#include <pthread.h>
#include <setjmp.h>
#include <stdint.h>

namespace lurplat {

// ---- kernel objects behind HANDLEs ---------------------------------------------
// Every handle that CreateThread or CreateSemaphoreA gives is the address of
// one KObject, registered in a process-wide table, so that a stale or foreign
// handle is refused with ERROR_INVALID_HANDLE instead of being dereferenced.
// An object lives while its handle is open or somebody uses it (a waiter, the
// running thread).
enum class ObjectKind { kThread, kSemaphore };

struct KObject {
  explicit KObject(ObjectKind k);
  ~KObject();
  ObjectKind kind;
  int refs = 1;             // guarded by the object table's lock
  bool handle_open = true;  // likewise
  KObject *prev = nullptr;
  KObject *next = nullptr;
  pthread_mutex_t mutex;
  pthread_cond_t cond;  // on CLOCK_MONOTONIC
};

struct KThread : KObject {
  KThread() : KObject(ObjectKind::kThread) {}
  LPTHREAD_START_ROUTINE start = nullptr;
  LPVOID parameter = nullptr;
  // Guarded by mutex:
  DWORD suspend_count = 0;
  bool started = false;
  bool finished = false;
  DWORD exit_code = STILL_ACTIVE;
  DWORD tid = 0;
  pthread_t pthread{};        // set before started
  // Written by SuspendThread and ResumeThread, read by the suspended thread's
  // signal handler (which must not take the mutex).
  std::atomic<bool> signal_hold{false};
  // Used by the thread itself only:
  jmp_buf exit_jump;
  DWORD requested_exit_code = 0;
  HMODULE free_on_exit = nullptr;
};

struct KSemaphore : KObject {
  KSemaphore() : KObject(ObjectKind::kSemaphore) {}
  LONG count = 0;  // guarded by mutex
  LONG maximum = 0;
};

// Registers a new object (its one reference belongs to the handle).
void register_object(KObject *object);
// The object behind an open handle with one more reference, or null (last
// error ERROR_INVALID_HANDLE).
KObject *acquire_object(HANDLE handle);
// Drops one reference; the last one unregisters and deletes the object.
void release_object(KObject *object);

// Waits on object->cond (object->mutex held) until ready() or the time-out.
// Answers true when ready.
template <class Ready>
bool wait_for(KObject *object, DWORD milliseconds, Ready ready);
bool wait_step(KObject *object, DWORD milliseconds, const struct timespec &deadline);
struct timespec deadline_after(DWORD milliseconds);

template <class Ready>
bool wait_for(KObject *object, DWORD milliseconds, Ready ready) {
  const struct timespec deadline = deadline_after(milliseconds);
  while (!ready()) {
    if (!wait_step(object, milliseconds, deadline)) return ready();
  }
  return true;
}

// The KThread of the calling thread when CreateThread started it, else null.
KThread *current_thread();

// Windows pseudo-handles of GetCurrentProcess / GetCurrentThread.
inline HANDLE pseudo_process_handle() { return (HANDLE)(LONG_PTR)-1; }
inline HANDLE pseudo_thread_handle() { return (HANDLE)(LONG_PTR)-2; }

// ---- test hooks (lurplat_test.h) --------------------------------------------------
// Lower-case Windows file name of a module: folder dropped, ".so" or no
// extension becoming ".dll".  Answers false when it does not fit.
bool windows_module_name(const char *path, char *out, size_t out_size);
bool hook_module_hidden(const char *windows_name);
bool hook_proc_hidden(const char *windows_name, const char *proc_name);
// Consumes one allowed private-heap allocation; false when it must fail.
bool hook_heap_alloc_allowed();
DWORD hook_tick_offset();
// The language a test gave GetUserDefaultLangID, or 0.
LANGID hook_user_langid();

// Case-insensitive ASCII comparison.
int compare_no_case(const char *a, const char *b);

}  // namespace lurplat
