/*
 * Builds one SNMP GET and sends it to a broadcast address, collecting the answers as a packet
 * list. Setup is forwarded to the m_request member, which keeps the PDU, the target and the
 * community; only the send has logic here. The community must be set before init, because init
 * copies it into the target, and bindings can be added only after init has succeeded.
 */
#include "CLurFindDeviceSnmp.h"

#include <new>
#include "ILusSnmpSession.h"
#include "LurSocketUtility.h"

ILurFindDeviceSnmp *lur_create_find_device_snmp(ELurStatus *err)
{
    CLurFindDeviceSnmp *finder = new (std::nothrow) CLurFindDeviceSnmp();
    lur_set_status(err, finder != nullptr ? kLurOk : kLurNoMemory);
    return finder;
}

CLurFindDeviceSnmp::CLurFindDeviceSnmp() {}

CLurFindDeviceSnmp::~CLurFindDeviceSnmp() {}

void CLurFindDeviceSnmp::destroy()
{
    delete this;
}

void CLurFindDeviceSnmp::set_community(const char *community)
{
    m_request.set_community(community);
}

ELurStatus CLurFindDeviceSnmp::init(const char *address, ILurNetworkAddress::EProtocol protocol,
                                    uint16_t port, int32_t version, const LurUsmParams *usm,
                                    int32_t timeout_ms, int32_t retries, uint32_t max_message_size)
{
    return m_request.init(address, protocol, port, version, usm, timeout_ms, retries, max_message_size);
}

ELurStatus CLurFindDeviceSnmp::add_oid_string(const char *oid)
{
    return m_request.add_oid(oid, true);
}

// Hands the list over only on kLurOk; in every other case *out stays null, so the caller has
// nothing to destroy.
ELurStatus CLurFindDeviceSnmp::send_broad_cast(ILusSnmpPacketList **out)
{
    if (out == nullptr)
        return kLurBadArgument;
    *out = nullptr;
    // pdu() and target() are null until init succeeds, so this check has to precede their use
    // below.
    ELurStatus status = m_request.ready();
    if (status != kLurOk)
        return status;
    m_request.pdu()->set_type(kPduGet);
    ILusSnmpSession *dispatcher = lus_create_session_dispatcher(&status);
    if (dispatcher == nullptr)
        return status != kLurOk ? status : kLurNoMemory;
    ILusSnmpPacketList *packets = nullptr;
    status = dispatcher->send_broad_cast_sync(m_request.pdu(), m_request.target(), &packets);
    // The dispatcher serves this one exchange; the packet list outlives it.
    dispatcher->destroy();
    if (status == kLurOk)
        *out = packets;
    else if (packets != nullptr)
        packets->destroy();
    return status;
}

ELurStatus CLurFindDeviceSnmp::classify_address(const char *address,
                                                ILurNetworkAddress::EProtocol *protocol)
{
    return lur_classify_address(address, protocol);
}
