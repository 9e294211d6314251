// A replaced global operator new/delete for one test program: it counts the
// blocks alive and can make one nothrow allocation fail.
#pragma once
#include <stdint.h>

namespace alloc_hook {

// The nothrow allocation after the next 'skip' ones answers null (once).
void fail_nothrow_allocation(int skip = 0);
// Cancels a failure that has not happened yet.
void reset();
// Blocks handed out by any operator new and not yet deleted.
int64_t live_blocks();

} // namespace alloc_hook
