// The POSIX half of the IP Helper stand-in: the host's interfaces from
// getifaddrs, and the route towards a destination from a connected (never
// used) datagram socket.
#include "iphlp_bridge.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netpacket/packet.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace luriph {

namespace {

// Converts between the host's socket addresses and the Windows byte layout. Apart from the 16-bit
// family in front, the two agree byte for byte, so windows_bytes copies the structure and rewrites
// the family, and px_best_interface does the reverse. px_list_adapters merges the separate
// getifaddrs entries of an interface into one IpAdapter through adapter_named. px_best_interface
// lets the kernel choose a source address and then looks for the interface that owns it. No state
// is kept between calls.
const int kWinAfInet = 2;
// Linux uses 10 for AF_INET6, so the family must be translated in both directions; AF_INET is 2 on
// both sides.
const int kWinAfInet6 = 23;

// Windows IF_TYPE_* values.
uint32_t windows_type(unsigned short hatype)
{
    switch (hatype) {
    case ARPHRD_ETHER: return 6;        // ethernet
    case ARPHRD_LOOPBACK: return 24;    // software loopback
    case ARPHRD_PPP: return 23;
    case ARPHRD_TUNNEL:
    case ARPHRD_TUNNEL6:
    case ARPHRD_SIT:
    case ARPHRD_IPGRE:
    case ARPHRD_NONE: return 131;       // tunnel
    default: return 1;                  // other
    }
}

uint8_t prefix_of(const sockaddr *mask)
{
    if (mask == nullptr)
        return 0;
    const unsigned char *b;
    size_t n;
    if (mask->sa_family == AF_INET) {
        b = reinterpret_cast<const unsigned char *>(&reinterpret_cast<const sockaddr_in *>(mask)->sin_addr);
        n = 4;
    } else if (mask->sa_family == AF_INET6) {
        b = reinterpret_cast<const unsigned char *>(&reinterpret_cast<const sockaddr_in6 *>(mask)->sin6_addr);
        n = 16;
    } else {
        return 0;
    }
    uint8_t bits = 0;
    for (size_t i = 0; i < n; ++i)
        bits = static_cast<uint8_t>(bits + __builtin_popcount(b[i]));
    return bits;
}

// Any family other than AF_INET is copied as IPv6, so callers must rule out the rest first.
std::vector<unsigned char> windows_bytes(const sockaddr *sa)
{
    size_t n = sa->sa_family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
    std::vector<unsigned char> out(reinterpret_cast<const unsigned char *>(sa),
                                   reinterpret_cast<const unsigned char *>(sa) + n);
    uint16_t family = sa->sa_family == AF_INET ? kWinAfInet : kWinAfInet6;
    memcpy(out.data(), &family, sizeof(family));
    return out;
}

// Finds the adapter or appends a blank one. The reference may dangle after a later call that
// appends, so it must not be kept across calls.
IpAdapter &adapter_named(std::vector<IpAdapter> &list, const char *name)
{
    for (IpAdapter &a : list)
        if (a.name == name)
            return a;
    IpAdapter a;
    a.name = name;
    a.index = if_nametoindex(name);
    // Type "other" and an empty hardware address stand until a packet-level entry supplies the
    // real ones.
    a.type = 1;
    memset(a.mac, 0, sizeof(a.mac));
    a.mac_length = 0;
    a.up = false;
    a.mtu = 0;
    list.push_back(a);
    return list.back();
}

}  // namespace

int win_family(const std::vector<unsigned char> &sockaddr)
{
    // Fewer than two bytes cannot hold a family, and 0 matches neither address family.
    if (sockaddr.size() < 2)
        return 0;
    uint16_t family;
    memcpy(&family, sockaddr.data(), sizeof(family));
    return family;
}

bool px_list_adapters(std::vector<IpAdapter> &out)
{
    out.clear();
    ifaddrs *all = nullptr;
    if (getifaddrs(&all) != 0)
        return false;
    for (ifaddrs *ifa = all; ifa != nullptr; ifa = ifa->ifa_next) {
        if (ifa->ifa_name == nullptr)
            continue;
        // getifaddrs reports an interface once per address, so entries are gathered by name. This
        // comes before the address check, so an interface without any address is listed too.
        IpAdapter &a = adapter_named(out, ifa->ifa_name);
        // An entry counts as up when it is both enabled and running, and one such entry is enough
        // for the adapter.
        a.up = a.up || ((ifa->ifa_flags & IFF_UP) && (ifa->ifa_flags & IFF_RUNNING));
        if (ifa->ifa_addr == nullptr)
            continue;
        int family = ifa->ifa_addr->sa_family;
        if (family == AF_PACKET) {
            const sockaddr_ll *ll = reinterpret_cast<const sockaddr_ll *>(ifa->ifa_addr);
            a.type = windows_type(ll->sll_hatype);
            // Bounded by the 8 bytes of IpAdapter::mac.
            a.mac_length = ll->sll_halen <= 8 ? ll->sll_halen : 8;
            memcpy(a.mac, ll->sll_addr, a.mac_length);
            // The loopback adapter has no hardware address on Windows either.
            if (a.type == 24)
                a.mac_length = 0;
        } else if (family == AF_INET || family == AF_INET6) {
            IpAddress addr;
            addr.sockaddr = windows_bytes(ifa->ifa_addr);
            addr.prefix_length = prefix_of(ifa->ifa_netmask);
            (family == AF_INET ? a.ipv4 : a.ipv6).push_back(addr);
        }
    }
    freeifaddrs(all);
    // References into the list are no longer used here, so the elements can be moved.
    std::sort(out.begin(), out.end(), [](const IpAdapter &x, const IpAdapter &y) { return x.index < y.index; });
    return true;
}

bool px_best_interface(const unsigned char *win_addr, int len, uint32_t *index)
{
    if (win_addr == nullptr || len < 2)
        return false;
    uint16_t family;
    memcpy(&family, win_addr, sizeof(family));
    sockaddr_storage ss;
    memset(&ss, 0, sizeof(ss));
    socklen_t sl;
    // The length is checked per family before copying, so a short input is refused, not read past
    // its end.
    if (family == kWinAfInet && len >= static_cast<int>(sizeof(sockaddr_in))) {
        memcpy(&ss, win_addr, sizeof(sockaddr_in));
        ss.ss_family = AF_INET;
        sl = sizeof(sockaddr_in);
        sockaddr_in *sin = reinterpret_cast<sockaddr_in *>(&ss);
        if (sin->sin_port == 0)
            sin->sin_port = htons(9);
    } else if (family == kWinAfInet6 && len >= 24) {
        // 24 bytes reach to the end of the address. If the scope id is not included, the cleared
        // storage leaves it at 0.
        memcpy(&ss, win_addr, static_cast<size_t>(len) < sizeof(sockaddr_in6) ? static_cast<size_t>(len)
                                                                                : sizeof(sockaddr_in6));
        ss.ss_family = AF_INET6;
        sl = sizeof(sockaddr_in6);
        sockaddr_in6 *sin6 = reinterpret_cast<sockaddr_in6 *>(&ss);
        // A scope id already names the interface, so it is returned without a route lookup or a
        // check that the interface exists.
        if (sin6->sin6_scope_id != 0) {
            *index = sin6->sin6_scope_id;
            return true;
        }
        if (sin6->sin6_port == 0)
            sin6->sin6_port = htons(9);
    } else {
        return false;
    }
    // Connecting a datagram socket only chooses the route; nothing is sent.
    int fd = socket(ss.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_storage local;
    socklen_t ll = sizeof(local);
    // Connecting makes the kernel pick the source address, and getsockname reads it back; without
    // a route, connect fails.
    bool ok = connect(fd, reinterpret_cast<sockaddr *>(&ss), sl) == 0 &&
              getsockname(fd, reinterpret_cast<sockaddr *>(&local), &ll) == 0;
    // Closed before the result is tested, so both outcomes release the descriptor.
    close(fd);
    if (!ok)
        return false;
    ifaddrs *all = nullptr;
    if (getifaddrs(&all) != 0)
        return false;
    bool found = false;
    for (ifaddrs *ifa = all; ifa != nullptr && !found; ifa = ifa->ifa_next) {
        if (ifa->ifa_addr == nullptr || ifa->ifa_addr->sa_family != local.ss_family)
            continue;
        // Addresses alone are compared, since the local port belongs to the socket. If two
        // interfaces share the address, the first one listed wins.
        if (local.ss_family == AF_INET) {
            found = reinterpret_cast<sockaddr_in *>(ifa->ifa_addr)->sin_addr.s_addr ==
                    reinterpret_cast<sockaddr_in *>(&local)->sin_addr.s_addr;
        } else {
            found = memcmp(&reinterpret_cast<sockaddr_in6 *>(ifa->ifa_addr)->sin6_addr,
                           &reinterpret_cast<sockaddr_in6 *>(&local)->sin6_addr, 16) == 0;
        }
        if (found)
            *index = if_nametoindex(ifa->ifa_name);
    }
    freeifaddrs(all);
    return found;
}

// Tries the text as IPv4 and then as IPv6. When neither parses, out is left as it was.
bool px_make_address(const char *text, uint32_t scope, IpAddress &out, uint8_t prefix_length)
{
    if (text == nullptr)
        return false;
    sockaddr_in sin;
    memset(&sin, 0, sizeof(sin));
    if (inet_pton(AF_INET, text, &sin.sin_addr) == 1) {
        sin.sin_family = AF_INET;
        out.sockaddr = windows_bytes(reinterpret_cast<sockaddr *>(&sin));
        out.prefix_length = prefix_length;
        return true;
    }
    sockaddr_in6 sin6;
    memset(&sin6, 0, sizeof(sin6));
    if (inet_pton(AF_INET6, text, &sin6.sin6_addr) == 1) {
        sin6.sin6_family = AF_INET6;
        // With scope 2, fe80::1 carries 2 while 2001:db8::1 keeps 0, because a global address
        // needs no interface to be unique.
        if (IN6_IS_ADDR_LINKLOCAL(&sin6.sin6_addr))
            sin6.sin6_scope_id = scope;
        out.sockaddr = windows_bytes(reinterpret_cast<sockaddr *>(&sin6));
        out.prefix_length = prefix_length;
        return true;
    }
    return false;
}

}  // namespace luriph
