// ILurDataGramSocket: one bound datagram socket of IPv4, IPv6 or IPX.
//
// A socket exists only bound: to the family's any-address and a given or
// system-chosen port.  It sends to an ILurNetworkAddress and receives one
// datagram at a time with a time-out in milliseconds (-1: no limit), handing
// out the sender as a new address.  A time-out answers kLurTimeout and leaves
// the received length as it was.  set_broadcast(true) must precede a send to
// "255.255.255.255" or an IPX broadcast; it does nothing for IPv6.
//
// The receiver of a socket owns it and frees it with destroy.  A socket is
// used by one thread at a time.
#pragma once
#include <stdint.h>
#include "ELurStatus.h"
#include "ILurNetworkAddress.h"

class ILurDataGramSocket {
public:
    virtual void destroy() = 0;                                                              // 0
    virtual ELurStatus send(const void *data, int32_t length, const ILurNetworkAddress *destination) = 0; // 1
    // On kLurOk *sender is a new address owned by the caller.  A datagram
    // larger than the buffer answers kLurReceiveFailed with *sender set when
    // the sender is known; every other failure leaves *sender null.
    virtual ELurStatus receive(void *buffer, int32_t size, int32_t timeout_ms, int32_t *received,
                               ILurNetworkAddress **sender) = 0;                             // 2
    // The bound local address and port, lent.
    virtual const ILurNetworkAddress *get_local_address() const = 0;                         // 3
    virtual ELurStatus set_broadcast(bool on) = 0;                                           // 4
    virtual ELurStatus join_multicast_group(const char *group) = 0;                          // 5

protected:
    ~ILurDataGramSocket() {}
};

// A socket of the protocol bound to any local port, or to the given port
// (0: any).  kLurBadArgument for a null out or a protocol other than kIPv4,
// kIPX and kIPv6; the out stays null on failure.
ELurStatus lur_create_datagram_socket(ILurNetworkAddress::EProtocol protocol, ILurDataGramSocket **out);
ELurStatus lur_create_datagram_socket_on_port(ILurNetworkAddress::EProtocol protocol, uint16_t port,
                                              ILurDataGramSocket **out);
