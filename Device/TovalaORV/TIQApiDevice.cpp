// The TIQ functions of one device: its set-up, the model test and the
// option values of the option reader.
#include <string.h>
#include <windows.h>
#include "CTIQHandle.h"
#include "CTIQHandleRegistry.h"
#include "CTIQTovalaORVOption.h"
#include "TIQ.h"
#include "TIQFixedText.h"

namespace {

// The option reader of a handle for the option-value functions, or the
// status that they answer without one.
ELurStatus option_reader_of(TIQHandle handle, const void *keyword, const void *value, CTIQTovalaORVOption **reader)
{
    // Only handles that the registry knows get past this point, so the handle value is never
    // dereferenced here before the lookup has vouched for it.
    CTIQHandle *known = CTIQHandleRegistry::find(handle);
    if (known == nullptr || keyword == nullptr || value == nullptr)
        return kLurBadArgument;
    *reader = known->option_reader();
    // A refused argument leaves *reader as the caller set it, while a known handle without a
    // reader stores null in it. Callers therefore go by the status and use the pointer only on
    // kLurOk.
    return *reader == nullptr ? kLurNotInitialized : kLurOk;
}

}  // namespace

// The usm block is required whatever snmpVersion says, which is why TIQInitDevice passes an empty
// one for SNMP v1. The status of init_device is returned unchanged.
TIQ_API int32_t TIQ_CALL TIQInitDeviceEx(TIQHandle handle, const char *address, int32_t transport,
                                         int32_t snmpVersion, const TIQUsmParam *usm, uint32_t timeoutMs,
                                         uint32_t retries)
{
    CTIQHandle *known = CTIQHandleRegistry::find(handle);
    if (known == nullptr || address == nullptr || usm == nullptr)
        return kLurBadArgument;
    // protocol_of turns the public transport number into the internal protocol. A number it
    // refuses ends the call here, so init_device is not reached and the handle's set-up is not
    // touched by it.
    ILurNetworkAddress::EProtocol protocol = ILurNetworkAddress::kNoProtocol;
    if (!CTIQHandle::protocol_of(transport, &protocol))
        return kLurBadArgument;
    return known->init_device(protocol, address, snmpVersion, usm, timeoutMs, retries);
}

TIQ_API int32_t TIQ_CALL TIQInitDevice(TIQHandle handle, const char *address, int32_t transport, uint32_t timeoutMs,
                                       uint32_t retries)
{
    TIQUsmParam usm;
    // The whole structure is zeroed because a local one starts with indeterminate bytes, and its
    // address is handed on to init_device.
    memset(&usm, 0, sizeof(usm));
    return TIQInitDeviceEx(handle, address, transport, TIQ_SNMP_V1, &usm, timeoutMs, retries);
}

// Answer and error share one return value: 1 for supported, 0 for not supported, and
// kLurBadArgument narrowed to 16 bits for an unknown handle. Callers should compare with 1 rather
// than test for non-zero.
TIQ_API int16_t TIQ_CALL TIQIsSupportedOID(TIQHandle handle, const char *oidPrefix)
{
    CTIQHandle *known = CTIQHandleRegistry::find(handle);
    if (known == nullptr)
        return static_cast<int16_t>(kLurBadArgument);
    CTIQTovalaORVOption *reader = known->option_reader();
    // Unlike the option-value functions, a handle without a reader is not an error here; it simply
    // supports nothing.
    if (reader == nullptr)
        return 0;
    // Without a prefix the question is only whether a reader exists. The test has to follow the
    // reader check: an empty prefix gives 1 with a reader and 0 without one.
    if (oidPrefix == nullptr || oidPrefix[0] == '\0')
        return 1;
    return reader->is_supported_OID(oidPrefix) ? 1 : 0;
}

TIQ_API int32_t TIQ_CALL TIQRefreshOptions(TIQHandle handle)
{
    CTIQHandle *known = CTIQHandleRegistry::find(handle);
    if (known == nullptr)
        return kLurBadArgument;
    // The checks are written out because option_reader_of would also demand a keyword and a value
    // pointer, which a refresh does not have.
    CTIQTovalaORVOption *reader = known->option_reader();
    if (reader == nullptr)
        return kLurNotInitialized;
    return reader->refresh_options();
}

TIQ_API int32_t TIQ_CALL TIQGetOptionValueBoolean(TIQHandle handle, const char *keyword, uint16_t index,
                                                  int16_t *value)
{
    CTIQTovalaORVOption *reader = nullptr;
    ELurStatus status = option_reader_of(handle, keyword, value, &reader);
    if (status != kLurOk)
        return status;
    // The type of this local selects the get_option overload, here as in the three functions
    // below; changing it would call a different one or fail to compile.
    bool answer = false;
    LONG result = reader->get_option(keyword, &answer, static_cast<int>(index));
    // The caller's value is written only on success, so a default stored there beforehand survives
    // any other status.
    if (result == kLurOk)
        *value = answer ? 1 : 0;
    return result;
}

TIQ_API int32_t TIQ_CALL TIQGetOptionValueInteger(TIQHandle handle, const char *keyword, uint16_t index,
                                                  int32_t *value)
{
    CTIQTovalaORVOption *reader = nullptr;
    ELurStatus status = option_reader_of(handle, keyword, value, &reader);
    if (status != kLurOk)
        return status;
    // On Windows LONG is long and int32_t is int, which are distinct types of equal width; the
    // reader fills a LONG and the cast then keeps its value.
    LONG answer = 0;
    LONG result = reader->get_option(keyword, &answer, static_cast<int>(index));
    if (result == kLurOk)
        *value = static_cast<int32_t>(answer);
    return result;
}

TIQ_API int32_t TIQ_CALL TIQGetOptionValueUInteger(TIQHandle handle, const char *keyword, uint16_t index,
                                                   uint32_t *value)
{
    CTIQTovalaORVOption *reader = nullptr;
    ELurStatus status = option_reader_of(handle, keyword, value, &reader);
    if (status != kLurOk)
        return status;
    ULONG answer = 0;
    LONG result = reader->get_option(keyword, &answer, static_cast<int>(index));
    if (result == kLurOk)
        *value = static_cast<uint32_t>(answer);
    return result;
}

TIQ_API int32_t TIQ_CALL TIQGetOptionValueString(TIQHandle handle, const char *keyword, uint16_t index,
                                                 char *value)
{
    CTIQTovalaORVOption *reader = nullptr;
    ELurStatus status = option_reader_of(handle, keyword, value, &reader);
    if (status != kLurOk)
        return status;
    const char *answer = nullptr;
    LONG result = reader->get_option(keyword, &answer, static_cast<int>(index));
    // The copy fills all TIQ_OPTION_TEXT_SIZE bytes, zeroing those after the text, so the caller's
    // buffer must have that size even for a short value. A longer text is cut to one byte less
    // than the size, and a null answer yields an empty string.
    if (result == kLurOk)
        tiq_copy_fixed_text(value, TIQ_OPTION_TEXT_SIZE, answer);
    return result;
}
