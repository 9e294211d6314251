/*
 * Ties the finder, the settings object and the two readers to one handle and decides when each is
 * made, replaced and freed. A find or a device set-up first writes the caller's version and user
 * record into the shared settings object, then passes on the stored communities, then starts the
 * part concerned. The finder and settings live as long as the handle, while the readers are
 * replaced at each device set-up. Communities are only stored when set, so they must be given
 * before the call that is to use them.
 */
#include "CTIQHandle.h"

#include <stdio.h>
#include <string.h>
#include <new>
#include "CTIQDevInfo.h"
#include "CTIQFinder.h"
#include "CTIQPluginUSM.h"
#include "CTIQTovalaORVOption.h"
#include "TIQFixedText.h"
#include "TIQSupportedModel.h"

namespace {

const char kBroadcastIPv4[] = "255.255.255.255";
// This is a link-local multicast group, so a default IPv6 search reaches nodes on the local link
// only.
const char kAllNodesIPv6[] = "ff02::1";

// The transport code that passes the argument check but has no protocol.
const int32_t kTransportWithoutProtocol = 3;

// Requests of the handle always leave the message size to the request
// objects' own caps.
const uint32_t kDefaultMaxMsgSize = 0;

}  // namespace

// All four pointers start null so that the destructor can also run on a handle that create gives
// up halfway.
CTIQHandle::CTIQHandle()
    : m_optionReader(nullptr), m_finder(nullptr), m_devInfo(nullptr), m_settings(nullptr)
{
    memset(m_findCommunity, 0, sizeof(m_findCommunity));
    memset(m_optionCommunity, 0, sizeof(m_optionCommunity));
    memset(m_writeCommunity, 0, sizeof(m_writeCommunity));
}

// The settings object goes last because the finder and both readers were given a pointer to it.
CTIQHandle::~CTIQHandle()
{
    if (m_optionReader != nullptr)
        m_optionReader->destroy();
    delete m_finder;
    delete m_devInfo;
    if (m_settings != nullptr)
        m_settings->destroy();
}

ELurStatus CTIQHandle::create(CTIQHandle **out)
{
    if (out == nullptr)
        return kLurBadArgument;
    CTIQHandle *handle = new (std::nothrow) CTIQHandle;
    if (handle == nullptr)
        return kLurHandleNoMemory;
    handle->m_finder = new (std::nothrow) CTIQFinder;
    if (handle->m_finder != nullptr)
        handle->m_settings = CTIQPluginUSM::create();
    // The settings are not tried when the finder is missing, so this one test covers both
    // failures. Deleting the handle frees whichever part was made, and *out has not been written
    // yet.
    if (handle->m_finder == nullptr || handle->m_settings == nullptr) {
        delete handle;
        return kLurNoMemory;
    }
    *out = handle;
    return kLurOk;
}

// For an unknown code *protocol is left as it was, so a caller must look at the result before
// using it.
bool CTIQHandle::protocol_of(int32_t transport, ILurNetworkAddress::EProtocol *protocol)
{
    switch (transport) {
    case kTIQTransportIPv4:
        *protocol = ILurNetworkAddress::kIPv4;
        return true;
    case kTIQTransportIPX:
        *protocol = ILurNetworkAddress::kIPX;
        return true;
    case kTransportWithoutProtocol:
        // Passed on as it is: no operation accepts it.
        *protocol = static_cast<ILurNetworkAddress::EProtocol>(kTransportWithoutProtocol);
        return true;
    case kTIQTransportIPv6:
        *protocol = ILurNetworkAddress::kIPv6;
        return true;
    default:
        return false;
    }
}

// Only chooses the buffer and fills it; nothing is sent on to a finder or reader that already
// exists.
ELurStatus CTIQHandle::set_community(const char *command, const char *value)
{
    char *community = nullptr;
    if (strcmp(command, TIQ_CMD_SET_COMMUNITY_GET_OPTION) == 0)
        community = m_optionCommunity;
    else if (strcmp(command, TIQ_CMD_SET_COMMUNITY_FIND) == 0)
        community = m_findCommunity;
    else if (strcmp(command, TIQ_CMD_SET_COMMUNITY_WRITE) == 0)
        community = m_writeCommunity;
    else
        return kLurNotSupported;
    tiq_copy_fixed_text(community, TIQ_COMMUNITY_SIZE, value);
    return kLurOk;
}

// The settings object gets a pointer to a local copy, so the caller's const record cannot be
// changed through it. The record is read without a check, so usm must not be null.
void CTIQHandle::apply_settings(int32_t snmpVersion, const TIQUsmParam *usm)
{
    TIQUsmParam record;
    memcpy(&record, usm, sizeof(record));
    m_settings->set(snmpVersion, &record);
}

ELurStatus CTIQHandle::find(ILurNetworkAddress::EProtocol protocol, const char *address, int32_t snmpVersion,
                            const TIQUsmParam *usm, uint32_t timeoutMs, uint32_t retries, int32_t *found)
{
    // Tested before the settings and the finder are touched, so the results of an earlier find can
    // still be read after this refusal.
    if (protocol == static_cast<ILurNetworkAddress::EProtocol>(kTransportWithoutProtocol))
        return kLurNotSupported;
    if (address == nullptr)
        address = protocol == ILurNetworkAddress::kIPv6 ? kAllNodesIPv6 : kBroadcastIPv4;

    apply_settings(snmpVersion, usm);
    if (m_findCommunity[0] != '\0')
        m_finder->set_community(m_findCommunity);
    // When prepare fails, search is not reached and *found keeps the caller's value.
    ELurStatus status = m_finder->prepare(protocol, address, m_settings, timeoutMs, retries, kDefaultMaxMsgSize);
    if (status != kLurOk)
        return status;
    return m_finder->search(kTIQSupportedModels, found);
}

ELurStatus CTIQHandle::init_device(ILurNetworkAddress::EProtocol protocol, const char *address,
                                   int32_t snmpVersion, const TIQUsmParam *usm, uint32_t timeoutMs,
                                   uint32_t retries)
{
    // The reader of the earlier device goes at once: a set-up that fails
    // leaves no device-information reader, so that nothing answers for a
    // device the caller has moved away from.
    drop_device_info();
    // The second drop matters when the last step fails: set_up has then already stored a new
    // reader whose Init did not succeed.
    ELurStatus status = set_up(protocol, address, snmpVersion, usm, timeoutMs, retries);
    if (status != kLurOk)
        drop_device_info();
    return status;
}

void CTIQHandle::drop_device_info()
{
    delete m_devInfo;
    // With the pointer null, device_info() shows that no device is set up, and a repeated drop or
    // the destructor deletes nothing twice.
    m_devInfo = nullptr;
}

ELurStatus CTIQHandle::set_up(ILurNetworkAddress::EProtocol protocol, const char *address, int32_t snmpVersion,
                              const TIQUsmParam *usm, uint32_t timeoutMs, uint32_t retries)
{
    // A pointer lent by option_reader() before this point is no longer valid afterwards. Unlike
    // the device-information reader, the new option reader stays in place when a later step fails.
    if (m_optionReader != nullptr) {
        m_optionReader->destroy();
        m_optionReader = nullptr;
    }
    m_optionReader = new (std::nothrow) CTIQTovalaORVOption;
    if (m_optionReader == nullptr)
        return kLurNoMemory;

    // The settings must be filled before either Init, as both are given the same m_settings.
    apply_settings(snmpVersion, usm);
    if (m_optionCommunity[0] != '\0')
        m_optionReader->SetCommunityStr(m_optionCommunity);
    LONG status = m_optionReader->Init(protocol, address, m_settings, timeoutMs, retries, kDefaultMaxMsgSize);
    if (status != kLurOk)
        return static_cast<ELurStatus>(status);

    m_devInfo = new (std::nothrow) CTIQDevInfo;
    if (m_devInfo == nullptr)
        return kLurNoMemory;
    // The community for reading options serves the device-information reader too; only writing has
    // one of its own.
    if (m_optionCommunity[0] != '\0')
        m_devInfo->set_read_community(m_optionCommunity);
    if (m_writeCommunity[0] != '\0')
        m_devInfo->set_write_community(m_writeCommunity);
    return m_devInfo->Init(protocol, address, m_settings, timeoutMs, retries, kDefaultMaxMsgSize);
}

bool CTIQHandle::get_address_kind(const char *text, int32_t *kind)
{
    if (text == nullptr || kind == nullptr)
        return false;
    int ip[4] = {0, 0, 0, 0};
    // sscanf returns the number of fields it converted, so "1.2.3" gives 3 and goes on to the IPX
    // form, where it fails as well.
    if (sscanf(text, "%d.%d.%d.%d", &ip[0], &ip[1], &ip[2], &ip[3]) == 4) {
        *kind = 1;
        for (int number : ip) {
            // A negative number scans as well, and is no octet either.
            if (number < 0 || number > 255)
                return false;
        }
        return true;
    }
    unsigned int ipx[10];
    // Each %2x takes at most two digits, so "00000001:00A0C9112233" gives four fields before the
    // colon and six after it, ten in all. The numbers are only counted, not used.
    if (sscanf(text, "%2x%2x%2x%2x:%2x%2x%2x%2x%2x%2x", &ipx[0], &ipx[1], &ipx[2], &ipx[3], &ipx[4], &ipx[5],
               &ipx[6], &ipx[7], &ipx[8], &ipx[9]) == 10) {
        *kind = 2;
        return true;
    }
    return false;
}
