// Kernel objects: the handle table, CloseHandle, WaitForSingleObject and
// semaphores.
#include "Kernel32Internal.h"

#include <errno.h>
#include <time.h>
#include <new>

namespace lurplat {
namespace {

// Keeps threads and semaphores on one linked list, where a handle is the address of its object.
// Calls that take a handle go through acquire_object, which finds the object and adds a reference,
// and end with release_object, which frees it at the last one. The table lock guards the list, the
// reference counts and the open flags, while each object's own mutex and condition guard the state
// that waiters test. CloseHandle gives up the handle's reference besides its own, so an object
// outlives its handle while a wait still uses it.
pthread_mutex_t g_table_lock = PTHREAD_MUTEX_INITIALIZER;
KObject *g_objects = nullptr;  // guarded by g_table_lock

}  // namespace

KObject::KObject(ObjectKind k) : kind(k) {
  pthread_mutex_init(&mutex, nullptr);
  pthread_condattr_t attr;
  pthread_condattr_init(&attr);
  // Timed waits on this condition must use the clock that deadline_after reads, so changes to the
  // wall clock do not stretch or cut a timeout.
  pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
  pthread_cond_init(&cond, &attr);
  pthread_condattr_destroy(&attr);
}

KObject::~KObject() {
  pthread_cond_destroy(&cond);
  pthread_mutex_destroy(&mutex);
}

void register_object(KObject *object) {
  pthread_mutex_lock(&g_table_lock);
  // Only next is set here: prev must already be null, because release_object takes a null prev to
  // mean the head of the list.
  object->next = g_objects;
  if (g_objects) g_objects->prev = object;
  g_objects = object;
  pthread_mutex_unlock(&g_table_lock);
}

KObject *acquire_object(HANDLE handle) {
  KObject *found = nullptr;
  pthread_mutex_lock(&g_table_lock);
  for (KObject *o = g_objects; o; o = o->next) {
    // Compares addresses without reading through the handle, so a value that is not on the list is
    // refused and never dereferenced.
    if (o == handle) {
      // A closed object stays listed while references remain, so the flag has to be tested as
      // well.
      if (o->handle_open) {
        ++o->refs;
        found = o;
      }
      break;
    }
  }
  pthread_mutex_unlock(&g_table_lock);
  if (!found) SetLastError(ERROR_INVALID_HANDLE);
  return found;
}

void release_object(KObject *object) {
  bool last = false;
  pthread_mutex_lock(&g_table_lock);
  // The count reaches zero and the object leaves the list under one lock, so acquire_object cannot
  // revive an object about to be deleted.
  if (--object->refs == 0) {
    if (object->prev) object->prev->next = object->next;
    else g_objects = object->next;
    if (object->next) object->next->prev = object->prev;
    last = true;
  }
  pthread_mutex_unlock(&g_table_lock);
  if (!last) return;
  if (object->kind == ObjectKind::kThread) delete static_cast<KThread *>(object);
  else delete static_cast<KSemaphore *>(object);
}

struct timespec deadline_after(DWORD milliseconds) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  // wait_step ignores the deadline for INFINITE, so any value will do.
  if (milliseconds == INFINITE) return now;
  now.tv_sec += milliseconds / 1000;
  now.tv_nsec += (long)(milliseconds % 1000) * 1000000L;
  // Carries into the seconds, as a timespec needs tv_nsec below one billion. With 1500 ms added to
  // 10.7 s, the fields are first 11 s and 1200000000 ns, then 12 s and 200000000 ns.
  if (now.tv_nsec >= 1000000000L) {
    now.tv_sec += 1;
    now.tv_nsec -= 1000000000L;
  }
  return now;
}

// Call with the object's mutex held. False means the time is up; true may also be a spurious wake,
// so the caller must test its condition again.
bool wait_step(KObject *object, DWORD milliseconds, const struct timespec &deadline) {
  if (milliseconds == INFINITE) {
    pthread_cond_wait(&object->cond, &object->mutex);
    return true;
  }
  if (milliseconds == 0) return false;
  return pthread_cond_timedwait(&object->cond, &object->mutex, &deadline) != ETIMEDOUT;
}

}  // namespace lurplat

using namespace lurplat;

extern "C" {

BOOL WINAPI CloseHandle(HANDLE hObject) {
  if (hObject == pseudo_process_handle() || hObject == pseudo_thread_handle()) return TRUE;
  KObject *object = acquire_object(hObject);
  if (!object) return FALSE;
  bool was_open;
  {
    pthread_mutex_lock(&g_table_lock);
    // Reading and clearing the flag under one lock lets just one of several closers see it open
    // and drop the handle's reference.
    was_open = object->handle_open;
    object->handle_open = false;
    pthread_mutex_unlock(&g_table_lock);
  }
  // A second CloseHandle racing this one finds the handle closed.
  if (was_open) release_object(object);
  release_object(object);
  if (!was_open) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  KObject *object = acquire_object(hHandle);
  if (!object) return WAIT_FAILED;
  bool signalled;
  pthread_mutex_lock(&object->mutex);
  if (object->kind == ObjectKind::kThread) {
    KThread *thread = static_cast<KThread *>(object);
    signalled = wait_for(object, dwMilliseconds, [thread] { return thread->finished; });
  } else {
    KSemaphore *semaphore = static_cast<KSemaphore *>(object);
    signalled = wait_for(object, dwMilliseconds, [semaphore] { return semaphore->count > 0; });
    // Takes one unit under the same mutex as the test, so two waiters cannot share it. A thread's
    // finished flag is not consumed and satisfies every waiter.
    if (signalled) --semaphore->count;
  }
  pthread_mutex_unlock(&object->mutex);
  // Released after the unlock, since this may destroy the mutex.
  release_object(object);
  return signalled ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

HANDLE WINAPI CreateSemaphoreA(LPSECURITY_ATTRIBUTES lpSemaphoreAttributes, LONG lInitialCount,
                               LONG lMaximumCount, LPCSTR lpName) {
  (void)lpSemaphoreAttributes;
  (void)lpName;  // named semaphores are not shared between processes here
  if (lMaximumCount <= 0 || lInitialCount < 0 || lInitialCount > lMaximumCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  KSemaphore *semaphore = new (std::nothrow) KSemaphore();
  if (!semaphore) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  semaphore->count = lInitialCount;
  semaphore->maximum = lMaximumCount;
  // Registered last, because the object can be found by other threads from here on.
  register_object(semaphore);
  return semaphore;
}

BOOL WINAPI ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount) {
  KObject *object = acquire_object(hSemaphore);
  if (!object) return FALSE;
  if (object->kind != ObjectKind::kSemaphore) {
    release_object(object);
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  KSemaphore *semaphore = static_cast<KSemaphore *>(object);
  DWORD error = ERROR_SUCCESS;
  pthread_mutex_lock(&object->mutex);
  // The room left is compared by subtraction, which cannot overflow as adding to the count could.
  // With maximum 5 and count 3, releasing 2 succeeds and 3 fails.
  if (lReleaseCount <= 0) {
    error = ERROR_INVALID_PARAMETER;
  } else if (lReleaseCount > semaphore->maximum - semaphore->count) {
    error = ERROR_TOO_MANY_POSTS;  // the count stays as it was
  } else {
    if (lpPreviousCount) *lpPreviousCount = semaphore->count;
    semaphore->count += lReleaseCount;
    // Wakes all waiters, as several units may have been added; those that find none left wait
    // again.
    pthread_cond_broadcast(&object->cond);
  }
  pthread_mutex_unlock(&object->mutex);
  release_object(object);
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}

}  // extern "C"
