// The seam between the two halves of the IP Helper stand-in: iphlp_api.cpp
// builds the Windows records, iphlp_posix.cpp reads the host's interfaces.
// What crosses here are plain values and socket-address bytes in the Windows
// layout (the Windows and Linux socket headers cannot share a file).
#pragma once
#include <stdint.h>
#include <string>
#include <vector>

namespace luriph {

struct IpAddress {
    std::vector<unsigned char> sockaddr;   // Windows layout (16 or 28 bytes)
    uint8_t prefix_length;
};

struct IpAdapter {
    std::string name;
    uint32_t index;
    uint32_t type;              // Windows IF_TYPE_* value
    unsigned char mac[8];
    uint32_t mac_length;
    bool up;
    uint32_t mtu;
    std::vector<IpAddress> ipv4;
    std::vector<IpAddress> ipv6;
};

// The host's interfaces, ordered by index; false when they cannot be read.
bool px_list_adapters(std::vector<IpAdapter> &out);

// The interface index over which the host would send to a destination given
// as Windows socket-address bytes; false when there is no route.
bool px_best_interface(const unsigned char *win_addr, int len, uint32_t *index);

// An address text ("192.0.2.10", "fe80::1") as Windows socket-address bytes,
// with the scope id given to IPv6 link-local addresses.
bool px_make_address(const char *text, uint32_t scope, IpAddress &out, uint8_t prefix_length);

// The family (Windows value, 2 or 23) of Windows socket-address bytes.
int win_family(const std::vector<unsigned char> &sockaddr);

}  // namespace luriph
