// The fixed tables of a test, or the host's.
#include "net_tables.h"

#include <lurplat_net_test.h>
#include <stdio.h>

#include <mutex>

namespace lurnet {

namespace {

// Answers table queries from a fixed set of rows or from the host. set_fixed_tables turns the
// caller's dotted texts into host-order numbers and keeps them with a flag, and current_tables
// tests that flag on each call, reading the host afresh when it is clear. One lock covers flag and
// rows together, so a caller never gets a half-replaced set.
std::mutex g_lock;
bool g_fixed = false;
Tables g_tables;

// A dotted text as a host-order value; 0 for a null or unreadable text.
uint32_t parse(const char *text)
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    char rest = 0;
    if (text == nullptr || sscanf(text, "%u.%u.%u.%u%c", &a, &b, &c, &d, &rest) != 4 || a > 255 || b > 255 ||
        c > 255 || d > 255)
        return 0;
    return (a << 24) | (b << 16) | (c << 8) | d;
}

}  // namespace

bool current_tables(Tables &out)
{
    {
        std::lock_guard<std::mutex> guard(g_lock);
        if (g_fixed) {
            out = g_tables;
            return true;
        }
    }
    return read_host_tables(out);
}

void set_fixed_tables(const LurPlatNetTables *tables)
{
    // Built before the lock is taken, so parsing does not hold up readers. A null argument leaves
    // it empty, which also drops the old rows.
    Tables fixed;
    if (tables != nullptr) {
        for (int i = 0; i < tables->route_count; ++i) {
            const LurPlatRoute &r = tables->routes[i];
            fixed.routes.push_back(Route{parse(r.destination), parse(r.mask), parse(r.next_hop), r.if_index,
                                         r.type, 1});
        }
        for (int i = 0; i < tables->interface_count; ++i) {
            const LurPlatInterface &f = tables->interfaces[i];
            Interface entry{f.description != nullptr ? f.description : "", f.index, f.type, 1500, {}, 0, true};
            fixed.interfaces.push_back(entry);
        }
        for (int i = 0; i < tables->address_count; ++i) {
            const LurPlatIpAddress &a = tables->addresses[i];
            fixed.addresses.push_back(Address{parse(a.address), parse(a.mask), a.if_index});
        }
    }
    std::lock_guard<std::mutex> guard(g_lock);
    g_fixed = tables != nullptr;
    g_tables = fixed;
}

}  // namespace lurnet
