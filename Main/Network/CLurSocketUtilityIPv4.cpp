// The IPv4-only socket utility, for a Winsock without the protocol-
// independent resolver: IPv4 and IPX texts are recognised by their form and
// need no Winsock; the lookups run inside a Winsock 1.1 start.
#include "CLurSocketUtility.h"

#include <stdio.h>
#include <string.h>
#include "CLurWinsockGuard.h"
#include "NLurSocketAPI.h"

using namespace NLurSocketAPI;

namespace {

// The dotted text of an IPv4 address as the resolver hands it out; null when
// it cannot be printed.
const char *ipv4_text(const char *bytes)
{
    struct in_addr a;
    // The resolver hands out addresses as char pointers, so the four bytes are copied into an
    // in_addr rather than read through a cast. They stay in network order, which inet_ntoa
    // expects.
    memcpy(&a, bytes, sizeof(a));
    return p_inet_ntoa(a);
}

// Adds the addresses the old resolver knows for the name.
ELurStatus add_host_addresses(const char *name, ILurNetworkAddressList *list)
{
    // Winsock owns the hostent and may reuse it at the thread's next lookup, so it is read at once
    // and never freed.
    struct hostent *host = p_gethostbyname(name);
    if (host == nullptr)
        return kLurFailed;
    ILurNetworkAddress::EProtocol protocol = lur_protocol_from_family(static_cast<uint16_t>(host->h_addrtype));
    // The list ends with a null entry. A failure midway returns at once, with the earlier
    // addresses already added to the list.
    for (char **entry = host->h_addr_list; entry != nullptr && *entry != nullptr; ++entry) {
        const char *text = ipv4_text(*entry);
        if (text == nullptr)
            return kLurFailed;
        ELurStatus status = CLurSocketUtility::add_address(list, text, protocol, 0);
        if (status != kLurOk)
            return status;
    }
    return kLurOk;
}

}  // namespace

// Tries the IPv4 form first, then IPX. When neither fits, *protocol is still written, as
// kNoProtocol, beside kLurNotFound; a caller that needs just the status may pass null.
ELurStatus CLurSocketUtilityIPv4::classify_address(const char *text, EProtocol *protocol)
{
    unsigned int parts[4];
    EProtocol found = ILurNetworkAddress::kNoProtocol;
    if (scan_ipv4_text(text, parts))
        found = ILurNetworkAddress::kIPv4;
    else if (is_ipx_text(text))
        found = ILurNetworkAddress::kIPX;
    if (protocol != nullptr)
        *protocol = found;
    return found != ILurNetworkAddress::kNoProtocol ? kLurOk : kLurNotFound;
}

ELurStatus CLurSocketUtilityIPv4::normalize_address(const char *text, ILurByteString **out)
{
    if (out == nullptr)
        return kLurBadArgument;
    EProtocol protocol = ILurNetworkAddress::kNoProtocol;
    ELurStatus status = classify_address(text, &protocol);
    if (status != kLurOk)
        return status;
    // IPX text is handed on as it was given; just IPv4 text is rebuilt from its parsed parts.
    if (protocol == ILurNetworkAddress::kIPX)
        return make_text(text, out);
    unsigned int parts[4];
    if (!scan_ipv4_text(text, parts))
        return kLurNotFound;
    char canonical[16];
    snprintf(canonical, sizeof(canonical), "%u.%u.%u.%u", parts[0], parts[1], parts[2], parts[3]);
    return make_text(canonical, out);
}

ELurStatus CLurSocketUtilityIPv4::resolve_host(const char *name, ILurNetworkAddressList **out)
{
    if (out == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    // The guard must outlive make_address_list, because add_host_addresses calls gethostbyname
    // from inside it. The return value is computed before the guard's destructor runs.
    CLurWinsockGuard winsock(CLurWinsockGuard::kVersion11, &status);
    if (status != kLurOk)
        return status;
    return make_address_list(name, add_host_addresses, out);
}

ELurStatus CLurSocketUtilityIPv4::get_host_name(const char *text, ILurByteString **out)
{
    if (out == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    CLurWinsockGuard winsock(CLurWinsockGuard::kVersion11, &status);
    if (status != kLurOk)
        return status;
    // inet_addr cannot tell the limited broadcast from an error.
    u_long a = p_inet_addr(text);
    if (a == INADDR_NONE && strncmp(text, "255.255.255.255", 15) != 0)
        return kLurFailed;
    struct hostent *host = p_gethostbyaddr(reinterpret_cast<const char *>(&a), 4, AF_INET);
    if (host == nullptr || host->h_name == nullptr)
        return kLurFailed;
    // h_name lies in Winsock's own storage, so the result text is made while the guard still holds
    // Winsock open.
    return make_text(host->h_name, out);
}

ELurStatus CLurSocketUtilityIPv4::get_host_address(EProtocol protocol, ILurNetworkAddress **out)
{
    // This test comes before the one on out, so an IPX request gives kLurNotSupported even with a
    // null out.
    if (protocol == ILurNetworkAddress::kIPX)
        return kLurNotSupported;
    if (out == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    CLurWinsockGuard winsock(CLurWinsockGuard::kVersion11, &status);
    if (status != kLurOk)
        return status;
    char name[NI_MAXHOST];
    if (p_gethostname(name, sizeof(name)) != 0)
        return kLurFailed;
    struct hostent *host = p_gethostbyname(name);
    if (host == nullptr || host->h_addr_list == nullptr || host->h_addr_list[0] == nullptr)
        return kLurFailed;
    // The host's first listed address is the answer. Its protocol comes from h_addrtype, not from
    // the argument, and its port is 0.
    const char *text = ipv4_text(host->h_addr_list[0]);
    if (text == nullptr)
        return kLurFailed;
    return make_address(text, lur_protocol_from_family(static_cast<uint16_t>(host->h_addrtype)), 0, out);
}

ELurStatus CLurSocketUtilityIPv4::get_service_port(const char *name, EProtocol protocol, uint16_t *port)
{
    (void)protocol;   // the old service database knows UDP ports only by name
    if (port == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    CLurWinsockGuard winsock(CLurWinsockGuard::kVersion11, &status);
    if (status != kLurOk)
        return status;
    // s_port comes back in network order. On a little-endian machine port 53 reads as 0x3500 until
    // ntohs turns it into 0x0035.
    struct servent *service = p_getservbyname(name, "udp");
    if (service == nullptr)
        return kLurFailed;
    *port = p_ntohs(static_cast<u_short>(service->s_port));
    return kLurOk;
}
