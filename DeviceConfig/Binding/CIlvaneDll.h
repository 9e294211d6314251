// The binding of the printer management library (zeltrak5): one wrapper per
// TIQ function that zelvek3 uses.  Each wrapper loads the library when it is
// not loaded, looks its entry point up by name on first use and keeps it.
// When the library or the entry point is missing, a wrapper answers without
// calling anything: -1 for status results, 0 for "no device" and "not
// available", nothing for calls without a result; TIQIsSupportedOID answers
// 0 without a library and 1 (supported) without the entry point.
//
// The status-keeping wrappers also record their result as the last status
// (-1 while they run).  The last status is kept per thread, so that a status
// read right after a call is that call's own, whatever another thread's
// calls on the same binding write in between.
#pragma once

#include <stdint.h>

#include <atomic>

#include "CDllLoader.h"
#include "TIQ.h"

class CIlvaneDll : public CDllLoader {
public:
    explicit CIlvaneDll(const char *fileName);
    ~CIlvaneDll() override;

    void ResetPointers() override;

    // The result of the calling thread's last status-keeping call on any
    // binding (-1 before the first).
    int32_t LastStatus() const;

    int32_t TIQInit(TIQHandle *handle);
    void TIQUnInit(TIQHandle handle);
    int32_t TIQCommandString(TIQHandle handle, const char *command, const char *value);
    int16_t TIQTransportAvailable(int32_t transport);
    void TIQFindClearFilter(TIQHandle handle);
    int32_t TIQFindAddFilter(TIQHandle handle, const char *oidPrefix);
    void TIQFindClearExcludeFilter(TIQHandle handle);
    int32_t TIQFindExcludeFilter(TIQHandle handle, const char *filter);
    int32_t TIQFindDeviceSNMPEx(TIQHandle handle, const char *address, int32_t transport, int32_t version,
                                const TIQUsmParam &usm, uint32_t timeoutMs, uint32_t retries, int32_t *found);
    int16_t TIQGetDeviceNext(TIQHandle handle, char *address, char *modelName, char *reserved, char *sysObjectID);
    int32_t TIQInitDeviceEx(TIQHandle handle, const char *address, int32_t transport, int32_t version,
                            const TIQUsmParam &usm, uint32_t timeoutMs, uint32_t retries);
    int16_t TIQIsSupportedOID(TIQHandle handle, const char *oidPrefix);
    int32_t TIQRefreshOptions(TIQHandle handle);
    int32_t TIQGetOptionValueBoolean(TIQHandle handle, const char *option, uint16_t index, int16_t *value);
    int32_t TIQGetOptionValueInteger(TIQHandle handle, const char *option, uint16_t index, int32_t *value);
    int32_t TIQGetOptionValueUInteger(TIQHandle handle, const char *option, uint16_t index, uint32_t *value);
    int32_t TIQGetOptionValueString(TIQHandle handle, const char *option, uint16_t index, char *value);
    int32_t TIQGetNumberOfInputTrayInfo(TIQHandle handle, int32_t *count);
    int32_t TIQGetInputTrayInfo(TIQHandle handle, uint16_t index, TIQInputTrayInfo *record);
    int32_t TIQGetNumberOfInputTrayInfoEx(TIQHandle handle, int32_t *count);
    int32_t TIQGetInputTrayInfoEx(TIQHandle handle, uint16_t index, TIQInputTrayInfoEx *record);

    enum EEntry {
        kInit, kUnInit, kCommandString, kTransportAvailable, kFindClearFilter, kFindAddFilter,
        kFindClearExcludeFilter, kFindExcludeFilter, kFindDeviceSNMPEx, kGetDeviceNext, kInitDeviceEx,
        kIsSupportedOID, kRefreshOptions, kGetOptionValueBoolean, kGetOptionValueInteger,
        kGetOptionValueUInteger, kGetOptionValueString, kGetNumberOfInputTrayInfo, kGetInputTrayInfo,
        kGetNumberOfInputTrayInfoEx, kGetInputTrayInfoEx, kEntryCount
    };

private:
    // The entry point, loading the library and looking the name up when
    // needed; null when either is missing.
    template <typename F> F Entry(EEntry entry);
    // Runs a status-keeping call: -1 while it runs, its result afterwards.
    template <typename F, typename... A> int32_t Keep(EEntry entry, A... arguments);

    std::atomic<FARPROC> m_entries[kEntryCount];
};
