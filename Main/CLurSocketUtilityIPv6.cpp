// The IPv6-capable socket utility: texts are read and printed by the
// system's protocol-independent resolver.  Each operation runs inside its own
// Winsock 2.2 start.
#include "CLurSocketUtility.h"

#include <stdlib.h>
#include <string.h>
#include "CLurAutoRelease.h"
#include "CLurByteString.h"
#include "CLurWinsockGuard.h"
#include "NLurSocketAPI.h"

using namespace NLurSocketAPI;

namespace {

// The classification hints: numeric host texts only.
struct addrinfo numeric_hints()
{
    // AI_NUMERICHOST makes the resolver only parse the text, without asking a name service, so a
    // host name such as "localhost" is rejected. AF_UNSPEC admits IPv4 and IPv6 alike. Naming one
    // socket type keeps the resolver from listing the same address once per type.
    struct addrinfo hints;
    // The resolver requires the hint fields it does not read to be zero or null, so the structure
    // is cleared before it is filled.
    memset(&hints, 0, sizeof(hints));
    hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    return hints;
}

// Frees a resolver result list when the block ends.
class CResolverResult {
public:
    // The list stays null until a lookup succeeds, so a return before or after a failed lookup
    // frees nothing. Callers declare this object after the Winsock guard, so it is destroyed
    // first, while Winsock is still started.
    CResolverResult() : m_list(nullptr) {}
    ~CResolverResult()
    {
        if (m_list != nullptr)
            p_freeaddrinfo(m_list);
    }
    // The resolver overwrites the pointer without freeing an older list, so one object serves one
    // lookup.
    struct addrinfo **out() { return &m_list; }
    struct addrinfo *get() const { return m_list; }

private:
    struct addrinfo *m_list;
};

ELurStatus make_text(const char *text, ILurByteString **out)
{
    // The creator's own status is dropped: a null result is reported as kLurNoMemory whatever the
    // cause, and *out is then null.
    ELurStatus status = kLurOk;
    *out = lur_create_byte_string(text, strlen(text), &status);
    return *out != nullptr ? kLurOk : kLurNoMemory;
}

}  // namespace

// IPX texts are recognised by is_ipx_text before the resolver is asked; for other texts the family
// of the first resolver result decides, so "::1" is classified through AF_INET6.
ELurStatus CLurSocketUtilityIPv6::classify_address(const char *text, EProtocol *protocol)
{
    ELurStatus status = kLurOk;
    CLurWinsockGuard winsock(CLurWinsockGuard::kVersion22, &status);
    if (status != kLurOk)
        return status;
    EProtocol found = ILurNetworkAddress::kNoProtocol;
    if (is_ipx_text(text)) {
        found = ILurNetworkAddress::kIPX;
    } else {
        struct addrinfo hints = numeric_hints();
        CResolverResult result;
        if (p_getaddrinfo(text, nullptr, &hints, result.out()) != 0 || result.get() == nullptr) {
            status = kLurFailed;
        } else {
            found = lur_protocol_from_family(static_cast<uint16_t>(result.get()->ai_family));
        }
    }
    // Written on failure too: an unreadable text gives kNoProtocol together with kLurFailed. Only
    // a failed Winsock start leaves *protocol untouched. A null protocol is allowed when just the
    // validity matters.
    if (protocol != nullptr)
        *protocol = found;
    return status;
}

// Parses the text to a socket address and prints that address back, so different spellings become
// one: "0:0:0:0:0:0:0:1" comes out as "::1".
ELurStatus CLurSocketUtilityIPv6::normalize_address(const char *text, ILurByteString **out)
{
    if (out == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    CLurWinsockGuard winsock(CLurWinsockGuard::kVersion22, &status);
    if (status != kLurOk)
        return status;
    EProtocol protocol = ILurNetworkAddress::kNoProtocol;
    // Winsock counts its starts, so the nested start and stop inside classify_address leave the
    // one made here in force.
    status = classify_address(text, &protocol);
    if (status != kLurOk)
        return status;
    // An IPX text is copied unchanged, because the resolver calls below are only for texts that it
    // has already accepted.
    if (protocol == ILurNetworkAddress::kIPX)
        return make_text(text, out);
    struct addrinfo hints = numeric_hints();
    CResolverResult result;
    if (p_getaddrinfo(text, nullptr, &hints, result.out()) != 0 || result.get() == nullptr)
        return kLurFailed;
    char host[NI_MAXHOST];
    if (p_getnameinfo(result.get()->ai_addr, static_cast<int>(result.get()->ai_addrlen), host, sizeof(host), nullptr,
                      0, NI_NUMERICHOST) != 0)
        return kLurFailed;
    return make_text(host, out);
}

// Unlike the numeric operations, this one lets the resolver look names up, and turns each result
// into an address entry in the resolver's order. *out is written only on full success.
ELurStatus CLurSocketUtilityIPv6::resolve_host(const char *name, ILurNetworkAddressList **out)
{
    if (out == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    CLurWinsockGuard winsock(CLurWinsockGuard::kVersion22, &status);
    if (status != kLurOk)
        return status;
    ILurNetworkAddressList *list = lur_create_network_address_list(&status);
    if (list == nullptr)
        return status;
    // Releases the unfinished list on every early return below, until detach hands it to the
    // caller.
    CLurAutoRelease<ILurNetworkAddressList> hold(list);
    struct addrinfo hints;
    memset(&hints, 0, sizeof(hints));
    hints.ai_flags = AI_PASSIVE;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    CResolverResult result;
    if (p_getaddrinfo(name, nullptr, &hints, result.out()) != 0)
        return kLurFailed;
    for (struct addrinfo *ai = result.get(); ai != nullptr; ai = ai->ai_next) {
        char host[NI_MAXHOST];
        char serv[NI_MAXSERV];
        // An entry that cannot be printed is skipped, not treated as an error, so the answer may
        // be kLurOk with fewer addresses than the resolver found, even none.
        if (p_getnameinfo(ai->ai_addr, static_cast<int>(ai->ai_addrlen), host, sizeof(host), serv, sizeof(serv),
                          NI_NUMERICHOST | NI_NUMERICSERV) != 0)
            continue;
        ILurNetworkAddress *address = lur_create_network_address(&status);
        if (address == nullptr)
            return status;
        // No service was asked for, so the resolver leaves the port at zero: serv is "0" and the
        // endpoint gets port 0.
        status = address->set_endpoint(host, lur_protocol_from_family(static_cast<uint16_t>(ai->ai_family)),
                                       static_cast<uint16_t>(atoi(serv)));
        if (status == kLurOk)
            status = list->add_back(address);
        // An address that did not get into the list is still owned here and must be destroyed;
        // after a successful add_back it is left to the list.
        if (status != kLurOk) {
            address->destroy();
            return status;
        }
    }
    *out = hold.detach();
    return kLurOk;
}

// Reverse lookup: the text must be a numeric address, since the hints refuse names.
ELurStatus CLurSocketUtilityIPv6::get_host_name(const char *text, ILurByteString **out)
{
    if (out == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    CLurWinsockGuard winsock(CLurWinsockGuard::kVersion22, &status);
    if (status != kLurOk)
        return status;
    struct addrinfo hints = numeric_hints();
    CResolverResult result;
    if (p_getaddrinfo(text, nullptr, &hints, result.out()) != 0 || result.get() == nullptr)
        return kLurFailed;
    char host[NI_MAXHOST];
    // NI_NAMEREQD turns an address without a name into an error; without it the numeric text would
    // come back as if it were the name.
    if (p_getnameinfo(result.get()->ai_addr, static_cast<int>(result.get()->ai_addrlen), host, sizeof(host), nullptr,
                      0, NI_NAMEREQD) != 0)
        return kLurFailed;
    return make_text(host, out);
}

ELurStatus CLurSocketUtilityIPv6::get_host_address(EProtocol protocol, ILurNetworkAddress **out)
{
    // Tested before the out pointer, so IPX gives kLurNotSupported even when out is null.
    if (protocol == ILurNetworkAddress::kIPX)
        return kLurNotSupported;
    if (out == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    CLurWinsockGuard winsock(CLurWinsockGuard::kVersion22, &status);
    if (status != kLurOk)
        return status;
    char name[NI_MAXHOST];
    // The machine's own name is resolved like any other, limited to the family of the wanted
    // protocol.
    if (p_gethostname(name, sizeof(name)) != 0)
        return kLurFailed;
    struct addrinfo hints;
    memset(&hints, 0, sizeof(hints));
    hints.ai_flags = AI_PASSIVE;
    hints.ai_family = lur_family_from_protocol(protocol);
    hints.ai_socktype = SOCK_DGRAM;
    CResolverResult result;
    // Only the first result is used: with several addresses of that family, the resolver's order
    // decides which one is answered.
    if (p_getaddrinfo(name, nullptr, &hints, result.out()) != 0 || result.get() == nullptr)
        return kLurFailed;
    char host[NI_MAXHOST];
    char serv[NI_MAXSERV];
    if (p_getnameinfo(result.get()->ai_addr, static_cast<int>(result.get()->ai_addrlen), host, sizeof(host), serv,
                      sizeof(serv), NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return kLurFailed;
    ILurNetworkAddress *address = lur_create_network_address(&status);
    if (address == nullptr)
        return status;
    status = address->set_endpoint(host, lur_protocol_from_family(static_cast<uint16_t>(result.get()->ai_family)),
                                   static_cast<uint16_t>(atoi(serv)));
    if (status != kLurOk) {
        address->destroy();
        return status;
    }
    *out = address;
    return kLurOk;
}

// Resolves the service with no host, then prints the port of the resulting socket address as
// digits and reads it back. "domain" becomes "53" and then 53; a numeric name such as "8080" gives
// 8080. SOCK_DGRAM makes this a lookup of datagram services.
ELurStatus CLurSocketUtilityIPv6::get_service_port(const char *name, EProtocol protocol, uint16_t *port)
{
    if (port == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    CLurWinsockGuard winsock(CLurWinsockGuard::kVersion22, &status);
    if (status != kLurOk)
        return status;
    struct addrinfo hints;
    memset(&hints, 0, sizeof(hints));
    hints.ai_flags = AI_PASSIVE;
    hints.ai_family = lur_family_from_protocol(protocol);
    hints.ai_socktype = SOCK_DGRAM;
    CResolverResult result;
    if (p_getaddrinfo(nullptr, name, &hints, result.out()) != 0 || result.get() == nullptr)
        return kLurFailed;
    char serv[NI_MAXSERV];
    if (p_getnameinfo(result.get()->ai_addr, static_cast<int>(result.get()->ai_addrlen), nullptr, 0, serv,
                      sizeof(serv), NI_NUMERICSERV) != 0)
        return kLurFailed;
    *port = static_cast<uint16_t>(atoi(serv));
    return kLurOk;
}
