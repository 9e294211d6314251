// libFuzzer target of the whole TIQ stack: every input is a sequence of
// reply datagrams (TiqStackInput.h) fed through one flow of set-up, refresh,
// tables, jobs, cancel, character set and discovery, the requests swallowed.
// Nothing may crash, leak, read or write outside its buffer, trip the
// undefined-behaviour checks or hang.
#include <stddef.h>
#include <stdint.h>
#include "TiqStackInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CStackInput input(data, size);
    tiq_stack_run(input);
    return 0;
}
