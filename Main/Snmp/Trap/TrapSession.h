// TrapSession: receives SNMPv1 traps on its own datagram socket and thread
// and hands each one to its ObserverInvoker, whose thread calls the
// observers.
//
//   ELurStatus status;
//   TrapSession *session = lus_create_trap_session(ILurNetworkAddress::kIPv4, 162, &status);
//   session->attach(&observer);
//   session->start();          // traps flow
//   session->cancel();         // the loop ends within one receive time-out
//   session->join();
//   session->destroy();
//
// destroy() cancels and joins the receive thread itself when the owner has
// not, then ends the dispatch thread, then closes the socket.
#pragma once
#include <stdint.h>
#include "ILusTrapSession.h"
#include "ObserverInvoker.h"
#include "SessionChannel.h"
#include "Thread.h"

class TrapSession : public ILusTrapSession, public virtual Thread, public SessionChannel {
public:
    // How long one receive waits before the loop tests the cancel flag again.
    static const int32_t kReceiveTimeoutMs = 1000;

    TrapSession();
    ~TrapSession() override;
    void destroy() override;

    ILurNetworkAddress *get_local_address(ELurStatus *status) override;
    ELurStatus attach(ILusTrapObserver *observer) override;
    ELurStatus detach(ILusTrapObserver *observer) override;

    void run() override;
    using Thread::start;
    // Opens the socket (port 0: any), starts the dispatch thread and creates
    // the receive thread suspended.
    ELurStatus start(ILurNetworkAddress::EProtocol protocol, uint16_t port);

private:
    ObserverInvoker *m_invoker;   // owned
};

// A session listening on the port (0: any) with its receive thread created
// but not started; null and *status (optional) on failure.
TrapSession *lus_create_trap_session(ILurNetworkAddress::EProtocol protocol, uint16_t port,
                                     ELurStatus *status);
