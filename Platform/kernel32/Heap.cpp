// Heaps: every heap keeps the list of its blocks, so that HeapDestroy frees
// all of them and HeapFree refuses a block of another heap.  Private heaps
// honour the allocation-failure test hook; the process heap does not.
#include "Kernel32Internal.h"

#include <stdlib.h>
#include <string.h>
#include <new>

namespace {

// Serves the Windows heap calls from malloc, with a header in front of each block that names its
// heap and links it to the heap's other blocks. A call first looks its handle up in the global
// heap list, then works on the blocks under that heap's mutex. The lookup releases the list lock
// before the heap is used, so callers must not destroy a heap while another call is using it.
// GetProcessHeap registers the process heap on its first call.
struct KHeap;

// Callers get the address just after this header. Its size is a multiple of 16, so that address is
// as well aligned as the one malloc gave.
struct alignas(16) HeapBlock {
  KHeap *heap;
  HeapBlock *prev;
  HeapBlock *next;
  SIZE_T size;
};

struct KHeap {
  bool is_process_heap = false;
  SIZE_T maximum = 0;  // 0: grows without limit
  // Counts the bytes callers asked for, without the headers.
  SIZE_T used = 0;     // guarded by mutex
  HeapBlock *blocks = nullptr;
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  KHeap *next = nullptr;  // guarded by g_heaps_lock
};

pthread_mutex_t g_heaps_lock = PTHREAD_MUTEX_INITIALIZER;
KHeap *g_heaps = nullptr;
// The process heap lives as long as the process; it is never destroyed, so
// that it stays usable by static destructors of any module.
KHeap g_process_heap_storage;
pthread_once_t g_process_heap_once = PTHREAD_ONCE_INIT;

void add_heap(KHeap *heap) {
  pthread_mutex_lock(&g_heaps_lock);
  heap->next = g_heaps;
  g_heaps = heap;
  pthread_mutex_unlock(&g_heaps_lock);
}

void make_process_heap() {
  g_process_heap_storage.is_process_heap = true;
  add_heap(&g_process_heap_storage);
}

// Compares addresses and does not dereference the handle, so an unknown value is refused without
// being read.
KHeap *heap_of(HANDLE handle) {
  pthread_mutex_lock(&g_heaps_lock);
  KHeap *found = g_heaps;
  while (found && found != handle) found = found->next;
  pthread_mutex_unlock(&g_heaps_lock);
  if (!found) SetLastError(ERROR_INVALID_HANDLE);
  return found;
}

// Reads the header before it can check it, so memory must be an address that HeapAlloc or
// HeapReAlloc gave.
HeapBlock *block_of(KHeap *heap, LPCVOID memory) {
  HeapBlock *block = const_cast<HeapBlock *>(static_cast<const HeapBlock *>(memory)) - 1;
  if (block->heap != heap) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return block;
}

void link_block(KHeap *heap, HeapBlock *block) {
  block->heap = heap;
  block->prev = nullptr;
  block->next = heap->blocks;
  if (heap->blocks) heap->blocks->prev = block;
  heap->blocks = block;
  heap->used += block->size;
}

void unlink_block(KHeap *heap, HeapBlock *block) {
  if (block->prev) block->prev->next = block->next;
  else heap->blocks = block->next;
  if (block->next) block->next->prev = block->prev;
  heap->used -= block->size;
  block->heap = nullptr;
}

bool allocation_allowed(KHeap *heap, SIZE_T bytes) {
  // Keeps the later addition of the header size from wrapping round.
  if (bytes > (SIZE_T)-1 / 2 - sizeof(HeapBlock)) return false;
  // Subtracting cannot overflow, as used never exceeds a maximum that is set. With a maximum of
  // 4096 and 4000 used, 96 bytes pass and 97 do not.
  if (heap->maximum != 0 && bytes > heap->maximum - heap->used) return false;
  // Asked last because the hook uses up one allowance per call; requests refused above and those
  // of the process heap must not consume any.
  return heap->is_process_heap || lurplat::hook_heap_alloc_allowed();
}

}  // namespace

extern "C" {

HANDLE WINAPI HeapCreate(DWORD flOptions, SIZE_T dwInitialSize, SIZE_T dwMaximumSize) {
  (void)flOptions;
  (void)dwInitialSize;  // blocks come from the C library's allocator
  KHeap *heap = new (std::nothrow) KHeap();
  if (!heap) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  heap->maximum = dwMaximumSize;
  add_heap(heap);
  return heap;
}

BOOL WINAPI HeapDestroy(HANDLE hHeap) {
  KHeap *heap = heap_of(hHeap);
  if (!heap) return FALSE;
  if (heap->is_process_heap) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Taken off the list first, so that later lookups refuse the handle before its memory goes away.
  pthread_mutex_lock(&g_heaps_lock);
  KHeap **link = &g_heaps;
  while (*link != heap) link = &(*link)->next;
  *link = heap->next;
  pthread_mutex_unlock(&g_heaps_lock);
  for (HeapBlock *block = heap->blocks; block;) {
    HeapBlock *next = block->next;
    block->heap = nullptr;
    free(block);
    block = next;
  }
  pthread_mutex_destroy(&heap->mutex);
  delete heap;
  return TRUE;
}

LPVOID WINAPI HeapAlloc(HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes) {
  KHeap *heap = heap_of(hHeap);
  if (!heap) return nullptr;
  // Held from the limit check to the linking, so two threads cannot both claim the same remaining
  // bytes.
  pthread_mutex_lock(&heap->mutex);
  HeapBlock *block = nullptr;
  if (allocation_allowed(heap, dwBytes)) {
    block = static_cast<HeapBlock *>(malloc(sizeof(HeapBlock) + dwBytes));
    if (block) {
      block->size = dwBytes;
      link_block(heap, block);
    }
  }
  pthread_mutex_unlock(&heap->mutex);
  // Like Windows without HEAP_GENERATE_EXCEPTIONS, a failure only answers null.
  if (!block) return nullptr;
  if (dwFlags & HEAP_ZERO_MEMORY) memset(block + 1, 0, dwBytes);
  // A request for 0 bytes also gets a non-null address, since the header is always allocated.
  return block + 1;
}

LPVOID WINAPI HeapReAlloc(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem, SIZE_T dwBytes) {
  KHeap *heap = heap_of(hHeap);
  if (!heap) return nullptr;
  if (!lpMem) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  pthread_mutex_lock(&heap->mutex);
  HeapBlock *block = block_of(heap, lpMem);
  HeapBlock *moved = nullptr;
  SIZE_T old_size = 0;
  if (block) {
    old_size = block->size;
    bool grows = dwBytes > old_size;
    // Shrinking needs no permission, and growing is charged only for the extra bytes: from 100 to
    // 160 with 150 of 200 used asks for 60 and is refused. Growing in place is refused outright,
    // because realloc may move the block.
    bool allowed = !grows || ((dwFlags & HEAP_REALLOC_IN_PLACE_ONLY) == 0 &&
                              allocation_allowed(heap, dwBytes - old_size));
    if (allowed) {
      // Must precede realloc: the neighbours point at the old address, which may be freed. It also
      // takes the old size off used before link_block adds the new one.
      unlink_block(heap, block);
      moved = static_cast<HeapBlock *>(realloc(block, sizeof(HeapBlock) + dwBytes));
      if (moved) {
        moved->size = dwBytes;
        link_block(heap, moved);
      } else {
        link_block(heap, block);  // realloc left the block as it was
      }
    }
  }
  pthread_mutex_unlock(&heap->mutex);
  if (!moved) return nullptr;
  if ((dwFlags & HEAP_ZERO_MEMORY) && dwBytes > old_size)
    memset(reinterpret_cast<char *>(moved + 1) + old_size, 0, dwBytes - old_size);
  return moved + 1;
}

BOOL WINAPI HeapFree(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem) {
  (void)dwFlags;
  KHeap *heap = heap_of(hHeap);
  if (!heap) return FALSE;
  // Null counts as freed, but only after the heap handle has proved valid.
  if (!lpMem) return TRUE;
  pthread_mutex_lock(&heap->mutex);
  HeapBlock *block = block_of(heap, lpMem);
  if (block) unlink_block(heap, block);
  pthread_mutex_unlock(&heap->mutex);
  if (!block) return FALSE;
  free(block);
  return TRUE;
}

SIZE_T WINAPI HeapSize(HANDLE hHeap, DWORD dwFlags, LPCVOID lpMem) {
  (void)dwFlags;
  KHeap *heap = heap_of(hHeap);
  if (!heap || !lpMem) return (SIZE_T)-1;
  pthread_mutex_lock(&heap->mutex);
  HeapBlock *block = block_of(heap, lpMem);
  SIZE_T size = block ? block->size : (SIZE_T)-1;
  pthread_mutex_unlock(&heap->mutex);
  return size;
}

HANDLE WINAPI GetProcessHeap(void) {
  // Adding the same storage twice would make its next pointer lead back to itself and lookups loop
  // forever; once prevents that when threads race here.
  pthread_once(&g_process_heap_once, make_process_heap);
  return &g_process_heap_storage;
}

}  // extern "C"
