// Control of the allocation hook in smi_alloc_hook.cpp.
#pragma once

// The next `allowed` non-throwing allocations succeed, every later one fails.
void smi_fail_allocations_after(long long allowed);
// The next `allowed` non-throwing allocations succeed, the one after fails,
// and every later one succeeds again.
void smi_fail_one_allocation(long long allowed);
// Every allocation succeeds again.
void smi_allow_allocations();
// Non-throwing allocations refused since the last smi_fail_allocations_after.
long long smi_failed_allocations();
