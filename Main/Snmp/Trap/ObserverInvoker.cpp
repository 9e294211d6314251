/*
 * Passes requests from posting threads to a dispatch thread through a linked list and two
 * semaphores. post() takes a free slot, links the request at the tail and raises m_queued; run()
 * waits on m_queued, unlinks the head through pop_front(), which gives the slot back, and calls
 * the observers for a trap. A request owns its packet, so freeing it after dispatch releases both.
 * Queue and observer list have separate locks, so posting can go on during callbacks until the
 * slots run out.
 */
#include "ObserverInvoker.h"

#include <stdlib.h>
#include <new>
#include "ILusSnmpPacket.h"
#include "LurLog.h"
#include "LusPointerText.h"

ObserverRequest *lus_create_observer_request(ERequestKind kind, ILusSnmpPacket *packet)
{
    ObserverRequest *request = new (std::nothrow) ObserverRequest;
    if (request == nullptr) {
        if (packet != nullptr)
            packet->release();
        return nullptr;
    }
    request->kind = kind;
    request->packet = packet;
    request->next = nullptr;
    return request;
}

void lus_free_observer_request(ObserverRequest *request)
{
    if (request == nullptr)
        return;
    if (request->packet != nullptr)
        request->packet->release();
    delete request;
}

// The two counts mirror each other: with capacity 200 and three requests waiting, m_queued is at 3
// and m_free at 197.
ObserverInvoker::ObserverInvoker(LONG capacity)
    : m_head(nullptr), m_tail(nullptr), m_queued(0, capacity), m_free(capacity, capacity)
{
}

ObserverInvoker::~ObserverInvoker()
{
    // The queue is walked without its lock, which relies on no other thread using the object any
    // more.
    ObserverRequest *request = m_head;
    while (request != nullptr) {
        ObserverRequest *next = request->next;
        lus_free_observer_request(request);
        request = next;
    }
}

ELurStatus ObserverInvoker::post(ObserverRequest *request)
{
    if (request == nullptr)
        return kLurBadArgument;
    // The slot is taken before the queue lock. Waiting with the lock held would keep pop_front
    // from unlinking anything, and no slot would ever come free.
    if (m_free.wait(INFINITE) != 0) {
        lus_free_observer_request(request);
        return kLurFailed;
    }
    {
        CLurLockGuard guard(m_queue_lock);
        request->next = nullptr;
        if (m_tail != nullptr)
            m_tail->next = request;
        else
            m_head = request;
        m_tail = request;
    }
    // The request stays queued (and is freed with the queue) even if the count
    // cannot be raised, which the free slot just taken rules out.
    return m_queued.release(1) ? kLurOk : kLurFailed;
}

ObserverRequest *ObserverInvoker::pop_front()
{
    ObserverRequest *request;
    {
        CLurLockGuard guard(m_queue_lock);
        request = m_head;
        // Nothing was unlinked, so no slot is given back; m_free must rise only once for each
        // request removed.
        if (request == nullptr)
            return nullptr;
        m_head = request->next;
        if (m_head == nullptr)
            m_tail = nullptr;
        request->next = nullptr;
    }
    // Released after the lock is left, so a poster woken by it does not run straight into a held
    // lock.
    m_free.release(1);
    return request;
}

ObserverRequest *ObserverInvoker::take(DWORD timeout_ms)
{
    // take() and run() both use up one count of m_queued before they pop; pop_front itself does
    // not wait.
    if (m_queued.wait(timeout_ms) != 0)
        return nullptr;
    return pop_front();
}

ELurStatus ObserverInvoker::attach(ILusTrapObserver *observer)
{
    if (observer == nullptr)
        return kLurBadArgument;
    {
        CLurLockGuard guard(m_observer_lock);
        if (!m_observers.push_back(observer))
            return kLurNoMemory;
    }
    lur_snmp_log().get()->print(kDebug, "[ObserverInvoker]: attach observer(0x%s).",
                                LusPointerText(observer).c_str());
    return kLurOk;
}

ELurStatus ObserverInvoker::detach(ILusTrapObserver *observer)
{
    if (observer == nullptr)
        return kLurBadArgument;
    {
        CLurLockGuard guard(m_observer_lock);
        // Repeated until remove finds nothing, since an observer attached twice has two entries.
        while (m_observers.remove(observer)) {
        }
    }
    lur_snmp_log().get()->print(kDebug, "[ObserverInvoker]: detach observer(0x%s).",
                                LusPointerText(observer).c_str());
    return kLurOk;
}

void ObserverInvoker::notify(ILusSnmpPacket *packet)
{
    // The lock is held across the callbacks, so once detach() has returned on another thread, that
    // observer is not being called and will not be. A slow observer delays attach and detach for
    // as long.
    CLurLockGuard guard(m_observer_lock);
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers.at(i)->on_trap(packet);
}

void ObserverInvoker::run()
{
    CLurTraceScope trace(lur_snmp_log(), "ObserverInvoker::run");
    for (;;) {
        // A failed wait (not a time-out: there is none) leaves nothing taken;
        // the loop cannot go on without its semaphore.
        if (m_queued.wait(INFINITE) != 0) {
            lur_snmp_log().get()->print(kError, "[ObserverInvoker]: wait failed.");
            return;
        }
        ObserverRequest *request = pop_front();
        // Tested before the request is looked at: the one in hand is freed undelivered, and those
        // behind it are left to the destructor.
        if (is_canceled()) {
            lus_free_observer_request(request);
            lur_snmp_log().get()->print(kInfo, "[ObserverInvoker]: canceled.");
            return;
        }
        if (request == nullptr)
            continue;
        switch (request->kind) {
        // kDestroy queues like any other request, so traps posted before it are still delivered.
        case kDestroy:
            lur_snmp_log().get()->print(kDebug, "[ObserverInvoker]: accept kDestroy.");
            lus_free_observer_request(request);
            return;
        case kFireTrap:
            lur_snmp_log().get()->print(kDebug, "[ObserverInvoker]: accept kFireTrap.");
            notify(request->packet);
            lus_free_observer_request(request);
            break;
        default:
            // The system posts no other kind: the queue is corrupt.
            lur_snmp_log().get()->print(kDebug, "[ObserverInvoker]: unknown request.");
            abort();
        }
    }
}
