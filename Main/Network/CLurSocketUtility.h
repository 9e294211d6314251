// CLurSocketUtility: the process-wide answerer of address and interface
// questions, in two variants chosen once at creation:
//   CLurSocketUtilityIPv6  with the protocol-independent resolver (getaddrinfo,
//                          getnameinfo): IPv4, IPv6 and IPX texts;
//   CLurSocketUtilityIPv4  for a Winsock without it: IPv4 and IPX texts only.
// Slots 0 to 5 are per variant, 6 to 10 shared.  The operations keep no state
// and take no lock; each starts and cleans up Winsock itself where it needs it.
#pragma once
#include <stdint.h>
#include "ELurStatus.h"
#include "ILurByteString.h"
#include "ILurNetworkAddress.h"

class CLurSocketUtility {
public:
    typedef ILurNetworkAddress::EProtocol EProtocol;

    virtual ELurStatus normalize_address(const char *text, ILurByteString **out) = 0;          // 0
    virtual ELurStatus classify_address(const char *text, EProtocol *protocol) = 0;           // 1
    virtual ELurStatus resolve_host(const char *name, ILurNetworkAddressList **out) = 0;       // 2
    virtual ELurStatus get_host_name(const char *text, ILurByteString **out) = 0;              // 3
    virtual ELurStatus get_host_address(EProtocol protocol, ILurNetworkAddress **out) = 0;     // 4
    virtual ELurStatus get_service_port(const char *name, EProtocol protocol, uint16_t *port) = 0; // 5
    virtual ELurStatus get_source_address(const ILurNetworkAddress *destination, ILurNetworkAddress **out); // 6
    virtual ELurStatus has_interface(EProtocol protocol, bool *out);                           // 7
    virtual ELurStatus count_interfaces(EProtocol protocol, uint32_t *count);                  // 8
    virtual ELurStatus get_mac_address(EProtocol protocol, const char *text, ILurByteString **out); // 9
    virtual ELurStatus is_local_mac_address(const char *text, bool *out);                      // 10
    virtual ~CLurSocketUtility() {}

    ELurStatus is_address(const char *text, bool *out);
    ELurStatus compare_address(const char *a, const char *b, bool *out);

    // Exactly 21 characters that fill the ten fields of
    // "%2x%2x%2x%2x:%2x%2x%2x%2x%2x%2x".
    static bool is_ipx_text(const char *text);
    // Exactly four numbers of "%u.%u.%u.%u", each below 256, and nothing after.
    static bool scan_ipv4_text(const char *text, unsigned int parts[4]);

    // What the operations hand out.  A byte string of the text; kLurNoMemory when it cannot be made.
    static ELurStatus make_text(const char *text, ILurByteString **out);
    // A new address of the endpoint, stored in out only when it is complete.
    static ELurStatus make_address(const char *host, EProtocol protocol, uint16_t port, ILurNetworkAddress **out);
    // A new address of the endpoint at the end of the list.
    static ELurStatus add_address(ILurNetworkAddressList *list, const char *host, EProtocol protocol, uint16_t port);
    // A new list that fill(name, list) completes, stored in out only when
    // fill succeeds.
    static ELurStatus make_address_list(const char *name, ELurStatus (*fill)(const char *, ILurNetworkAddressList *),
                                        ILurNetworkAddressList **out);
};

class CLurSocketUtilityIPv6 final : public CLurSocketUtility {
public:
    ELurStatus normalize_address(const char *text, ILurByteString **out) override;
    ELurStatus classify_address(const char *text, EProtocol *protocol) override;
    ELurStatus resolve_host(const char *name, ILurNetworkAddressList **out) override;
    ELurStatus get_host_name(const char *text, ILurByteString **out) override;
    ELurStatus get_host_address(EProtocol protocol, ILurNetworkAddress **out) override;
    ELurStatus get_service_port(const char *name, EProtocol protocol, uint16_t *port) override;
};

class CLurSocketUtilityIPv4 final : public CLurSocketUtility {
public:
    ELurStatus normalize_address(const char *text, ILurByteString **out) override;
    ELurStatus classify_address(const char *text, EProtocol *protocol) override;
    ELurStatus resolve_host(const char *name, ILurNetworkAddressList **out) override;
    ELurStatus get_host_name(const char *text, ILurByteString **out) override;
    ELurStatus get_host_address(EProtocol protocol, ILurNetworkAddress **out) override;
    ELurStatus get_service_port(const char *name, EProtocol protocol, uint16_t *port) override;
};

// The utility's instance, made on first use; null when it cannot be made.
CLurSocketUtility *lur_socket_utility_instance();
