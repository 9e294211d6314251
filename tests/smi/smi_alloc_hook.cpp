// Replaces the global allocation functions so that a test can make the
// non-throwing forms (the only ones product code uses) fail on demand.
#include "smi_alloc_hook.h"

#include <stdlib.h>
#include <new>

namespace {

// Non-throwing allocations still allowed before one fails; -1 never.  With
// g_once only that one fails, else every later one as well.
long long g_allowed = -1;
bool g_once = false;
long long g_failed = 0;

void *allocate(size_t n)
{
    return malloc(n != 0 ? n : 1);
}

void *allocate_nothrow(size_t n)
{
    if (g_allowed == 0) {
        ++g_failed;
        if (g_once)
            g_allowed = -1;
        return nullptr;
    }
    if (g_allowed > 0)
        --g_allowed;
    return allocate(n);
}

} // namespace

void smi_fail_allocations_after(long long allowed)
{
    g_allowed = allowed;
    g_once = false;
    g_failed = 0;
}

void smi_fail_one_allocation(long long allowed)
{
    g_allowed = allowed;
    g_once = true;
    g_failed = 0;
}

void smi_allow_allocations()
{
    g_allowed = -1;
}

long long smi_failed_allocations()
{
    return g_failed;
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

void *operator new(size_t n, const std::nothrow_t &) noexcept
{
    return allocate_nothrow(n);
}

void *operator new[](size_t n, const std::nothrow_t &) noexcept
{
    return allocate_nothrow(n);
}

void operator delete(void *p) noexcept
{
    free(p);
}

void operator delete[](void *p) noexcept
{
    free(p);
}

void operator delete(void *p, size_t) noexcept
{
    free(p);
}

void operator delete[](void *p, size_t) noexcept
{
    free(p);
}

void operator delete(void *p, const std::nothrow_t &) noexcept
{
    free(p);
}

void operator delete[](void *p, const std::nothrow_t &) noexcept
{
    free(p);
}
