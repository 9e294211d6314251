/*
 * Listens for SNMP traps on two threads: the receive thread reads packets from the socket and
 * posts each as a request to the invoker, whose own thread serves the observers. The factory opens
 * the socket and sets dispatch running but leaves the receive thread suspended, so observers can
 * be attached before the caller's start() without arguments lets traps in. Teardown goes the other
 * way, receiver before invoker, and the socket outlives both.
 */
#include "TrapSession.h"

#include <new>
#include "ILurDataGramSocket.h"
#include "ILusSnmpPacket.h"
#include "LurLog.h"
#include "LusPointerText.h"

TrapSession::TrapSession() : m_invoker(nullptr) {}

TrapSession::~TrapSession()
{
    // The receive thread uses the socket and the invoker: it ends first.
    if (has_thread()) {
        cancel();
        join();
    }
    if (m_invoker != nullptr) {
        // The invoker has no thread when its create() failed in start(); then there is nothing to
        // join and it is only deleted.
        if (m_invoker->has_thread()) {
            // A dispatch thread that never ran would keep the join waiting.
            m_invoker->start();
            ObserverRequest *request = lus_create_observer_request(kDestroy, nullptr);
            if (request == nullptr || m_invoker->post(request) != kLurOk)
                m_invoker->cancel();   // ends the loop at its next request
            m_invoker->join();
        }
        delete m_invoker;
    }
}

void TrapSession::destroy() { delete this; }

ILurNetworkAddress *TrapSession::get_local_address(ELurStatus *status)
{
    if (status == nullptr)
        return nullptr;
    if (socket() == nullptr || socket()->get_local_address() == nullptr) {
        *status = kLurNotInitialized;
        return nullptr;
    }
    // The caller gets a clone of its own, so the socket's address is never handed out.
    ILurNetworkAddress *copy = nullptr;
    *status = socket()->get_local_address()->clone(&copy);
    return *status == kLurOk ? copy : nullptr;
}

ELurStatus TrapSession::attach(ILusTrapObserver *observer)
{
    if (observer == nullptr)
        return kLurBadArgument;
    return m_invoker != nullptr ? m_invoker->attach(observer) : kLurNotInitialized;
}

ELurStatus TrapSession::detach(ILusTrapObserver *observer)
{
    if (observer == nullptr)
        return kLurBadArgument;
    return m_invoker != nullptr ? m_invoker->detach(observer) : kLurNotInitialized;
}

ELurStatus TrapSession::start(ILurNetworkAddress::EProtocol protocol, uint16_t port)
{
    ELurStatus status = open(protocol, port);
    if (status != kLurOk)
        return status;
    // From here on a failure leaves m_invoker set, and the destructor frees it.
    m_invoker = new (std::nothrow) ObserverInvoker();
    if (m_invoker == nullptr)
        return kLurNoMemory;
    if (m_invoker->create(nullptr, 0) != kLurOk)
        return kLurFailed;
    m_invoker->start();
    // Created last because run() uses m_invoker without testing it.
    return create(nullptr, 0) == kLurOk ? kLurOk : kLurNoMemory;
}

void TrapSession::run()
{
    CLurTraceScope trace(lur_snmp_log(), "TrapSession::run");
    // The flag is tested once per pass, so a cancel may wait out a receive of up to 1000 ms.
    while (!is_canceled()) {
        ILusSnmpPacket *packet = nullptr;
        // Time-outs and undecodable datagrams alike: receive again.
        if (receive_trap(kReceiveTimeoutMs, &packet) != kLurOk)
            continue;
        lur_snmp_log().get()->print(kInfo, "[TrapSession]: receive packet(0x%s).",
                                    LusPointerText(packet).c_str());
        m_invoker->post(lus_create_observer_request(kFireTrap, packet));
    }
    lur_snmp_log().get()->print(kInfo, "[TrapSession]: canceled.");
}

TrapSession *lus_create_trap_session(ILurNetworkAddress::EProtocol protocol, uint16_t port,
                                     ELurStatus *status)
{
    TrapSession *session = new (std::nothrow) TrapSession();
    if (session == nullptr) {
        lur_set_status(status, kLurNoMemory);
        return nullptr;
    }
    ELurStatus result = session->start(protocol, port);
    if (result != kLurOk) {
        // Copes with a half-made session: if open() failed, there is no thread and m_invoker is
        // null, so both teardown blocks are skipped.
        session->destroy();
        lur_set_status(status, result);
        return nullptr;
    }
    lur_set_status(status, kLurOk);
    return session;
}
