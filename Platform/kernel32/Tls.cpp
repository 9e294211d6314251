// Thread-local storage: each TLS index is one pthread key.
#include "Kernel32Internal.h"

#include <atomic>

namespace {

// Windows guarantees at least 64 indexes and offers up to 1088.
constexpr DWORD kTlsSlots = 1088;

struct TlsSlot {
  std::atomic<bool> used;
  pthread_key_t key;
};

TlsSlot g_slots[kTlsSlots];
pthread_mutex_t g_tls_lock = PTHREAD_MUTEX_INITIALIZER;

TlsSlot *slot_of(DWORD index) {
  if (index >= kTlsSlots || !g_slots[index].used.load(std::memory_order_acquire)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return &g_slots[index];
}

}  // namespace

extern "C" {

DWORD WINAPI TlsAlloc(void) {
  DWORD result = TLS_OUT_OF_INDEXES;
  pthread_mutex_lock(&g_tls_lock);
  for (DWORD i = 0; i < kTlsSlots; ++i) {
    if (!g_slots[i].used.load(std::memory_order_relaxed)) {
      if (pthread_key_create(&g_slots[i].key, nullptr) == 0) {
        g_slots[i].used.store(true, std::memory_order_release);
        result = i;
      }
      break;
    }
  }
  pthread_mutex_unlock(&g_tls_lock);
  if (result == TLS_OUT_OF_INDEXES) SetLastError(ERROR_NO_MORE_ITEMS);
  return result;
}

BOOL WINAPI TlsFree(DWORD dwTlsIndex) {
  BOOL ok = FALSE;
  pthread_mutex_lock(&g_tls_lock);
  if (TlsSlot *slot = slot_of(dwTlsIndex)) {
    pthread_key_delete(slot->key);
    slot->used.store(false, std::memory_order_release);
    ok = TRUE;
  }
  pthread_mutex_unlock(&g_tls_lock);
  return ok;
}

LPVOID WINAPI TlsGetValue(DWORD dwTlsIndex) {
  TlsSlot *slot = slot_of(dwTlsIndex);
  if (!slot) return nullptr;
  // As on Windows, success clears the last error so that a stored null can be
  // told from a failure.
  SetLastError(ERROR_SUCCESS);
  return pthread_getspecific(slot->key);
}

BOOL WINAPI TlsSetValue(DWORD dwTlsIndex, LPVOID lpTlsValue) {
  TlsSlot *slot = slot_of(dwTlsIndex);
  if (!slot) return FALSE;
  if (pthread_setspecific(slot->key, lpTlsValue) != 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  return TRUE;
}

}  // extern "C"
