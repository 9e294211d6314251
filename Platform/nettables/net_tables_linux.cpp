// The host's IPv4 tables: routes from the calling thread's own view of the
// kernel's main routing table (/proc/thread-self/net/route, so a thread that
// entered a network namespace sees that namespace's routes), interfaces and
// addresses from getifaddrs.
#include "net_tables.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <net/route.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "../iphlpapi/iphlp_bridge.h"

namespace lurnet {

namespace {

bool read_file(const char *path, std::string &out)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char chunk[4096];
    ssize_t n;
    while ((n = read(fd, chunk, sizeof(chunk))) > 0)
        out.append(chunk, static_cast<size_t>(n));
    close(fd);
    return n == 0;
}

bool read_routes(std::vector<Route> &out)
{
    std::string text;
    if (!read_file("/proc/thread-self/net/route", text) && !read_file("/proc/net/route", text))
        return false;
    size_t start = text.find('\n');   // after the header line
    while (start != std::string::npos && start + 1 < text.size()) {
        size_t end = text.find('\n', start + 1);
        std::string line = text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        start = end;
        char name[IFNAMSIZ + 1];
        unsigned destination, gateway, flags, refs, use, metric, mask;
        // The addresses are the kernel's network-order words printed in hex.
        if (sscanf(line.c_str(), "%16s %x %x %x %u %u %u %x", name, &destination, &gateway, &flags, &refs, &use, &metric,
                   &mask) != 8 ||
            (flags & RTF_UP) == 0)
            continue;
        unsigned index = if_nametoindex(name);
        if (index == 0)
            continue;
        out.push_back(Route{ntohl(destination), ntohl(mask), ntohl(gateway), index,
                            (flags & RTF_GATEWAY) != 0 ? 4u : 3u, metric});
    }
    return true;
}

}  // namespace

bool read_host_tables(Tables &out)
{
    out = Tables();
    std::vector<luriph::IpAdapter> adapters;
    if (!luriph::px_list_adapters(adapters) || !read_routes(out.routes))
        return false;
    for (const luriph::IpAdapter &a : adapters) {
        Interface entry{a.name, a.index, a.type, a.mtu, {}, a.mac_length, a.up};
        memcpy(entry.mac, a.mac, sizeof(entry.mac));
        out.interfaces.push_back(entry);
        for (const luriph::IpAddress &address : a.ipv4) {
            unsigned char b[4];
            memcpy(b, address.sockaddr.data() + 4, 4);   // sin_addr of the Windows layout
            uint32_t value = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
            out.addresses.push_back(Address{value, mask_of_prefix(address.prefix_length), a.index});
        }
    }
    return true;
}

}  // namespace lurnet
