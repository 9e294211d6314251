// The resolution rules of the address-resolution fixture, without the
// platform's name resolution (see AddressResolver.h).
#pragma once
#include <stdint.h>

#include <string>

enum EResolverResult : int32_t {
    kResolvedIp = 0,
    kResolvedIpx = 1,
    kNotResolved = -1
};

// The entry of a port table file for name, if any: answers true and fills
// address and result.
bool resolver_table_lookup(const char *file, const std::string &name, std::string &address, int32_t &result);

// The kind of a numeric address text: kResolvedIp for IPv4 (four decimal
// parts up to 255) and IPv6 (hexadecimal groups with "::" at most once, an
// optional "%scope"), kResolvedIpx for 8 hex digits, ':' and 12 hex digits,
// kNotResolved for anything else (a host name).
int32_t resolver_numeric_kind(const std::string &text);

// Whether a text that is no numeric address may be a host name: not one with
// a ':', not one of digits and dots only, not a standard TCP/IP port name.
bool resolver_may_be_host_name(const std::string &text);

// The address inside a standard TCP/IP port name ("IP_192.0.2.11",
// "IP_192.0.2.11_2"), or an empty text.
std::string resolver_port_address(const std::string &portName);
