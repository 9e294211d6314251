#include "LurRequestId.h"
#include "LurRequestIdTesting.h"

#include <windows.h>

namespace {

// All bits set, so that the first id of the process is 0.  Constant
// initialisation: the counter is ready before any static constructor runs.
volatile LONG g_request_id = -1;

} // namespace

int32_t lur_next_request_id()
{
    return static_cast<int32_t>(InterlockedIncrement(&g_request_id));
}

void lur_set_request_id_counter(int32_t value)
{
    InterlockedExchange(&g_request_id, static_cast<LONG>(value));
}
