// A printer management library for the wizard tests that hands every call to
// zeltrak5 and writes down the searches and set-ups it forwards, so that a
// test sees which passes a search ran and with which SNMP version a printer
// was read:
//
//   LUR_WIZTIQ_LOG  file that gets one line per call:
//                   "find ADDRESS TRANSPORT VERSION" (TIQFindDeviceSNMPEx),
//                   "init ADDRESS TRANSPORT VERSION" (TIQInitDeviceEx)
//   LUR_WIZTIQ_IPX  set to 1: IPX counts as available (no computer here has
//                   it, so the IPX choices could not be reached otherwise);
//                   the IPX requests still go to zeltrak5, which answers
//                   them as it does without IPX.
//
// zeltrak5 stays loaded to the end of the process once this library loaded
// it (libsnmp's leftovers stay known to the leak checker).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <windows.h>

#include "TIQ.h"

namespace {

HMODULE Target()
{
    static HMODULE module = LoadLibraryA("zeltrak5.dll");
    return module;
}

template <typename F>
F Bind(const char *name)
{
    HMODULE module = Target();
    return module != nullptr ? reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(module, name))) : nullptr;
}

void Record(const char *call, const char *address, int32_t transport, int32_t version)
{
    const char *file = getenv("LUR_WIZTIQ_LOG");
    if (file == nullptr || *file == '\0')
        return;
    char line[600];
    const int length = snprintf(line, sizeof line, "%s %s %d %d\n", call, address != nullptr ? address : "(null)",
                                static_cast<int>(transport), static_cast<int>(version));
    if (length <= 0)
        return;
    // One write per line in append mode, so lines of two workers do not mix.
    FILE *log = fopen(file, "ab");
    if (log == nullptr)
        return;
    fwrite(line, 1, strlen(line), log);
    fclose(log);
}

}  // namespace

// Each export forwards to zeltrak5's function of the same name; a missing
// one answers `failure`.
#define LUR_FORWARD(result, name, failure, params, args)                   \
    TIQ_API result TIQ_CALL name params                                    \
    {                                                                      \
        typedef result(TIQ_CALL * Fn) params;                              \
        static Fn target = Bind<Fn>(#name);                                \
        return target != nullptr ? target args : failure;                  \
    }

extern "C" {

LUR_FORWARD(int32_t, TIQInit, -1, (TIQHandle * handle), (handle))
LUR_FORWARD(int32_t, TIQCommandString, -1, (TIQHandle handle, const char *command, const char *value),
            (handle, command, value))
LUR_FORWARD(int32_t, TIQFindAddFilter, -1, (TIQHandle handle, const char *oidPrefix), (handle, oidPrefix))
LUR_FORWARD(int16_t, TIQGetDeviceNext, 0,
            (TIQHandle handle, char *address, char *modelName, char *reserved, char *sysObjectID),
            (handle, address, modelName, reserved, sysObjectID))
LUR_FORWARD(int16_t, TIQIsSupportedOID, 0, (TIQHandle handle, const char *oidPrefix), (handle, oidPrefix))
LUR_FORWARD(int32_t, TIQRefreshOptions, -1, (TIQHandle handle), (handle))
LUR_FORWARD(int32_t, TIQGetOptionValueBoolean, -1, (TIQHandle handle, const char *keyword, uint16_t index, int16_t *value),
            (handle, keyword, index, value))
LUR_FORWARD(int32_t, TIQGetOptionValueInteger, -1, (TIQHandle handle, const char *keyword, uint16_t index, int32_t *value),
            (handle, keyword, index, value))
LUR_FORWARD(int32_t, TIQGetOptionValueUInteger, -1,
            (TIQHandle handle, const char *keyword, uint16_t index, uint32_t *value), (handle, keyword, index, value))
LUR_FORWARD(int32_t, TIQGetOptionValueString, -1, (TIQHandle handle, const char *keyword, uint16_t index, char *value),
            (handle, keyword, index, value))
LUR_FORWARD(int32_t, TIQGetNumberOfInputTrayInfo, -1, (TIQHandle handle, int32_t *count), (handle, count))
LUR_FORWARD(int32_t, TIQGetInputTrayInfo, -1, (TIQHandle handle, int32_t index, TIQInputTrayInfo *record),
            (handle, index, record))
LUR_FORWARD(int32_t, TIQGetNumberOfInputTrayInfoEx, -1, (TIQHandle handle, int32_t *count), (handle, count))
LUR_FORWARD(int32_t, TIQGetInputTrayInfoEx, -1, (TIQHandle handle, int32_t index, TIQInputTrayInfoEx *record),
            (handle, index, record))

TIQ_API void TIQ_CALL TIQUnInit(TIQHandle handle)
{
    typedef void(TIQ_CALL * Fn)(TIQHandle);
    static Fn target = Bind<Fn>("TIQUnInit");
    if (target != nullptr)
        target(handle);
}

TIQ_API void TIQ_CALL TIQFindClearFilter(TIQHandle handle)
{
    typedef void(TIQ_CALL * Fn)(TIQHandle);
    static Fn target = Bind<Fn>("TIQFindClearFilter");
    if (target != nullptr)
        target(handle);
}

TIQ_API int16_t TIQ_CALL TIQTransportAvailable(int32_t transport)
{
    const char *ipx = getenv("LUR_WIZTIQ_IPX");
    if (transport == kTIQTransportIPX && ipx != nullptr && strcmp(ipx, "1") == 0)
        return 1;
    typedef int16_t(TIQ_CALL * Fn)(int32_t);
    static Fn target = Bind<Fn>("TIQTransportAvailable");
    return target != nullptr ? target(transport) : 0;
}

TIQ_API int32_t TIQ_CALL TIQFindDeviceSNMPEx(TIQHandle handle, const char *address, int32_t transport,
                                             int32_t snmpVersion, const TIQUsmParam *usm, uint32_t timeoutMs,
                                             uint32_t retries, int32_t *found)
{
    Record("find", address, transport, snmpVersion);
    typedef int32_t(TIQ_CALL * Fn)(TIQHandle, const char *, int32_t, int32_t, const TIQUsmParam *, uint32_t,
                                   uint32_t, int32_t *);
    static Fn target = Bind<Fn>("TIQFindDeviceSNMPEx");
    return target != nullptr ? target(handle, address, transport, snmpVersion, usm, timeoutMs, retries, found) : -1;
}

TIQ_API int32_t TIQ_CALL TIQInitDeviceEx(TIQHandle handle, const char *address, int32_t transport,
                                         int32_t snmpVersion, const TIQUsmParam *usm, uint32_t timeoutMs,
                                         uint32_t retries)
{
    Record("init", address, transport, snmpVersion);
    typedef int32_t(TIQ_CALL * Fn)(TIQHandle, const char *, int32_t, int32_t, const TIQUsmParam *, uint32_t,
                                   uint32_t);
    static Fn target = Bind<Fn>("TIQInitDeviceEx");
    return target != nullptr ? target(handle, address, transport, snmpVersion, usm, timeoutMs, retries) : -1;
}

}  // extern "C"
