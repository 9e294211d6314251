// ILurNetworkAddress: the value with which every layer of zeltrak5 names an
// endpoint: an address text, the protocol family it belongs to and a 16-bit
// port in host byte order.
//
// Address texts: IPv4 in dotted decimal ("192.168.0.10"); IPv6 as a numeric
// text with an optional scope suffix ("fe80::1%4"); IPX as exactly 21
// characters, 8 hexadecimal digits of the network number, a colon and 12 of
// the node number ("0000000a:00004c123456"), whose socket number is the port.
// Every stored text has "A" to "F" folded to "a" to "f".
//
// The receiver of an address owns it and frees it with destroy.
#pragma once
#include <stdint.h>
#include "ELurStatus.h"
#include "ILurByteString.h"
#include "ILurList.h"

class ILurNetworkAddress {
public:
    enum EProtocol : int32_t {
        kNoProtocol = 0,
        kIPv4 = 1,
        kIPX = 2,
        kIPv6 = 4,
    };

    virtual void destroy() = 0;                                                           // 0
    // Classifies the text (through the socket utility) and stores it; the
    // port is not touched.  kLurBadArgument when the address already has
    // another protocol.
    virtual ELurStatus set_address(const char *text) = 0;                                  // 1
    // Stores without classifying; kNoProtocol keeps the protocol, port 0 the port.
    virtual ELurStatus set_endpoint(const char *text, EProtocol protocol, uint16_t port) = 0; // 2
    // The address's own text, lent; never null.
    virtual const ILurByteString *get_address_string() const = 0;                          // 3
    // A new copy of the text (owned by the caller); protocol and port may be null.
    virtual ELurStatus get_endpoint(ILurByteString **text, EProtocol *protocol, uint16_t *port) const = 0; // 4
    virtual ELurStatus set_protocol(EProtocol protocol) = 0;                               // 5
    virtual ELurStatus set_port(uint16_t port) = 0;                                        // 6
    virtual EProtocol get_protocol() const = 0;                                            // 7
    virtual uint16_t get_port() const = 0;                                                 // 8
    // Same normalised text and protocol, and the other's port 0 or equal.
    virtual bool equals(const ILurNetworkAddress *other) const = 0;                        // 9
    virtual ELurStatus clone(ILurNetworkAddress **out) const = 0;                          // 10
    virtual bool is_valid_address() const = 0;                                             // 11
    // Replaces the text by its canonical form.
    virtual ELurStatus normalize() = 0;                                                    // 12
    // The text's characters, lent; null while the text is empty.
    virtual const char *get_address() const = 0;                                           // 13

protected:
    ~ILurNetworkAddress() {}
};

// Factories; the status out-parameter is optional.  A caller that receives a
// non-zero status destroys whatever address it was given.
ILurNetworkAddress *lur_create_network_address(ELurStatus *err = nullptr);
ILurNetworkAddress *lur_create_network_address_from_string(const char *text, uint16_t port,
                                                           ELurStatus *err = nullptr);
ILurNetworkAddress *lur_create_network_address_endpoint(const char *text, ILurNetworkAddress::EProtocol protocol,
                                                        uint16_t port, ELurStatus *err = nullptr);

// The owning list of addresses.
ILurNetworkAddressList *lur_create_network_address_list(ELurStatus *err = nullptr);

// Protocol and Winsock address family: 2 kIPv4, 6 kIPX, 23 kIPv6, anything
// else kNoProtocol, and back (0 for anything but the three protocols).
ILurNetworkAddress::EProtocol lur_protocol_from_family(uint16_t family);
uint16_t lur_family_from_protocol(int32_t protocol);
