/*
 * Replaces the global operator new and delete with malloc and free, counting the live blocks on
 * the way. The nothrow forms pass through refuse, which uses up the armed allowance; the throwing
 * forms are counted but never refused. The functions of lur_test_alloc arm, cancel and read this
 * shared atomic state.
 */
#include "LurTestAllocHook.h"

#include <stdlib.h>
#include <atomic>
#include <new>

namespace {

// Non-throwing allocations still allowed before one fails; -1: none fails.
// With g_once only that one fails, else every later one as well.  Atomic, as
// tests may allocate from several threads.
std::atomic<long long> g_allowed(-1);
std::atomic<bool> g_once(false);
std::atomic<long long> g_refused(0);
std::atomic<int64_t> g_live(0);

void *allocate(size_t n)
{
    void *p = malloc(n != 0 ? n : 1);
    if (p != nullptr)
        ++g_live;
    return p;
}

bool refuse()
{
    long long left = g_allowed.load();
    while (left >= 0) {
        // With 2 allowed the count goes 2, 1, 0; the call that finds 0 is refused and leaves -1
        // (only one fails) or 0 (all later ones fail).
        long long next = left > 0 ? left - 1 : (g_once.load() ? -1 : 0);
        // When another thread changed the count first, left is reloaded and the step worked out
        // again, so no two calls use up the same allowance.
        if (g_allowed.compare_exchange_weak(left, next)) {
            if (left != 0)
                return false;
            ++g_refused;
            return true;
        }
    }
    return false;
}

void *allocate_nothrow(size_t n)
{
    return refuse() ? nullptr : allocate(n);
}

void *allocate_or_throw(size_t n)
{
    void *p = allocate(n);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void deallocate(void *p)
{
    // Deleting null is legal and was never counted, so it must not lower g_live.
    if (p != nullptr) {
        --g_live;
        free(p);
    }
}

void arm(long long allowed, bool once)
{
    // Disarmed first and armed last, so that no other thread pairs the old allowance with the new
    // g_once, and the refusals counted start from 0.
    g_allowed = -1;
    g_once = once;
    g_refused = 0;
    g_allowed = allowed;
}

}  // namespace

namespace lur_test_alloc {

void fail_from(long long allowed)
{
    arm(allowed, false);
}

void fail_one(long long allowed)
{
    arm(allowed, true);
}

void allow_all()
{
    g_allowed = -1;
}

long long refused()
{
    return g_refused.load();
}

int64_t live_blocks()
{
    return g_live.load();
}

}  // namespace lur_test_alloc

void *operator new(size_t n) { return allocate_or_throw(n); }
void *operator new[](size_t n) { return allocate_or_throw(n); }
void *operator new(size_t n, const std::nothrow_t &) noexcept { return allocate_nothrow(n); }
void *operator new[](size_t n, const std::nothrow_t &) noexcept { return allocate_nothrow(n); }
void operator delete(void *p) noexcept { deallocate(p); }
void operator delete[](void *p) noexcept { deallocate(p); }
void operator delete(void *p, size_t) noexcept { deallocate(p); }
void operator delete[](void *p, size_t) noexcept { deallocate(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { deallocate(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { deallocate(p); }
