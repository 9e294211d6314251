/*
 * Forwards each TIQ call to an export of the loaded library through a table of cached addresses.
 * Entry makes sure the library is loaded and finds the address; Keep does the same and also
 * records the result in a per-thread status that LastStatus reads. Wrappers that call Entry
 * directly leave that status untouched, so it still describes an earlier call. A handle comes from
 * TIQInit and is passed through unchanged by the other wrappers.
 */
#include "CIlvaneDll.h"

namespace {

// Indexed by EEntry, so both lists must keep the same order: kInit is 0 and picks "TIQInit". A
// name added to only one of them shifts the later lookups to the wrong export, which would then be
// called with another function's signature.
const char *const kEntryNames[CIlvaneDll::kEntryCount] = {
    "TIQInit", "TIQUnInit", "TIQCommandString", "TIQTransportAvailable", "TIQFindClearFilter",
    "TIQFindAddFilter", "TIQFindClearExcludeFilter", "TIQFindExcludeFilter", "TIQFindDeviceSNMPEx",
    "TIQGetDeviceNext", "TIQInitDeviceEx", "TIQIsSupportedOID", "TIQRefreshOptions",
    "TIQGetOptionValueBoolean", "TIQGetOptionValueInteger", "TIQGetOptionValueUInteger",
    "TIQGetOptionValueString", "TIQGetNumberOfInputTrayInfo", "TIQGetInputTrayInfo",
    "TIQGetNumberOfInputTrayInfoEx", "TIQGetInputTrayInfoEx"};

// The two exclude-filter calls have no type in TIQ.h: the library of this
// system does not export them.
typedef void(TIQ_CALL *PFN_TIQFindClearExcludeFilter)(TIQHandle handle);
typedef int32_t(TIQ_CALL *PFN_TIQFindExcludeFilter)(TIQHandle handle, const char *filter);

// One value per thread, shared by all bindings: a call on a second binding overwrites the status
// the first one left.
thread_local int32_t t_lastStatus = -1;

}  // namespace

CIlvaneDll::CIlvaneDll(const char *fileName) : CDllLoader(fileName)
{
    // Before C++20 a default-constructed atomic holds no defined value, and Entry would take
    // garbage for a cached address.
    for (auto &entry : m_entries)
        entry.store(nullptr, std::memory_order_relaxed);
}

CIlvaneDll::~CIlvaneDll()
{
    // Must happen here, while m_entries still exists and the virtual call still reaches this
    // class's ResetPointers. The base destructor then finds no module left to free.
    Unload();
}

void CIlvaneDll::ResetPointers()
{
    for (auto &entry : m_entries)
        entry.store(nullptr, std::memory_order_release);
}

int32_t CIlvaneDll::LastStatus() const
{
    return t_lastStatus;
}

template <typename F> F CIlvaneDll::Entry(EEntry entry)
{
    // Load comes before the cache is read because a fresh load clears the table; an address taken
    // earlier could belong to a module that has since been unloaded.
    if (!Load())
        return nullptr;
    FARPROC address = m_entries[entry].load(std::memory_order_acquire);
    if (address == nullptr) {
        // A missing export leaves null in the slot, so its name is looked up again by each later
        // call.
        address = Lookup(kEntryNames[entry]);
        // Two threads looking the same name up store the same address.
        m_entries[entry].store(address, std::memory_order_release);
    }
    return reinterpret_cast<F>(reinterpret_cast<void *>(address));
}

template <typename F, typename... A> int32_t CIlvaneDll::Keep(EEntry entry, A... arguments)
{
    // Set before Entry, so a missing library or export leaves -1 as the status and not the result
    // of an earlier call.
    t_lastStatus = -1;
    F call = Entry<F>(entry);
    if (call == nullptr)
        return -1;
    // The arguments are passed on with the types deduced by Keep, so callers must hand over values
    // that convert to the parameters of F. A library result of 0 makes both the answer and
    // LastStatus 0.
    t_lastStatus = call(arguments...);
    return t_lastStatus;
}

int32_t CIlvaneDll::TIQInit(TIQHandle *handle)
{
    return Keep<PFN_TIQInit>(kInit, handle);
}

void CIlvaneDll::TIQUnInit(TIQHandle handle)
{
    if (auto call = Entry<PFN_TIQUnInit>(kUnInit))
        call(handle);
}

int32_t CIlvaneDll::TIQCommandString(TIQHandle handle, const char *command, const char *value)
{
    // Bypasses Keep: the caller sees the result, but LastStatus does not change.
    auto call = Entry<PFN_TIQCommandString>(kCommandString);
    return call != nullptr ? call(handle, command, value) : -1;
}

int16_t CIlvaneDll::TIQTransportAvailable(int32_t transport)
{
    auto call = Entry<PFN_TIQTransportAvailable>(kTransportAvailable);
    return call != nullptr ? call(transport) : 0;
}

void CIlvaneDll::TIQFindClearFilter(TIQHandle handle)
{
    if (auto call = Entry<PFN_TIQFindClearFilter>(kFindClearFilter))
        call(handle);
}

int32_t CIlvaneDll::TIQFindAddFilter(TIQHandle handle, const char *oidPrefix)
{
    return Keep<PFN_TIQFindAddFilter>(kFindAddFilter, handle, oidPrefix);
}

void CIlvaneDll::TIQFindClearExcludeFilter(TIQHandle handle)
{
    if (auto call = Entry<PFN_TIQFindClearExcludeFilter>(kFindClearExcludeFilter))
        call(handle);
}

int32_t CIlvaneDll::TIQFindExcludeFilter(TIQHandle handle, const char *filter)
{
    return Keep<PFN_TIQFindExcludeFilter>(kFindExcludeFilter, handle, filter);
}

int32_t CIlvaneDll::TIQFindDeviceSNMPEx(TIQHandle handle, const char *address, int32_t transport, int32_t version,
                                        const TIQUsmParam &usm, uint32_t timeoutMs, uint32_t retries,
                                        int32_t *found)
{
    // The record travels as a copy: the library never sees the device's own.
    TIQUsmParam copy = usm;
    // The copy lives on this stack frame, so the pointer is valid only until the call returns. The
    // cast makes Keep deduce a pointer to const.
    return Keep<PFN_TIQFindDeviceSNMPEx>(kFindDeviceSNMPEx, handle, address, transport, version,
                                         static_cast<const TIQUsmParam *>(&copy), timeoutMs, retries, found);
}

int16_t CIlvaneDll::TIQGetDeviceNext(TIQHandle handle, char *address, char *modelName, char *reserved,
                                     char *sysObjectID)
{
    auto call = Entry<PFN_TIQGetDeviceNext>(kGetDeviceNext);
    return call != nullptr ? call(handle, address, modelName, reserved, sysObjectID) : 0;
}

int32_t CIlvaneDll::TIQInitDeviceEx(TIQHandle handle, const char *address, int32_t transport, int32_t version,
                                    const TIQUsmParam &usm, uint32_t timeoutMs, uint32_t retries)
{
    TIQUsmParam copy = usm;
    return Keep<PFN_TIQInitDeviceEx>(kInitDeviceEx, handle, address, transport, version,
                                     static_cast<const TIQUsmParam *>(&copy), timeoutMs, retries);
}

int16_t CIlvaneDll::TIQIsSupportedOID(TIQHandle handle, const char *oidPrefix)
{
    // Entry answers null both for a missing library and for a missing export. Loading first
    // separates the two cases, which need opposite answers: 0 here, 1 below.
    if (!Load())
        return 0;
    // A library without the check supports every model.
    auto call = Entry<PFN_TIQIsSupportedOID>(kIsSupportedOID);
    return call != nullptr ? call(handle, oidPrefix) : 1;
}

int32_t CIlvaneDll::TIQRefreshOptions(TIQHandle handle)
{
    return Keep<PFN_TIQRefreshOptions>(kRefreshOptions, handle);
}

int32_t CIlvaneDll::TIQGetOptionValueBoolean(TIQHandle handle, const char *option, uint16_t index, int16_t *value)
{
    return Keep<PFN_TIQGetOptionValueBoolean>(kGetOptionValueBoolean, handle, option, index, value);
}

int32_t CIlvaneDll::TIQGetOptionValueInteger(TIQHandle handle, const char *option, uint16_t index, int32_t *value)
{
    return Keep<PFN_TIQGetOptionValueInteger>(kGetOptionValueInteger, handle, option, index, value);
}

int32_t CIlvaneDll::TIQGetOptionValueUInteger(TIQHandle handle, const char *option, uint16_t index,
                                              uint32_t *value)
{
    return Keep<PFN_TIQGetOptionValueUInteger>(kGetOptionValueUInteger, handle, option, index, value);
}

int32_t CIlvaneDll::TIQGetOptionValueString(TIQHandle handle, const char *option, uint16_t index, char *value)
{
    return Keep<PFN_TIQGetOptionValueString>(kGetOptionValueString, handle, option, index, value);
}

int32_t CIlvaneDll::TIQGetNumberOfInputTrayInfo(TIQHandle handle, int32_t *count)
{
    return Keep<PFN_TIQGetNumberOfInputTrayInfo>(kGetNumberOfInputTrayInfo, handle, count);
}

int32_t CIlvaneDll::TIQGetInputTrayInfo(TIQHandle handle, uint16_t index, TIQInputTrayInfo *record)
{
    // The unsigned index is widened, not reinterpreted: 65535 arrives as 65535 and never as a
    // negative number.
    return Keep<PFN_TIQGetInputTrayInfo>(kGetInputTrayInfo, handle, static_cast<int32_t>(index), record);
}

int32_t CIlvaneDll::TIQGetNumberOfInputTrayInfoEx(TIQHandle handle, int32_t *count)
{
    return Keep<PFN_TIQGetNumberOfInputTrayInfoEx>(kGetNumberOfInputTrayInfoEx, handle, count);
}

int32_t CIlvaneDll::TIQGetInputTrayInfoEx(TIQHandle handle, uint16_t index, TIQInputTrayInfoEx *record)
{
    return Keep<PFN_TIQGetInputTrayInfoEx>(kGetInputTrayInfoEx, handle, static_cast<int32_t>(index), record);
}
