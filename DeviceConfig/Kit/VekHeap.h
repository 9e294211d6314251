// The module's private heap.  Every object and block of zelvek3 comes from it
// through an allocation that answers null when the heap is exhausted; nothing
// of the module throws.
#pragma once

#include <windows.h>

#include <cstddef>

// The private heap of the module; null before VekCreateHeap and after
// VekDestroyHeap.
extern HANDLE g_hHeap;

// Creates the heap (64 KB to start with, growing without limit); false when
// the system refuses.
bool VekCreateHeap();
// Destroys the heap with every block still in it.
void VekDestroyHeap();

// A block of at least `size` bytes (0 counts as 1), or null.
void *VekAlloc(std::size_t size) noexcept;
// Gives a block back; null is ignored.
void VekFree(void *block) noexcept;

// Base of every class of the module: `new` answers null instead of throwing
// (a non-throwing allocation function makes the new-expression skip the
// constructor and answer null), and arrays go the same way.
class CVekHeapObject {
public:
    static void *operator new(std::size_t size) noexcept { return VekAlloc(size); }
    static void *operator new[](std::size_t size) noexcept { return VekAlloc(size); }
    static void operator delete(void *block) noexcept { VekFree(block); }
    static void operator delete[](void *block) noexcept { VekFree(block); }
};
