// The module's private heap replaced, for the life of a scope, by one of at
// most 64 KB, so that a test can fill it and see what the code does when an
// allocation answers null.  Blocks still in it go with it.
#pragma once

#include <windows.h>

#include "VekHeap.h"

class CSmallHeapScope {
public:
    CSmallHeapScope() : m_saved(g_hHeap), m_small(HeapCreate(0, 0, 65536))
    {
        if (m_small != nullptr)
            g_hHeap = m_small;
    }
    ~CSmallHeapScope()
    {
        g_hHeap = m_saved;
        if (m_small != nullptr)
            HeapDestroy(m_small);
    }
    CSmallHeapScope(const CSmallHeapScope &) = delete;
    CSmallHeapScope &operator=(const CSmallHeapScope &) = delete;

    // False when the small heap could not be made (the module's heap stays).
    bool Active() const { return m_small != nullptr; }
    // Takes every block of 16 bytes the heap still has.
    static void Fill()
    {
        while (VekAlloc(16) != nullptr) {
        }
    }

private:
    HANDLE m_saved;
    HANDLE m_small;
};
