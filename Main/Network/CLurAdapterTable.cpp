/*
 * Fetches IP Helper's two adapter lists into buffers the object owns, each by a size query
 * followed by the real read. The caller's pointer starts as null and is filled in only on success;
 * it then points into a member buffer, so the caller must not free it or use it after the next
 * read of the same kind.
 */
#include "CLurAdapterTable.h"

#include "NLurIpHelpAPI.h"

ELurStatus CLurAdapterTable::init()
{
    return NLurIpHelpAPI::load() == kLurOk ? kLurOk : kLurNoSystemLibrary;
}

ELurStatus CLurAdapterTable::read_info(IP_ADAPTER_INFO **list)
{
    *list = nullptr;
    if (init() != kLurOk || NLurIpHelpAPI::p_GetAdaptersInfo == nullptr)
        return kLurNoSystemLibrary;
    ULONG size = 0;
    // Without a buffer the one useful answer is the overflow error, which brings the size; a
    // machine with no adapters answers something else and ends as kLurNotFound.
    if (NLurIpHelpAPI::p_GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW)
        return kLurNotFound;
    if (size == 0)
        return kLurNoMemory;
    void *buffer = m_info.reset(size);
    if (buffer == nullptr)
        return kLurNoMemory;
    if (NLurIpHelpAPI::p_GetAdaptersInfo(static_cast<IP_ADAPTER_INFO *>(buffer), &size) != ERROR_SUCCESS)
        return kLurNotFound;
    *list = static_cast<IP_ADAPTER_INFO *>(buffer);
    return kLurOk;
}

ELurStatus CLurAdapterTable::read_ipv6(IP_ADAPTER_ADDRESSES **list)
{
    *list = nullptr;
    if (init() != kLurOk || NLurIpHelpAPI::p_GetAdaptersAddresses == nullptr)
        return kLurNoSystemLibrary;
    ULONG size = 0;
    if (NLurIpHelpAPI::p_GetAdaptersAddresses(AF_INET6, kIpv6Flags, nullptr, nullptr, &size) !=
        ERROR_BUFFER_OVERFLOW)
        return kLurNotFound;
    if (size == 0)
        return kLurNoMemory;
    void *buffer = m_addresses.reset(size);
    if (buffer == nullptr)
        return kLurNoMemory;
    if (NLurIpHelpAPI::p_GetAdaptersAddresses(AF_INET6, kIpv6Flags, nullptr,
                                              static_cast<IP_ADAPTER_ADDRESSES *>(buffer), &size) != ERROR_SUCCESS)
        return kLurNotFound;
    *list = static_cast<IP_ADAPTER_ADDRESSES *>(buffer);
    return kLurOk;
}
