// The IPv4 routing, interface and address tables that the IP Helper and
// MIB-II stand-ins hand out, each module in its own row layout.  Values are
// host-order numbers (the first dotted part most significant).  The tables
// are the host's (the calling thread's network namespace), or the fixed ones
// a test gave the module.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>

struct LurPlatNetTables;

namespace lurnet {

struct Route {
    uint32_t destination;
    uint32_t mask;
    uint32_t next_hop;
    uint32_t if_index;
    uint32_t type;          // 3 direct, 4 indirect
    uint32_t metric;
};

struct Interface {
    std::string description;
    uint32_t index;
    uint32_t type;          // IF_TYPE_* value
    uint32_t mtu;
    unsigned char mac[8];
    uint32_t mac_length;
    bool up;
};

struct Address {
    uint32_t address;
    uint32_t mask;
    uint32_t if_index;
};

struct Tables {
    std::vector<Route> routes;
    std::vector<Interface> interfaces;   // ordered by index
    std::vector<Address> addresses;
};

// The tables to answer from; false when the host's cannot be read.
bool current_tables(Tables &out);
// Fixes the module's tables (a copy); null returns to the host's.
void set_fixed_tables(const LurPlatNetTables *tables);

// The host's tables (net_tables_linux.cpp).
bool read_host_tables(Tables &out);

// Network-order DWORD (first part in the lowest address byte) and back.
inline uint32_t to_network(uint32_t host)
{
    uint32_t out;
    unsigned char b[4] = {static_cast<unsigned char>(host >> 24), static_cast<unsigned char>(host >> 16),
                          static_cast<unsigned char>(host >> 8), static_cast<unsigned char>(host)};
    __builtin_memcpy(&out, b, 4);
    return out;
}

inline uint32_t mask_of_prefix(unsigned prefix)
{
    return prefix == 0 ? 0 : prefix >= 32 ? 0xffffffffu : ~((1u << (32 - prefix)) - 1);
}

}  // namespace lurnet
