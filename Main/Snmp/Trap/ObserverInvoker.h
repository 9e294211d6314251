// ObserverInvoker: the dispatch thread between a trap receiver and its
// observers.  Requests wait in a first-in, first-out queue bounded by two
// semaphores (queued requests, free slots), so that a poster finds at most
// kMaxQueued requests ahead of it and otherwise waits for the dispatcher.
//
// Ending: post a kDestroy request and join, or cancel; either way the thread
// must have ended before the object is deleted.  Requests still queued then
// are freed with their packets.
#pragma once
#include <windows.h>
#include <stdint.h>
#include "CLurCriticalSection.h"
#include "CLurLentPtrArray.h"
#include "CLurSemaphore.h"
#include "ELurStatus.h"
#include "ILusTrapObserver.h"
#include "Thread.h"

class ILusSnmpPacket;

enum ERequestKind : int32_t {
    kDestroy = 0,
    kFireTrap = 1,
};

struct ObserverRequest {
    ERequestKind kind;
    ILusSnmpPacket *packet;     // owned; null for kDestroy
    ObserverRequest *next;      // the queue's link
};

// A new request that owns the packet; null when no memory (the packet is then
// released).
ObserverRequest *lus_create_observer_request(ERequestKind kind, ILusSnmpPacket *packet);
// Frees the request and its packet; null is ignored.
void lus_free_observer_request(ObserverRequest *request);

class ObserverInvoker : public virtual Thread {
public:
    static const LONG kMaxQueued = 200;

    // capacity: the most requests queued at once.  Below 1 the semaphores
    // cannot be made: every post then fails and the dispatch loop ends at once.
    explicit ObserverInvoker(LONG capacity = kMaxQueued);
    ~ObserverInvoker() override;

    void run() override;

    // Waits for a free slot without limit and appends the request, which the
    // invoker owns from the call on (it is freed when it cannot be queued).
    // kLurBadArgument for null, kLurFailed when a wait or release fails.
    ELurStatus post(ObserverRequest *request);
    // Appends the observer (again if already attached); kLurBadArgument for
    // null, kLurNoMemory when the list cannot grow.
    ELurStatus attach(ILusTrapObserver *observer);
    // Removes every entry of the observer; kLurBadArgument for null.
    ELurStatus detach(ILusTrapObserver *observer);
    // The first request within timeout_ms (owned by the caller), or null.
    ObserverRequest *take(DWORD timeout_ms);
    // Every observer's on_trap, in attach order, under the observer lock.
    void notify(ILusSnmpPacket *packet);

private:
    // Unlinks the first request and frees its slot; null when empty.
    ObserverRequest *pop_front();

    CLurLentPtrArray<ILusTrapObserver> m_observers;
    CLurCriticalSection m_observer_lock;
    ObserverRequest *m_head;
    ObserverRequest *m_tail;
    CLurCriticalSection m_queue_lock;
    CLurSemaphore m_queued;
    CLurSemaphore m_free;
};
