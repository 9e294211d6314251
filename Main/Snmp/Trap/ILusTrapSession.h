// ILusTrapSession: a receiver of SNMPv1 traps; its thread is controlled
// through the Thread operations of the object behind it.
#pragma once
#include "ELurStatus.h"
#include "ILurNetworkAddress.h"

class ILusTrapObserver;

class ILusTrapSession {
public:
    // A copy of the socket's bound address (owned by the caller); nothing is
    // handed out without a status pointer.
    virtual ILurNetworkAddress *get_local_address(ELurStatus *status) = 0;   // 0
    // kLurBadArgument for null; else the invoker's answer.
    virtual ELurStatus attach(ILusTrapObserver *observer) = 0;              // 1
    virtual ELurStatus detach(ILusTrapObserver *observer) = 0;              // 2

protected:
    ~ILusTrapSession() {}
};
