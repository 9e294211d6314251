// v3RequestSession: the ILusSnmpSession of user-based targets (SNMPv3 with
// the User-based Security Model) over the Net-SNMP library.  Every request
// runs in a bracket of its own (CLusNetSnmpBracket): it works inside the
// library under the process-wide request lock and waits on the network
// without it, so requests of several threads run at once.  A broadcast first
// discovers the engine ID of every agent that answers a probe to the
// broadcast address, then asks all of them at once, each on a thread of its
// own, within one more window of the target's time-out and retries.
#pragma once
#include "CLurPtrVector.h"
#include "ILusSnmpSession.h"
#include "ILusSnmpTarget.h"

typedef CLurPtrVector<ILusSnmpTarget, CLurReleasingPolicy<ILusSnmpTarget> > LusDiscoveryList;

class v3RequestSession : public ILusSnmpSession {
public:
    v3RequestSession() {}
    virtual ~v3RequestSession() {}

    void destroy() override;
    ELurStatus send_sync(ILusPdu *pdu, ILusSnmpTarget *target) override;
    ELurStatus send_sync(ILusSnmpPacket *packet) override;
    ELurStatus send_broad_cast_sync(ILusSnmpPacket *packet, ILusSnmpPacketList **out) override;
    ELurStatus send_broad_cast_sync(ILusPdu *pdu, ILusSnmpTarget *target,
                                    ILusSnmpPacketList **out) override;

    // One request and its reply, inside the caller's bracket.
    ELurStatus send_sync_internal(ILusPdu *pdu, ILusSnmpTarget *target);
    // The engine-ID discovery: one user-based target (address with port 0
    // and engine ID) per answering agent, in the order of first answers.
    // The end of the wait without an answer is not an error.
    ELurStatus get_engine_id_broad_cast(ILusSnmpTarget *target, LusDiscoveryList *list);
};

// The factory the session dispatcher uses; registered while zeltrak5 loads.
ILusSnmpSession *lus_create_v3_session(ELurStatus *err);
