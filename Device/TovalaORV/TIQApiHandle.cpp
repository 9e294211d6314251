// The TIQ functions of the handle itself: making and freeing it, the
// commands, and the transport test.
#include <string.h>
#include "CTIQHandle.h"
#include "CTIQHandleRegistry.h"
#include "LurSocketUtility.h"
#include "TIQ.h"

TIQ_API int32_t TIQ_CALL TIQInit(TIQHandle *handle)
{
    if (handle == nullptr)
        return kLurBadArgument;
    CTIQHandle *made = nullptr;
    ELurStatus status = CTIQHandle::create(&made);
    if (status != kLurOk)
        return status;
    if (!CTIQHandleRegistry::add(made)) {
        delete made;
        return kLurHandleNoMemory;
    }
    *handle = made;
    return kLurOk;
}

TIQ_API void TIQ_CALL TIQUnInit(TIQHandle handle)
{
    // An unknown or already released handle is left alone.
    delete CTIQHandleRegistry::remove(handle);
}

TIQ_API int32_t TIQ_CALL TIQCommandString(TIQHandle handle, const char *command, const char *value)
{
    CTIQHandle *known = CTIQHandleRegistry::find(handle);
    if (known == nullptr || command == nullptr || value == nullptr)
        return kLurBadArgument;
    return known->set_community(command, value);
}

TIQ_API int32_t TIQ_CALL TIQCommandInteger(TIQHandle handle, const char *command, void *value)
{
    // There is no integer command: neither the command nor the value is
    // looked at.
    (void)command;
    if (CTIQHandleRegistry::find(handle) == nullptr || value == nullptr)
        return kLurBadArgument;
    return kLurNotSupported;
}

TIQ_API int16_t TIQ_CALL TIQTransportAvailable(int32_t transport)
{
    ILurNetworkAddress::EProtocol protocol = ILurNetworkAddress::kNoProtocol;
    if (!CTIQHandle::protocol_of(transport, &protocol))
        return 0;
    if (protocol != ILurNetworkAddress::kIPv4 && protocol != ILurNetworkAddress::kIPX &&
        protocol != ILurNetworkAddress::kIPv6)
        return 0;
    bool available = false;
    return lur_has_interface(protocol, &available) == kLurOk && available ? 1 : 0;
}
