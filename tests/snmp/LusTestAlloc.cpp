/*
 * Replaces the program's global operator new and delete so that a test can make the non-throwing
 * forms answer null. Each nothrow new asks refuse first, which counts down the armed allowance;
 * the throwing forms skip that step and fail only when malloc does. All blocks come from malloc,
 * so every form of delete can release them with free.
 */
#include "LusTestAlloc.h"

#include <stdlib.h>
#include <new>

namespace {

// -1: no failure armed.  Single-threaded tests only.
int s_remaining = -1;
bool s_refused = false;

bool refuse()
{
    if (s_remaining < 0)
        return false;
    // The count stays at 0, so later calls are refused too: armed with 2, two calls pass and the
    // third and its followers fail.
    if (s_remaining == 0) {
        s_refused = true;
        return true;
    }
    --s_remaining;
    return false;
}

void *allocate(size_t n)
{
    // malloc(0) may answer null, which would look like a failed allocation, so an empty request
    // takes one byte.
    return malloc(n != 0 ? n : 1);
}

}  // namespace

void lus_test_alloc_fail_after(int n)
{
    s_remaining = n;
    s_refused = false;
}

void lus_test_alloc_reset()
{
    // s_refused is kept, so a test can still ask for it after its scope has ended.
    s_remaining = -1;
}

bool lus_test_alloc_refused()
{
    return s_refused;
}

void *operator new(size_t n, const std::nothrow_t &) noexcept
{
    return refuse() ? nullptr : allocate(n);
}

void *operator new[](size_t n, const std::nothrow_t &) noexcept
{
    return refuse() ? nullptr : allocate(n);
}

void *operator new(size_t n)
{
    void *p = allocate(n);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void *operator new[](size_t n)
{
    void *p = allocate(n);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void operator delete(void *p) noexcept { free(p); }
void operator delete[](void *p) noexcept { free(p); }
void operator delete(void *p, size_t) noexcept { free(p); }
void operator delete[](void *p, size_t) noexcept { free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { free(p); }
