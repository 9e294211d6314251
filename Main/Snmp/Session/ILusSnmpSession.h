// ILusSnmpSession: a synchronous SNMP session.  Every operation runs on the
// caller's thread and returns when the exchange is over.
//
// The caller keeps the PDU and the target; a unicast exchange writes the
// reply into that same PDU.  A broadcast hands out a new list of result
// packets, one per answering agent, owned by the caller.
#pragma once
#include "ELurStatus.h"
#include "ILurList.h"

class ILusPdu;
class ILusSnmpPacket;
class ILusSnmpTarget;

class ILusSnmpSession {
public:
    virtual void destroy() = 0;                                                     // 0
    // One exchange; on success pdu holds the reply.
    virtual ELurStatus send_sync(ILusPdu *pdu, ILusSnmpTarget *target) = 0;         // 1
    // The same for the packet's PDU and target.
    virtual ELurStatus send_sync(ILusSnmpPacket *packet) = 0;                       // 2
    virtual ELurStatus send_broad_cast_sync(ILusSnmpPacket *packet,
                                            ILusSnmpPacketList **out) = 0;          // 3
    // One request to a broadcast address; *out receives one packet per
    // answering agent (possibly none) when the answer is kLurOk.
    virtual ELurStatus send_broad_cast_sync(ILusPdu *pdu, ILusSnmpTarget *target,
                                            ILusSnmpPacketList **out) = 0;          // 4

protected:
    ~ILusSnmpSession() {}
};

// A new session dispatcher (SessionDispatcher.h); null and kLurNoMemory.
ILusSnmpSession *lus_create_session_dispatcher(ELurStatus *err = nullptr);

// The SNMPv3 session is supplied by its own area, which registers its factory
// while the library loads.  Until one is registered a user-based target is
// refused with kLurNotSupported.  Passing null removes the registration.
typedef ILusSnmpSession *(*LusV3SessionFactory)(ELurStatus *err);
void lus_register_v3_session_factory(LusV3SessionFactory factory);
