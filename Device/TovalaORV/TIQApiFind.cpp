// The TIQ functions of discovery: filters, the find itself and the cursor
// over its result.
#include <string.h>
#include "CTIQFinder.h"
#include "CTIQHandle.h"
#include "CTIQHandleRegistry.h"
#include "TIQ.h"

// Filters are kept by the handle's own finder, so they belong to this handle alone. Only a null
// prefix is refused; an empty one is passed on.
TIQ_API int32_t TIQ_CALL TIQFindAddFilter(TIQHandle handle, const char *oidPrefix)
{
    CTIQHandle *known = CTIQHandleRegistry::find(handle);
    if (known == nullptr || oidPrefix == nullptr)
        return kLurBadArgument;
    known->finder()->add_filter(oidPrefix);
    return kLurOk;
}

TIQ_API void TIQ_CALL TIQFindClearFilter(TIQHandle handle)
{
    // With no return value, an unknown handle is ignored silently.
    if (CTIQHandle *known = CTIQHandleRegistry::find(handle))
        known->finder()->clear_filters();
}

TIQ_API void TIQ_CALL TIQFindResetPosition(TIQHandle handle)
{
    // This is the same finder that TIQGetDeviceNext reads from, so the reset decides where its
    // next call starts.
    if (CTIQHandle *known = CTIQHandleRegistry::find(handle))
        known->finder()->reset_position();
}

TIQ_API int32_t TIQ_CALL TIQFindDeviceSNMPEx(TIQHandle handle, const char *address, int32_t transport,
                                             int32_t snmpVersion, const TIQUsmParam *usm, uint32_t timeoutMs,
                                             uint32_t retries, int32_t *found)
{
    CTIQHandle *known = CTIQHandleRegistry::find(handle);
    // The address is not among the tested arguments, unlike in TIQInitDeviceEx: a null one goes on
    // to CTIQHandle::find.
    if (known == nullptr || found == nullptr || usm == nullptr)
        return kLurBadArgument;
    ILurNetworkAddress::EProtocol protocol = ILurNetworkAddress::kNoProtocol;
    if (!CTIQHandle::protocol_of(transport, &protocol))
        return kLurBadArgument;
    return known->find(protocol, address, snmpVersion, usm, timeoutMs, retries, found);
}

TIQ_API int32_t TIQ_CALL TIQFindDeviceSNMP(TIQHandle handle, const char *address, int32_t transport,
                                           uint32_t timeoutMs, uint32_t retries, int32_t *found)
{
    TIQUsmParam usm;
    // The Ex form refuses a null usm, so SNMP v1 callers get a zeroed block.
    memset(&usm, 0, sizeof(usm));
    return TIQFindDeviceSNMPEx(handle, address, transport, TIQ_SNMP_V1, &usm, timeoutMs, retries, found);
}

TIQ_API int16_t TIQ_CALL TIQGetDeviceNext(TIQHandle handle, char *address, char *modelName, char *reserved,
                                          char *sysObjectID)
{
    CTIQHandle *known = CTIQHandleRegistry::find(handle);
    // All four buffers are required, even reserved. No sizes are passed, so each must be as large
    // as get_next expects.
    if (known == nullptr || address == nullptr || modelName == nullptr || reserved == nullptr ||
        sysObjectID == nullptr)
        return 0;
    // A 0 can mean a refused argument as well as no further device; the caller cannot tell them
    // apart.
    return known->finder()->get_next(address, modelName, reserved, sysObjectID) ? 1 : 0;
}
