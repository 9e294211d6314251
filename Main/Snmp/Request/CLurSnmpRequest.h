// CLurSnmpRequest: what the two request objects share: the request PDU, the
// community or user-based target, the destination, the community text and
// the SNMP version, and the steps that build them (init, adding bindings,
// the target to send with).
#pragma once
#include <stdint.h>
#include "ELurStatus.h"
#include "ILurNetworkAddress.h"
#include "ILusPdu.h"
#include "LurUsmParams.h"

class ILusCommunityTarget;
class ILusOid;
class ILusSnmpSession;
class ILusSnmpTarget;
class ILusUsmTarget;

class CLurSnmpRequest {
public:
    // The largest messages a request sends: IPv4 and IPv6, and IPX.
    static const uint32_t kMaxMessageSizeIp = 1400;
    static const uint32_t kMaxMessageSizeIpx = 546;

    CLurSnmpRequest();
    ~CLurSnmpRequest();

    void set_community(const char *community);
    ELurStatus init(const char *address, ILurNetworkAddress::EProtocol protocol, uint16_t port,
                    int32_t version, const LurUsmParams *usm, int32_t timeout_ms, int32_t retries,
                    uint32_t max_message_size);
    // A binding of the OID text (with ".0" when scalar) and a NULL value.
    ELurStatus add_oid(const char *oid, bool scalar);
    // A binding of oid.instance and an INTEGER.
    ELurStatus add_oid_value(const char *oid, const char *instance, int32_t value);

    // Null until init has succeeded.
    ILusPdu *pdu() const { return m_pdu; }
    // The user-based target for version 2, else the community target.
    ILusSnmpTarget *target() const;
    // 0 once init has succeeded, else kLurNotInitialized.
    ELurStatus ready() const;
    // A new dispatcher for exchanges of the PDU, once init has succeeded.
    ELurStatus open_dispatcher(ILusSnmpSession **out) const;

    // The status of a creation that answered null: the one it reported, else
    // kLurNoMemory.
    static ELurStatus creation_failure(ELurStatus status) { return status != kLurOk ? status : kLurNoMemory; }
    // Releases an OID that may be null.
    static void release_oid(ILusOid *oid);

private:
    CLurSnmpRequest(const CLurSnmpRequest &) = delete;
    CLurSnmpRequest &operator=(const CLurSnmpRequest &) = delete;
    void reset();
    // Resets the request and answers the status of the failed step.
    ELurStatus fail(ELurStatus status);
    // The name of a new binding, once init has succeeded.
    ELurStatus start_binding(const char *oid, ILusOid **name) const;

    ILusPdu *m_pdu;
    ILusCommunityTarget *m_community_target;
    ILusUsmTarget *m_usm_target;
    ILurNetworkAddress *m_destination;
    char m_community[256];
    int32_t m_version;
};
