// The test programs' replacement of the global operator new and delete: the
// product code allocates only with new (std::nothrow), so a test can make
// such allocations answer null and check what the code does then.  It also
// counts the blocks alive, to see who frees what.  Linking the hook replaces
// the allocation functions of the whole program, so it goes only into
// programs of their own.
#pragma once
#include <stdint.h>

namespace lur_test_alloc {

// The next `allowed` non-throwing allocations succeed and every later one
// fails, until allow_all.
void fail_from(long long allowed);
// The next `allowed` non-throwing allocations succeed, the one after fails,
// and every later one succeeds again.
void fail_one(long long allowed = 0);
// Every allocation succeeds again (a failure still armed is cancelled).
void allow_all();
// Non-throwing allocations refused since the last fail_from or fail_one.
long long refused();
// Blocks handed out by any operator new and not yet deleted.
int64_t live_blocks();

// fail_from for the life of a scope.
class CFailScope {
public:
    explicit CFailScope(long long allowed) { fail_from(allowed); }
    ~CFailScope() { allow_all(); }
    CFailScope(const CFailScope &) = delete;
    CFailScope &operator=(const CFailScope &) = delete;
};

}  // namespace lur_test_alloc
