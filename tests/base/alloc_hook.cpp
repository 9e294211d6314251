/*
 * Replaces the program's global operator new and delete with versions built on malloc and free, so
 * that a test can count live blocks and make a nothrow allocation return null. Throwing and
 * nothrow forms meet in allocate and deallocate, which share one counter. The failure countdown is
 * read on the nothrow path alone, so code that uses plain new is not affected by it.
 */
#include "alloc_hook.h"

#include <stdlib.h>
#include <atomic>
#include <new>

namespace {

// Nothrow allocations still to pass before one fails; negative means that no failure is armed.
std::atomic<int> g_until_failure(-1);
std::atomic<int64_t> g_live(0);

void *allocate(size_t n)
{
    // malloc(0) may return null, which callers would take for a failure.
    void *p = malloc(n != 0 ? n : 1);
    if (p != nullptr)
        ++g_live;
    return p;
}

void *allocate_nothrow(size_t n)
{
    int left = g_until_failure.load();
    while (left >= 0) {
        // With skip 1, the first call moves 1 to 0 and allocates, the second moves 0 to -1 and
        // returns null, and later calls skip the loop. A lost exchange reloads left, so two
        // threads cannot take the same step.
        if (g_until_failure.compare_exchange_weak(left, left - 1))
            return left == 0 ? nullptr : allocate(n);
    }
    return allocate(n);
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
    if (p != nullptr) {
        --g_live;
        free(p);
    }
}

} // namespace

namespace alloc_hook {

void fail_nothrow_allocation(int skip)
{
    g_until_failure = skip;
}

void reset()
{
    g_until_failure = -1;
}

int64_t live_blocks()
{
    return g_live.load();
}

} // namespace alloc_hook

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
