// SessionDispatcher: the session a request object talks to.  It picks the
// session that speaks the target's version (RequestSession for a community
// target of SNMPv1 or SNMPv2c, the SNMPv3 session for a user-based target of
// version 2), creates it on first need, keeps it for its own life and
// forwards the call.  One dispatcher serves one request (a whole table walk).
#pragma once
#include <atomic>
#include "CLurCriticalSection.h"
#include "ILusSnmpSession.h"

class RequestSession;

class SessionDispatcher : public ILusSnmpSession {
public:
    SessionDispatcher();

    void destroy() override;
    ELurStatus send_sync(ILusPdu *pdu, ILusSnmpTarget *target) override;
    ELurStatus send_sync(ILusSnmpPacket *packet) override;
    ELurStatus send_broad_cast_sync(ILusSnmpPacket *packet, ILusSnmpPacketList **out) override;
    ELurStatus send_broad_cast_sync(ILusPdu *pdu, ILusSnmpTarget *target,
                                    ILusSnmpPacketList **out) override;
    virtual ~SessionDispatcher();                                                   // 5

    // The session for the target, lent; kLurBadArgument when no session
    // speaks its kind and version, kLurNotSupported for a user-based target
    // while no SNMPv3 session is registered, kLurNoMemory.
    ELurStatus select_session(const ILusSnmpTarget *target, ILusSnmpSession **out);

private:
    SessionDispatcher(const SessionDispatcher &) = delete;
    SessionDispatcher &operator=(const SessionDispatcher &) = delete;

    // Owned, made on first need: published with release after they are made,
    // read with acquire outside the lock.
    std::atomic<RequestSession *> m_request_session;
    std::atomic<ILusSnmpSession *> m_v3_session;
    CLurCriticalSection m_lock;          // guards only the creation of the two
};
