/*
 * Routes each send to the session that matches the target's kind and version, and builds that
 * session the first time it is needed. The send methods reject a null PDU, target or packet, ask
 * select_session for the session and return whatever its own send returns. The two session
 * pointers are shared state: once set they are read without the lock, and they are created under
 * it, so concurrent first calls end up with one session of each sort. The SNMPv3 session comes
 * from a factory function that has to be registered first; until then its targets get
 * kLurNotSupported.
 */
#include "SessionDispatcher.h"

#include <new>
#include "ILusPdu.h"
#include "ILusSnmpPacket.h"
#include "ILusSnmpTarget.h"
#include "LurLog.h"
#include "RequestSession.h"

namespace {

// Filled by the SNMPv3 area while the library loads; read afterwards only.
LusV3SessionFactory s_v3_factory = nullptr;

}  // namespace

void lus_register_v3_session_factory(LusV3SessionFactory factory)
{
    s_v3_factory = factory;
}

ILusSnmpSession *lus_create_session_dispatcher(ELurStatus *err)
{
    SessionDispatcher *dispatcher = new (std::nothrow) SessionDispatcher();
    // A failed allocation shows up twice: as the null result and as kLurNoMemory in err.
    lur_set_status(err, dispatcher != nullptr ? kLurOk : kLurNoMemory);
    return dispatcher;
}

SessionDispatcher::SessionDispatcher() : m_request_session(nullptr), m_v3_session(nullptr) {}

SessionDispatcher::~SessionDispatcher()
{
    // The critical section member goes last, after the sessions: the
    // sessions never take it, so the order among them does not matter.
    if (ILusSnmpSession *v3 = m_v3_session.load(std::memory_order_acquire))
        v3->destroy();
    if (RequestSession *v1 = m_request_session.load(std::memory_order_acquire))
        v1->destroy();
}

void SessionDispatcher::destroy()
{
    // Valid only for a dispatcher made with new, as the creating function above does; sessions
    // lent by select_session die with it.
    delete this;
}

ELurStatus SessionDispatcher::select_session(const ILusSnmpTarget *target, ILusSnmpSession **out)
{
    if (target == nullptr || out == nullptr)
        return kLurBadArgument;
    *out = nullptr;
    ELusSnmpVersion version = target->get_version();
    ELusTargetKind kind = target->get_kind();

    if (kind == kCommunityTarget && (version == kSnmpV1 || version == kSnmpV2c)) {
        // Double-checked creation: this acquire load pairs with the release store below, so a
        // thread that sees the pointer also sees the finished session.
        RequestSession *session = m_request_session.load(std::memory_order_acquire);
        if (session == nullptr) {
            CLurLockGuard guard(m_lock);
            // Another thread may have created the session while this one waited; relaxed is enough
            // because the lock already orders the two.
            session = m_request_session.load(std::memory_order_relaxed);
            if (session == nullptr) {
                session = new (std::nothrow) RequestSession();
                if (session == nullptr)
                    return kLurNoMemory;
                m_request_session.store(session, std::memory_order_release);
            }
        }
        *out = session;
        return kLurOk;
    }
    if (kind == kUsmTarget && version == kSnmpV3) {
        ILusSnmpSession *session = m_v3_session.load(std::memory_order_acquire);
        if (session == nullptr) {
            CLurLockGuard guard(m_lock);
            session = m_v3_session.load(std::memory_order_relaxed);
            if (session == nullptr) {
                LusV3SessionFactory factory = s_v3_factory;
                // Nothing is stored on this path, so a later call looks for the factory again.
                if (factory == nullptr) {
                    lur_snmp_log().get()->print(
                        kError, "SessionDispatcher::select_session(): SNMPv3 is not available.");
                    return kLurNotSupported;
                }
                ELurStatus status = kLurOk;
                session = factory(&status);
                // A null session with status still kLurOk becomes kLurNoMemory, so the caller
                // never gets kLurOk without a session.
                if (session == nullptr)
                    return status != kLurOk ? status : kLurNoMemory;
                m_v3_session.store(session, std::memory_order_release);
            }
        }
        *out = session;
        return kLurOk;
    }
    // Mixed pairs end here, for example a community target with kSnmpV3.
    return kLurBadArgument;
}

ELurStatus SessionDispatcher::send_sync(ILusPdu *pdu, ILusSnmpTarget *target)
{
    if (pdu == nullptr || target == nullptr)
        return kLurBadArgument;
    ILusSnmpSession *session = nullptr;
    ELurStatus status = select_session(target, &session);
    if (status != kLurOk)
        return status;
    return session->send_sync(pdu, target);
}

ELurStatus SessionDispatcher::send_sync(ILusSnmpPacket *packet)
{
    if (packet == nullptr)
        return kLurBadArgument;
    ILusSnmpSession *session = nullptr;
    // A packet without a target is refused by select_session with kLurBadArgument.
    ELurStatus status = select_session(packet->get_target(), &session);
    if (status != kLurOk)
        return status;
    return session->send_sync(packet);
}

ELurStatus SessionDispatcher::send_broad_cast_sync(ILusSnmpPacket *packet, ILusSnmpPacketList **out)
{
    if (packet == nullptr)
        return kLurBadArgument;
    ILusSnmpSession *session = nullptr;
    ELurStatus status = select_session(packet->get_target(), &session);
    if (status != kLurOk)
        return status;
    return session->send_broad_cast_sync(packet, out);
}

ELurStatus SessionDispatcher::send_broad_cast_sync(ILusPdu *pdu, ILusSnmpTarget *target,
                                                   ILusSnmpPacketList **out)
{
    CLurTraceScope trace(lur_snmp_log(), "SessionDispatcher::send_broad_cast_sync");
    if (pdu == nullptr || target == nullptr || out == nullptr)
        return kLurBadArgument;
    ILusSnmpSession *session = nullptr;
    ELurStatus status = select_session(target, &session);
    if (status != kLurOk)
        return status;
    return session->send_broad_cast_sync(pdu, target, out);
}
