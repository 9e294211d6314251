// A switch that makes the program's non-throwing allocations fail: the
// product code allocates only with new (std::nothrow), so a test can make
// the n-th such allocation answer null and check what the code does then.
#pragma once

// The next n non-throwing allocations succeed, the one after fails, and so
// do all that follow until lus_test_alloc_reset.
void lus_test_alloc_fail_after(int n);
void lus_test_alloc_reset();
// True when an allocation was refused since the last fail_after.
bool lus_test_alloc_refused();

// Restores normal allocation when a test leaves its scope.
class CLusTestAllocScope {
public:
    explicit CLusTestAllocScope(int n) { lus_test_alloc_fail_after(n); }
    ~CLusTestAllocScope() { lus_test_alloc_reset(); }
};
