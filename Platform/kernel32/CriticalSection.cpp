// Critical sections: a recursive pthread mutex kept inside the
// CRITICAL_SECTION itself, so that no allocation is needed and a section in a
// static object works from its initialisation on.
#include "Kernel32Internal.h"

#include <string.h>

namespace {

// Maps the critical section calls onto the pthread mutex stored in LurPlatLock. A section must be
// initialised before it is entered and stay at its address until it is deleted; these checks
// ensure that the mutex fits there.
static_assert(sizeof(pthread_mutex_t) <= sizeof(((CRITICAL_SECTION *)nullptr)->LurPlatLock),
              "CRITICAL_SECTION has no room for the mutex");
static_assert(alignof(pthread_mutex_t) <= alignof(ULONG_PTR), "CRITICAL_SECTION is aligned too weakly");

pthread_mutex_t *mutex_of(LPCRITICAL_SECTION section) {
  return reinterpret_cast<pthread_mutex_t *>(section->LurPlatLock);
}

}  // namespace

extern "C" {

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  memset(lpCriticalSection, 0, sizeof(*lpCriticalSection));
  // The Windows value for a free section. Entering and leaving do not update it.
  lpCriticalSection->LockCount = -1;
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  // Lets the owning thread enter again; it must leave as many times as it entered.
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(mutex_of(lpCriticalSection), &attr);
  pthread_mutexattr_destroy(&attr);
}

BOOL WINAPI InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION lpCriticalSection, DWORD dwSpinCount) {
  InitializeCriticalSection(lpCriticalSection);
  // Only recorded: EnterCriticalSection does not consult it.
  lpCriticalSection->SpinCount = dwSpinCount;
  return TRUE;
}

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  pthread_mutex_lock(mutex_of(lpCriticalSection));
}

// FALSE means another thread holds the section; the owner gets TRUE and one more level to leave.
BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  return pthread_mutex_trylock(mutex_of(lpCriticalSection)) == 0 ? TRUE : FALSE;
}

void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  pthread_mutex_unlock(mutex_of(lpCriticalSection));
}

void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  pthread_mutex_destroy(mutex_of(lpCriticalSection));
}

}  // extern "C"
