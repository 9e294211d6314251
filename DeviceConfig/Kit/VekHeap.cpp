/*
 * Keeps one growable heap behind a global handle; while the handle is null, VekAlloc answers null
 * and VekFree does nothing.
 */
#include "VekHeap.h"

HANDLE g_hHeap = nullptr;

namespace {
const SIZE_T kInitialHeapSize = 65536;
}

bool VekCreateHeap()
{
    if (!g_hHeap) {
        g_hHeap = HeapCreate(0, kInitialHeapSize, 0);
    }
    return g_hHeap != nullptr;
}

void VekDestroyHeap()
{
    if (g_hHeap) {
        HeapDestroy(g_hHeap);
        // Lets a later VekCreateHeap make a new heap.
        g_hHeap = nullptr;
    }
}

void *VekAlloc(std::size_t size) noexcept
{
    if (!g_hHeap) {
        return nullptr;
    }
    return HeapAlloc(g_hHeap, 0, size ? size : 1);
}

void VekFree(void *block) noexcept
{
    if (block && g_hHeap) {
        HeapFree(g_hHeap, 0, block);
    }
}
