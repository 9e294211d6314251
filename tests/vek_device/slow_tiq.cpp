// A stand-in printer management library whose set-up takes its time: for the
// tests of progress dialogs, time-outs, cancel and late set-ups without a
// network.  Every handle is a block of its own that TIQUnInit frees, so a
// call on a released handle is a use after free the sanitizers report.
//
//   LUR_SLOWTIQ_DELAY_MS      how long TIQInitDeviceEx takes (0 if unset)
//   LUR_SLOWTIQ_NO_TRANSPORT  set to 1: no transport is available
//
// The set-up succeeds over every version for every address; there is no
// TIQIsSupportedOID, so every printer is the supported model.  The option
// "SysName" and the value calls answer the address the handle was set up
// with.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <windows.h>

#include "TIQ.h"

namespace {

struct SlowHandle {
    char address[256];
};

}  // namespace

extern "C" {

TIQ_API int32_t TIQ_CALL TIQInit(TIQHandle *handle)
{
    SlowHandle *slow = new SlowHandle;
    slow->address[0] = '\0';
    *handle = slow;
    return 0;
}

TIQ_API void TIQ_CALL TIQUnInit(TIQHandle handle)
{
    delete static_cast<SlowHandle *>(handle);
}

TIQ_API int16_t TIQ_CALL TIQTransportAvailable(int32_t transport)
{
    const char *none = getenv("LUR_SLOWTIQ_NO_TRANSPORT");
    if (none != nullptr && strcmp(none, "1") == 0)
        return 0;
    return transport == kTIQTransportIPv4 || transport == kTIQTransportIPv6 ? 1 : 0;
}

TIQ_API int32_t TIQ_CALL TIQInitDeviceEx(TIQHandle handle, const char *address, int32_t, int32_t,
                                         const TIQUsmParam *, uint32_t, uint32_t)
{
    const char *delay = getenv("LUR_SLOWTIQ_DELAY_MS");
    if (delay != nullptr)
        Sleep(static_cast<DWORD>(atoi(delay)));
    SlowHandle *slow = static_cast<SlowHandle *>(handle);
    strncpy(slow->address, address, sizeof slow->address - 1);
    slow->address[sizeof slow->address - 1] = '\0';
    return 0;
}

TIQ_API int32_t TIQ_CALL TIQRefreshOptions(TIQHandle)
{
    return 0;
}

TIQ_API int32_t TIQ_CALL TIQGetOptionValueBoolean(TIQHandle handle, const char *, uint16_t, int16_t *value)
{
    if (handle == nullptr)
        return -2;
    *value = static_cast<SlowHandle *>(handle)->address[0] != '\0';
    return 0;
}

TIQ_API int32_t TIQ_CALL TIQGetOptionValueString(TIQHandle handle, const char *, uint16_t, char *value)
{
    if (handle == nullptr)
        return -2;
    strcpy(value, static_cast<SlowHandle *>(handle)->address);
    return 0;
}

}  // extern "C"
