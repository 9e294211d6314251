// The test hooks of lurplat_test.h and the module-name helper they share with
// the loader.
#include "Kernel32Internal.h"

#include <lurplat_test.h>
#include <string.h>
#include <strings.h>

#include <atomic>

namespace lurplat {
namespace {

// Holds the settings by which tests make modules, procedures or heap allocations fail and alter
// the tick count or user language. The extern "C" functions write them and the hook_ functions
// read them. Hidden names sit in a fixed table under a mutex, while the numbers are separate
// relaxed atomics, so a reset is not one atomic step for a concurrent reader.
constexpr size_t kNameSize = 256;
constexpr int kMaxHidden = 32;

struct HiddenName {
  char module[kNameSize];
  char proc[kNameSize];  // empty: the whole module
};

pthread_mutex_t g_hooks_lock = PTHREAD_MUTEX_INITIALIZER;
HiddenName g_hidden[kMaxHidden];
int g_hidden_count = 0;
// Negative means no limit; otherwise the number of allocations that may still succeed.
std::atomic<int> g_heap_successes_left{-1};
std::atomic<DWORD> g_tick_offset{0};
// With 0, GetUserDefaultLangID uses its own default.
std::atomic<LANGID> g_user_langid{0};

void add_hidden(const char *windows_name, const char *proc_name) {
  if (!windows_name || strlen(proc_name) >= kNameSize) return;
  // Filled in place under the lock: the entry counts only once it is whole.
  pthread_mutex_lock(&g_hooks_lock);
  if (g_hidden_count < kMaxHidden) {
    HiddenName &entry = g_hidden[g_hidden_count];
    // Stores the name in the normal form that is_hidden compares exactly. If it does not fit, the
    // count stays put and the slot is reused.
    if (windows_module_name(windows_name, entry.module, sizeof entry.module)) {
      strcpy(entry.proc, proc_name);
      ++g_hidden_count;
    }
  }
  pthread_mutex_unlock(&g_hooks_lock);
}

// Both strings must match exactly, so windows_name must already be normalised. An entry for a
// whole module has an empty proc and does not match a query for a named procedure.
bool is_hidden(const char *windows_name, const char *proc_name) {
  bool hidden = false;
  pthread_mutex_lock(&g_hooks_lock);
  for (int i = 0; i < g_hidden_count && !hidden; ++i) {
    hidden = strcmp(g_hidden[i].module, windows_name) == 0 && strcmp(g_hidden[i].proc, proc_name) == 0;
  }
  pthread_mutex_unlock(&g_hooks_lock);
  return hidden;
}

}  // namespace

int compare_no_case(const char *a, const char *b) { return strcasecmp(a, b); }

// Drops the folder, lowers ASCII letters and settles the extension: "/x/Foo.so" and "FOO" both
// give "foo.dll", while "a.drv" stays. Returns false, with out untouched, when the result and its
// NUL do not fit.
bool windows_module_name(const char *path, char *out, size_t out_size) {
  const char *base = path;
  for (const char *p = path; *p; ++p) {
    if (*p == '/' || *p == '\\') base = p + 1;
  }
  size_t len = strlen(base);
  const char *suffix = ".dll";
  if (len >= 3 && compare_no_case(base + len - 3, ".so") == 0) len -= 3;
  else if (len >= 4 && compare_no_case(base + len - 4, ".dll") == 0) len -= 4;
  else if (memchr(base, '.', len)) suffix = "";  // another extension stays
  if (len + strlen(suffix) + 1 > out_size) return false;
  for (size_t i = 0; i < len; ++i) {
    char c = base[i];
    out[i] = (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
  }
  strcpy(out + len, suffix);
  return true;
}

bool hook_module_hidden(const char *windows_name) { return is_hidden(windows_name, ""); }

bool hook_proc_hidden(const char *windows_name, const char *proc_name) {
  return is_hidden(windows_name, proc_name);
}

// After a setting of 2, two calls return true and later ones false until the setting changes.
bool hook_heap_alloc_allowed() {
  int left = g_heap_successes_left.load(std::memory_order_relaxed);
  while (left >= 0) {
    if (left == 0) return false;
    // A failed exchange reloads left and the loop tests it again, so concurrent callers cannot
    // spend the same allowance twice.
    if (g_heap_successes_left.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) return true;
  }
  return true;
}

DWORD hook_tick_offset() { return g_tick_offset.load(std::memory_order_relaxed); }

LANGID hook_user_langid() { return g_user_langid.load(std::memory_order_relaxed); }

}  // namespace lurplat

using namespace lurplat;

extern "C" {

void lurplat_hide_module(const char *windows_name) { add_hidden(windows_name, ""); }

void lurplat_hide_proc(const char *windows_name, const char *proc_name) {
  // An empty procedure name is refused because it would be stored as hiding the whole module.
  if (proc_name && *proc_name) add_hidden(windows_name, proc_name);
}

void lurplat_fail_heap_alloc_after(int successes) {
  g_heap_successes_left.store(successes < 0 ? -1 : successes, std::memory_order_relaxed);
}

void lurplat_set_tick_offset(DWORD offset) { g_tick_offset.store(offset, std::memory_order_relaxed); }

void lurplat_set_user_default_langid(LANGID language) {
  g_user_langid.store(language, std::memory_order_relaxed);
}

void lurplat_reset_hooks(void) {
  pthread_mutex_lock(&g_hooks_lock);
  // Entries past the count are ignored, so old names need no clearing.
  g_hidden_count = 0;
  pthread_mutex_unlock(&g_hooks_lock);
  g_heap_successes_left.store(-1, std::memory_order_relaxed);
  g_tick_offset.store(0, std::memory_order_relaxed);
  g_user_langid.store(0, std::memory_order_relaxed);
}

}  // extern "C"
