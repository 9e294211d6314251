/*
 * Adds a model test to the common option reader. Init runs the base set-up first, because the test
 * sends its request over the connection stored there, and then reads the device's sysObjectID. The
 * text kept from that answer serves later is_supported_OID calls without another request. The
 * overridden option reads check their pointers and then go to the base class.
 */
#include "CTIQTovalaORVOption.h"

#include <string.h>
#include "TIQFixedText.h"
#include "TIQSupportedModel.h"

namespace {

const char *const kSysObjectId[] = {"1.3.6.1.2.1.1.2"};

}  // namespace

CTIQTovalaORVOption::CTIQTovalaORVOption()
{
    // Stays empty until a request succeeds; until then only a null or empty prefix matches.
    memset(m_deviceOid, 0, sizeof m_deviceOid);
}

CTIQTovalaORVOption::CTIQTovalaORVOption(const CTIQTovalaORVOption &other) = default;
CTIQTovalaORVOption &CTIQTovalaORVOption::operator=(const CTIQTovalaORVOption &other) = default;
CTIQTovalaORVOption::~CTIQTovalaORVOption() = default;

LONG CTIQTovalaORVOption::Init(ILurNetworkAddress::EProtocol protocol, const char *address,
                               ITIQPluginUSM *settings, ULONG timeoutMs, ULONG retries, ULONG maxMsgSize)
{
    LONG status = CTIQDevCommOption::Init(protocol, address, settings, timeoutMs, retries, maxMsgSize);
    if (status != kLurOk)
        return status;
    return is_supported_device();
}

LONG CTIQTovalaORVOption::is_supported_device() const
{
    ELurStatus status = kLurOk;
    ILurGetData *request = tiq_open_request(m_connection, kSysObjectId, 1, true, true, kTIQModelTestLog, &status);
    if (request == nullptr)
        return status;
    // Cleared first: an agent without the object leaves the buffer as it is.
    char answer[256] = "";
    status = request->get_data(answer);
    // Released before the status test, so a failed get frees the request too.
    request->destroy();
    if (status != kLurOk)
        return status;
    // Stored ahead of the model test, so a rejected device can still be matched by prefix.
    tiq_copy_fixed_text(m_deviceOid, answer);
    return tiq_oid_in_subtree(answer, kTIQSupportedOidPrefix) ? kLurOk : kLurBadArgument;
}

bool CTIQTovalaORVOption::is_supported_OID(const char *oidPrefix)
{
    if (oidPrefix == nullptr)
        return true;
    // Compares characters, not whole OID numbers: a kept 1.3.61 matches prefix 1.3.6.
    return strncmp(m_deviceOid, oidPrefix, strlen(oidPrefix)) == 0;
}

// The ULONG overload is not overridden, so it reaches the base without this null check.
LONG CTIQTovalaORVOption::get_option(const char *keyword, LONG *value, int index) const
{
    if (keyword == nullptr || value == nullptr)
        return kLurBadArgument;
    return CTIQDevCommOption::get_option(keyword, value, index);
}

LONG CTIQTovalaORVOption::get_option(const char *keyword, const char **value, int index) const
{
    if (keyword == nullptr || value == nullptr)
        return kLurBadArgument;
    return CTIQDevCommOption::get_option(keyword, value, index);
}

LONG CTIQTovalaORVOption::get_option(const char *keyword, bool *value, int index) const
{
    if (keyword == nullptr || value == nullptr)
        return kLurBadArgument;
    return CTIQDevCommOption::get_option(keyword, value, index);
}
