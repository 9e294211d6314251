// A stand-in printer management library whose set-up takes its time: for the
// tests of progress dialogs, time-outs, cancel and late set-ups without a
// network.  Every handle is a block of its own that TIQUnInit frees, so a
// call on a released handle is a use after free the sanitizers report.
//
//   LUR_SLOWTIQ_DELAY_MS      how long TIQInitDeviceEx takes (0 if unset)
//   LUR_SLOWTIQ_NO_TRANSPORT  set to 1: no transport is available
//   LUR_SLOWTIQ_FOUND         the addresses (separated by spaces) that every
//                             search over IPv4 finds
//   LUR_SLOWTIQ_NAMELESS      an address whose options cannot be read
//
// The set-up succeeds over every version for every address; there is no
// TIQIsSupportedOID, so every printer is the supported model.  The option
// "SysName" and the value calls answer the address the handle was set up
// with; on a handle set up with the nameless address the text options
// answer -8, as zeltrak5 does on a handle without option reader.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <windows.h>

#include "TIQ.h"

namespace {

struct SlowHandle {
    char address[256];
    char found[1024];  // the addresses of the last search
    size_t next;       // where the next of them starts
};

// A setting that is set and not empty, or null.
const char *Setting(const char *name)
{
    const char *value = getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

}  // namespace

extern "C" {

TIQ_API int32_t TIQ_CALL TIQInit(TIQHandle *handle)
{
    SlowHandle *slow = new SlowHandle;
    slow->address[0] = '\0';
    slow->found[0] = '\0';
    slow->next = 0;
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
    const SlowHandle *slow = static_cast<SlowHandle *>(handle);
    const char *nameless = Setting("LUR_SLOWTIQ_NAMELESS");
    if (nameless != nullptr && strcmp(slow->address, nameless) == 0)
        return -8;
    strcpy(value, slow->address);
    return 0;
}

TIQ_API int32_t TIQ_CALL TIQFindDeviceSNMPEx(TIQHandle handle, const char *, int32_t transport, int32_t,
                                             const TIQUsmParam *, uint32_t, uint32_t, int32_t *found)
{
    SlowHandle *slow = static_cast<SlowHandle *>(handle);
    const char *addresses = Setting("LUR_SLOWTIQ_FOUND");
    strncpy(slow->found, transport == kTIQTransportIPv4 && addresses != nullptr ? addresses : "",
            sizeof slow->found - 1);
    slow->found[sizeof slow->found - 1] = '\0';
    slow->next = 0;
    *found = 0;
    for (const char *at = slow->found; *at != '\0'; at += strcspn(at, " ")) {
        at += strspn(at, " ");
        *found += *at != '\0';
    }
    return 0;
}

TIQ_API int16_t TIQ_CALL TIQGetDeviceNext(TIQHandle handle, char *address, char *modelName, char *reserved,
                                          char *sysObjectID)
{
    SlowHandle *slow = static_cast<SlowHandle *>(handle);
    const char *at = slow->found + slow->next;
    at += strspn(at, " ");
    const size_t length = strcspn(at, " ");
    if (length == 0 || length >= TIQ_DEVICE_TEXT_SIZE)
        return 0;
    memcpy(address, at, length);
    address[length] = '\0';
    modelName[0] = reserved[0] = sysObjectID[0] = '\0';
    slow->next = static_cast<size_t>(at + length - slow->found);
    return 1;
}

}  // extern "C"
