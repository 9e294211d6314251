// The Windows half of the IP Helper stand-in: GetBestInterfaceEx,
// GetAdaptersInfo and GetAdaptersAddresses with the Windows records and the
// size-query protocol (a buffer that is too small, or none, answers
// ERROR_BUFFER_OVERFLOW with the size needed; no adapter answers
// ERROR_NO_DATA).  The adapters are the host's interfaces, or the fixed table
// a test set with lurplat_iphlp_set_adapters.
//
// The loopback adapter is listed (type 24) by both functions, so that the
// callers' loopback filters are exercised.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <lurplat_net_test.h>

#include <mutex>
#include <new>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

#include "iphlp_bridge.h"

using namespace luriph;

namespace {

// Answers adapter queries from a private copy of the adapter list, taken by current_adapters from
// the fixed table or the host. The two list functions then make two passes over that copy: one
// adds up the bytes needed, the other carves the caller's single buffer into linked records. Both
// passes must count the same pieces with the same rounding, or the second would run past the size
// that was checked. g_lock guards g_fixed and g_table, which change together; GetBestInterfaceEx
// reads them under that lock and turns to the host's routing when no fixed table is set.
std::mutex g_lock;
bool g_fixed = false;
std::vector<IpAdapter> g_table;

bool current_adapters(std::vector<IpAdapter> &out)
{
    {
        // The inner block releases the lock before the host is queried, so a slow interface
        // listing does not hold up a thread that sets the table.
        std::lock_guard<std::mutex> guard(g_lock);
        // An empty fixed table still counts as an answer: the caller gets true with no adapters
        // and reports ERROR_NO_DATA, not the host's list.
        if (g_fixed) {
            out = g_table;
            return true;
        }
    }
    return px_list_adapters(out);
}

// Rounds up to a multiple of 8 so that the record placed next in the buffer is aligned for its
// pointers: 13 becomes 20, and clearing the low three bits gives 16.
size_t align8(size_t n) { return (n + 7) & ~static_cast<size_t>(7); }

void format_ipv4(const std::vector<unsigned char> &sa, char *out)
{
    const SOCKADDR_IN *sin = reinterpret_cast<const SOCKADDR_IN *>(sa.data());
    const u_char *b = &sin->sin_addr.S_un.S_un_b.s_b1;
    snprintf(out, 16, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
}

void format_mask(uint8_t prefix, char *out)
{
    // Prefix 0 is handled apart because shifting a 32-bit value by 32 is undefined. For 20, 1 <<
    // 12 is 0x1000, less one is 0xfff, and the complement 0xfffff000 prints as 255.255.240.0.
    uint32_t m = prefix == 0 ? 0 : (prefix >= 32 ? 0xffffffffu : ~((1u << (32 - prefix)) - 1));
    snprintf(out, 16, "%u.%u.%u.%u", m >> 24, (m >> 16) & 0xff, (m >> 8) & 0xff, m & 0xff);
}

void set_addr_string(IP_ADDR_STRING *s, const char *addr, const char *mask)
{
    // This also clears Next, so a node has to be filled before anything is linked behind it.
    memset(s, 0, sizeof(*s));
    snprintf(s->IpAddress.String, sizeof(s->IpAddress.String), "%s", addr);
    snprintf(s->IpMask.String, sizeof(s->IpMask.String), "%s", mask);
}

// A 16-bit text (WCHAR) copy of an ASCII name.
size_t wide_size(const std::string &s) { return (s.size() + 1) * sizeof(uint16_t); }
// Writes the text at p and moves p past it by the rounded size, the same amount the size pass
// adds. The units are uint16_t because wchar_t has 32 bits on Linux.
uint16_t *put_wide(unsigned char *&p, const std::string &s)
{
    uint16_t *w = reinterpret_cast<uint16_t *>(p);
    for (size_t i = 0; i < s.size(); ++i)
        w[i] = static_cast<unsigned char>(s[i]);
    w[s.size()] = 0;
    p += align8(wide_size(s));
    return w;
}

// The network part of an address, for the prefix list.
std::vector<unsigned char> masked(const std::vector<unsigned char> &sa, uint8_t prefix)
{
    std::vector<unsigned char> out = sa;
    // The address bytes follow family and port in IPv4 (offset 4), and family, port and flow info
    // in IPv6 (offset 8).
    size_t offset = win_family(sa) == AF_INET ? 4 : 8;
    size_t bytes = win_family(sa) == AF_INET ? 4 : 16;
    for (size_t i = 0; i < bytes; ++i) {
        // Prefix bits left for this byte. With prefix 20, bytes 0 and 1 see 20 and 12 and are kept
        // whole, byte 2 sees 4 and keeps 0xf0, and byte 3 sees -4 and is cleared.
        int bits = static_cast<int>(prefix) - static_cast<int>(i * 8);
        unsigned char keep = bits >= 8 ? 0xff : bits <= 0 ? 0 : static_cast<unsigned char>(0xff << (8 - bits));
        out[offset + i] &= keep;
    }
    if (win_family(sa) == AF_INET6)
        memset(out.data() + 24, 0, 4);   // a prefix has no scope
    return out;
}

}  // namespace

// Replaces the adapters that the queries see. A negative count goes back to the host's interfaces;
// a count of zero, or a null table with a positive count, installs an empty fixed table.
extern "C" __attribute__((visibility("default"))) void lurplat_iphlp_set_adapters(const LurPlatAdapter *table,
                                                                                    int count)
{
    std::vector<IpAdapter> list;
    for (int i = 0; i < count && table != nullptr; ++i) {
        const LurPlatAdapter &t = table[i];
        IpAdapter a;
        a.name = t.name != nullptr ? t.name : "";
        a.index = t.index;
        a.type = t.type;
        memset(a.mac, 0, sizeof(a.mac));
        // Longer lengths are cut to 6, which bounds the copy below.
        a.mac_length = t.mac_length <= 6 ? t.mac_length : 6;
        memcpy(a.mac, t.mac, a.mac_length);
        a.up = true;
        a.mtu = 1500;
        IpAddress addr;
        if (t.ipv4 != nullptr) {
            // Stays at 24 when no mask is given or the mask text is not an IPv4 address.
            uint8_t prefix = 24;
            if (t.ipv4_mask != nullptr) {
                IpAddress m;
                if (px_make_address(t.ipv4_mask, 0, m, 0) && win_family(m.sockaddr) == AF_INET) {
                    prefix = 0;
                    for (int k = 4; k < 8; ++k)
                        prefix = static_cast<uint8_t>(prefix + __builtin_popcount(m.sockaddr[k]));
                }
            }
            if (px_make_address(t.ipv4, 0, addr, prefix))
                a.ipv4.push_back(addr);
        }
        // Up to four texts are read and the first null ends the list. A text that does not parse
        // is skipped without dropping the adapter.
        for (int k = 0; k < 4 && t.ipv6[k] != nullptr; ++k)
            if (px_make_address(t.ipv6[k], t.ipv6_scope, addr, 64))
                a.ipv6.push_back(addr);
        list.push_back(a);
    }
    // The new list is complete before the lock is taken, so a reader sees either the old table or
    // the new one, not a mixture.
    std::lock_guard<std::mutex> guard(g_lock);
    g_fixed = count >= 0;
    g_table = list;
}

extern "C" __attribute__((visibility("default"))) ULONG WINAPI GetAdaptersInfo(PIP_ADAPTER_INFO info, ULONG *size)
{
    if (size == nullptr)
        return ERROR_INVALID_PARAMETER;
    std::vector<IpAdapter> list;
    if (!current_adapters(list))
        return ERROR_NOT_SUPPORTED;
    if (list.empty())
        return ERROR_NO_DATA;
    size_t need = 0;
    // Each record has room for one IPv4 address, so only the further ones take extra space. Two
    // adapters with one and three addresses need two records and two more address strings.
    for (const IpAdapter &a : list)
        need += sizeof(IP_ADAPTER_INFO) +
                (a.ipv4.size() > 1 ? (a.ipv4.size() - 1) * sizeof(IP_ADDR_STRING) : 0);
    // A null buffer and a short one get the same answer, and *size is changed on this path alone.
    if (info == nullptr || *size < need) {
        *size = static_cast<ULONG>(need);
        return ERROR_BUFFER_OVERFLOW;
    }
    memset(info, 0, need);
    IP_ADAPTER_INFO *entries = info;
    // The overflow strings start right after the last adapter record, and this cursor runs on
    // across all adapters.
    IP_ADDR_STRING *extra = reinterpret_cast<IP_ADDR_STRING *>(entries + list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const IpAdapter &a = list[i];
        IP_ADAPTER_INFO *e = &entries[i];
        e->Next = i + 1 < list.size() ? &entries[i + 1] : nullptr;
        e->ComboIndex = a.index;
        snprintf(e->AdapterName, sizeof(e->AdapterName), "%s", a.name.c_str());
        snprintf(e->Description, sizeof(e->Description), "%s", a.name.c_str());
        e->AddressLength = a.mac_length;
        memcpy(e->Address, a.mac, a.mac_length);
        e->Index = a.index;
        e->Type = a.type;
        // An adapter without an IPv4 address shows "0.0.0.0", as on Windows.
        char addr[16], mask[16];
        if (a.ipv4.empty()) {
            set_addr_string(&e->IpAddressList, "0.0.0.0", "0.0.0.0");
        } else {
            IP_ADDR_STRING *prev = nullptr;
            for (size_t k = 0; k < a.ipv4.size(); ++k) {
                // The first address uses the node inside the record; later ones take the next
                // spare node.
                IP_ADDR_STRING *s = k == 0 ? &e->IpAddressList : extra++;
                format_ipv4(a.ipv4[k].sockaddr, addr);
                format_mask(a.ipv4[k].prefix_length, mask);
                set_addr_string(s, addr, mask);
                // Linking comes after set_addr_string has cleared the new node, and the last node
                // keeps the null Next that ends the chain.
                if (prev != nullptr)
                    prev->Next = s;
                prev = s;
            }
        }
        set_addr_string(&e->GatewayList, "0.0.0.0", "0.0.0.0");
        set_addr_string(&e->DhcpServer, "", "");
        set_addr_string(&e->PrimaryWinsServer, "", "");
        set_addr_string(&e->SecondaryWinsServer, "", "");
    }
    return ERROR_SUCCESS;
}

extern "C" __attribute__((visibility("default"))) ULONG WINAPI GetAdaptersAddresses(ULONG family, ULONG flags,
                                                                                      void *reserved,
                                                                                      PIP_ADAPTER_ADDRESSES out,
                                                                                      ULONG *size)
{
    // An unknown family or a non-null reserved pointer is refused before anything is read or
    // written.
    if (size == nullptr || reserved != nullptr ||
        (family != AF_UNSPEC && family != AF_INET && family != AF_INET6))
        return ERROR_INVALID_PARAMETER;
    std::vector<IpAdapter> list;
    if (!current_adapters(list))
        return ERROR_NOT_SUPPORTED;
    if (list.empty())
        return ERROR_NO_DATA;

    // The addresses each adapter reports for the family asked for.
    std::vector<std::vector<IpAddress>> addrs(list.size());
    // With AF_UNSPEC the IPv4 addresses come before the IPv6 ones. An adapter without an address
    // of the requested family is still listed, with empty address chains.
    for (size_t i = 0; i < list.size(); ++i) {
        if (family != AF_INET6)
            addrs[i].insert(addrs[i].end(), list[i].ipv4.begin(), list[i].ipv4.end());
        if (family != AF_INET)
            addrs[i].insert(addrs[i].end(), list[i].ipv6.begin(), list[i].ipv6.end());
    }
    // The two flags work in opposite senses: unicast records are present unless skipped, prefix
    // records absent unless asked for.
    bool unicast = (flags & GAA_FLAG_SKIP_UNICAST) == 0;
    bool prefixes = (flags & GAA_FLAG_INCLUDE_PREFIX) != 0;

    size_t need = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        // Per adapter: the record, the narrow name, an empty DNS suffix, and two wide copies of
        // the name for description and friendly name. Any new piece written below must be added
        // here too.
        need += align8(sizeof(IP_ADAPTER_ADDRESSES)) + align8(list[i].name.size() + 1) +
                align8(wide_size(std::string())) + 2 * align8(wide_size(list[i].name));
        for (const IpAddress &a : addrs[i]) {
            if (unicast)
                need += align8(sizeof(IP_ADAPTER_UNICAST_ADDRESS)) + align8(a.sockaddr.size());
            if (prefixes)
                need += align8(sizeof(IP_ADAPTER_PREFIX)) + align8(a.sockaddr.size());
        }
    }
    if (out == nullptr || *size < need) {
        *size = static_cast<ULONG>(need);
        return ERROR_BUFFER_OVERFLOW;
    }
    // Zeroing gives every chain its null end and leaves fields that are not set below at zero or
    // null.
    memset(out, 0, need);
    unsigned char *p = reinterpret_cast<unsigned char *>(out);
    IP_ADAPTER_ADDRESSES *prev = nullptr;
    for (size_t i = 0; i < list.size(); ++i) {
        const IpAdapter &a = list[i];
        IP_ADAPTER_ADDRESSES *e = reinterpret_cast<IP_ADAPTER_ADDRESSES *>(p);
        p += align8(sizeof(IP_ADAPTER_ADDRESSES));
        if (prev != nullptr)
            prev->Next = e;
        prev = e;
        e->Length = sizeof(IP_ADAPTER_ADDRESSES);
        // Zero marks a family the adapter does not have. The test uses the adapter's full lists,
        // so the family asked for does not change it.
        e->IfIndex = a.ipv4.empty() ? 0 : a.index;
        e->Ipv6IfIndex = a.ipv6.empty() ? 0 : a.index;
        // The name lies directly behind its record, and p must be moved past it before the wide
        // strings are placed.
        e->AdapterName = reinterpret_cast<char *>(p);
        memcpy(p, a.name.c_str(), a.name.size() + 1);
        p += align8(a.name.size() + 1);
        e->DnsSuffix = put_wide(p, std::string());
        e->Description = put_wide(p, a.name);
        e->FriendlyName = put_wide(p, a.name);
        memcpy(e->PhysicalAddress, a.mac, a.mac_length);
        e->PhysicalAddressLength = a.mac_length;
        e->Mtu = a.mtu;
        e->IfType = a.type;
        e->OperStatus = a.up ? IfOperStatusUp : IfOperStatusDown;
        e->ZoneIndices[1] = a.index;   // interface
        e->ZoneIndices[2] = a.index;   // link
        // The index goes above the low 24 bits, where a Windows LUID keeps its interface index.
        // Widening first matters: an index of 256 shifted by 24 no longer fits in 32 bits.
        e->Luid = static_cast<uint64_t>(a.index) << 24;
        IP_ADAPTER_UNICAST_ADDRESS *uprev = nullptr;
        IP_ADAPTER_PREFIX *pprev = nullptr;
        for (const IpAddress &addr : addrs[i]) {
            if (unicast) {
                IP_ADAPTER_UNICAST_ADDRESS *u = reinterpret_cast<IP_ADAPTER_UNICAST_ADDRESS *>(p);
                p += align8(sizeof(IP_ADAPTER_UNICAST_ADDRESS));
                // The socket address follows its own record in the buffer, so the caller frees
                // everything with the one block.
                memcpy(p, addr.sockaddr.data(), addr.sockaddr.size());
                u->Length = sizeof(IP_ADAPTER_UNICAST_ADDRESS);
                u->Address.lpSockaddr = reinterpret_cast<LPSOCKADDR>(p);
                u->Address.iSockaddrLength = static_cast<int>(addr.sockaddr.size());
                p += align8(addr.sockaddr.size());
                u->PrefixOrigin = IpPrefixOriginManual;
                u->SuffixOrigin = IpSuffixOriginManual;
                u->DadState = IpDadStatePreferred;
                // All ones means an unlimited lifetime.
                u->ValidLifetime = 0xffffffff;
                u->PreferredLifetime = 0xffffffff;
                u->LeaseLifetime = 0xffffffff;
                u->OnLinkPrefixLength = addr.prefix_length;
                if (uprev != nullptr)
                    uprev->Next = u;
                else
                    e->FirstUnicastAddress = u;
                uprev = u;
            }
            if (prefixes) {
                IP_ADAPTER_PREFIX *x = reinterpret_cast<IP_ADAPTER_PREFIX *>(p);
                p += align8(sizeof(IP_ADAPTER_PREFIX));
                std::vector<unsigned char> net = masked(addr.sockaddr, addr.prefix_length);
                memcpy(p, net.data(), net.size());
                x->Length = sizeof(IP_ADAPTER_PREFIX);
                x->Address.lpSockaddr = reinterpret_cast<LPSOCKADDR>(p);
                x->Address.iSockaddrLength = static_cast<int>(net.size());
                x->PrefixLength = addr.prefix_length;
                p += align8(net.size());
                if (pprev != nullptr)
                    pprev->Next = x;
                else
                    e->FirstPrefix = x;
                pprev = x;
            }
        }
    }
    return ERROR_SUCCESS;
}

extern "C" __attribute__((visibility("default"))) DWORD WINAPI GetBestInterfaceEx(struct sockaddr *dest,
                                                                                   DWORD *index)
{
    if (dest == nullptr || index == nullptr)
        return ERROR_INVALID_PARAMETER;
    // The structure size is taken from the family, as the call has no length argument; dest must
    // really point to that many bytes.
    int len = dest->sa_family == AF_INET ? static_cast<int>(sizeof(SOCKADDR_IN))
                                         : dest->sa_family == AF_INET6 ? static_cast<int>(sizeof(SOCKADDR_IN6)) : 0;
    if (len == 0)
        return ERROR_INVALID_PARAMETER;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        if (g_fixed) {
            // The fixed table has no routes: the first adapter other than the
            // loopback with an address of the family answers.
            for (const IpAdapter &a : g_table) {
                // Table order decides, and the destination is not compared with any network.
                if (a.type != IF_TYPE_SOFTWARE_LOOPBACK && !(dest->sa_family == AF_INET ? a.ipv4 : a.ipv6).empty()) {
                    *index = a.index;
                    return ERROR_SUCCESS;
                }
            }
            return ERROR_NOT_FOUND;
        }
    }
    // A local result keeps *index unchanged when no route is found.
    uint32_t found = 0;
    if (!px_best_interface(reinterpret_cast<const unsigned char *>(dest), len, &found))
        return ERROR_NOT_FOUND;
    *index = found;
    return ERROR_SUCCESS;
}

extern "C" __attribute__((visibility("default"))) BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
