// The IPv6-capable socket utility: texts are read and printed by the
// system's protocol-independent resolver.  Each operation runs inside its own
// Winsock 2.2 start.
#include "CLurSocketUtility.h"

#include <stdlib.h>
#include <string.h>
#include "CLurWinsockGuard.h"
#include "NLurSocketAPI.h"

using namespace NLurSocketAPI;

namespace {

// Frees a resolver result list when the block ends.
class CResolverResult {
public:
    CResolverResult() : m_list(nullptr) {}
    ~CResolverResult()
    {
        if (m_list != nullptr)
            p_freeaddrinfo(m_list);
    }
    struct addrinfo **out() { return &m_list; }
    struct addrinfo *get() const { return m_list; }

private:
    struct addrinfo *m_list;
};

// Asks the resolver for the datagram addresses of a host or service, with
// the hints' flags and family; false when it fails.
bool lookup(const char *host, const char *service, int flags, int family, CResolverResult *result)
{
    struct addrinfo hints;
    memset(&hints, 0, sizeof(hints));
    hints.ai_flags = flags;
    hints.ai_family = family;
    hints.ai_socktype = SOCK_DGRAM;
    return p_getaddrinfo(host, service, &hints, result->out()) == 0;
}

// The first answer of a lookup; null when it fails or has none.
const struct addrinfo *lookup_first(const char *host, const char *service, int flags, int family,
                                    CResolverResult *result)
{
    return lookup(host, service, flags, family, result) ? result->get() : nullptr;
}

// The one answer for a numeric host text (any family); null when the text is
// not one.
const struct addrinfo *lookup_numeric(const char *text, CResolverResult *result)
{
    return lookup_first(text, nullptr, AI_PASSIVE | AI_NUMERICHOST, AF_UNSPEC, result);
}

// getnameinfo on an answer; host or service may be null with a size of 0.
bool print_answer(const struct addrinfo *ai, char *host, DWORD host_size, char *service, DWORD service_size,
                  int flags)
{
    return p_getnameinfo(ai->ai_addr, static_cast<int>(ai->ai_addrlen), host, host_size, service, service_size,
                         flags) == 0;
}

// The numeric host text and port of an answer.
bool print_endpoint(const struct addrinfo *ai, char (&host)[NI_MAXHOST], uint16_t *port)
{
    char service[NI_MAXSERV];
    if (!print_answer(ai, host, sizeof(host), service, sizeof(service), NI_NUMERICHOST | NI_NUMERICSERV))
        return false;
    *port = static_cast<uint16_t>(atoi(service));
    return true;
}

ILurNetworkAddress::EProtocol protocol_of(const struct addrinfo *ai)
{
    return lur_protocol_from_family(static_cast<uint16_t>(ai->ai_family));
}

// The host text the resolver prints for a numeric address text, with
// getnameinfo's flags.
ELurStatus print_numeric_text(const char *text, int flags, ILurByteString **out)
{
    CResolverResult result;
    const struct addrinfo *ai = lookup_numeric(text, &result);
    char host[NI_MAXHOST];
    if (ai == nullptr || !print_answer(ai, host, sizeof(host), nullptr, 0, flags))
        return kLurFailed;
    return CLurSocketUtility::make_text(host, out);
}

// Adds the addresses the resolver knows for the name; an answer it cannot
// print is passed over.
ELurStatus add_resolved_addresses(const char *name, ILurNetworkAddressList *list)
{
    CResolverResult result;
    if (!lookup(name, nullptr, AI_PASSIVE, AF_UNSPEC, &result))
        return kLurFailed;
    for (const struct addrinfo *ai = result.get(); ai != nullptr; ai = ai->ai_next) {
        char host[NI_MAXHOST];
        uint16_t port = 0;
        if (!print_endpoint(ai, host, &port))
            continue;
        ELurStatus status = CLurSocketUtility::add_address(list, host, protocol_of(ai), port);
        if (status != kLurOk)
            return status;
    }
    return kLurOk;
}

}  // namespace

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
        CResolverResult result;
        const struct addrinfo *ai = lookup_numeric(text, &result);
        if (ai == nullptr)
            status = kLurFailed;
        else
            found = protocol_of(ai);
    }
    if (protocol != nullptr)
        *protocol = found;
    return status;
}

ELurStatus CLurSocketUtilityIPv6::normalize_address(const char *text, ILurByteString **out)
{
    if (out == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    CLurWinsockGuard winsock(CLurWinsockGuard::kVersion22, &status);
    if (status != kLurOk)
        return status;
    EProtocol protocol = ILurNetworkAddress::kNoProtocol;
    status = classify_address(text, &protocol);
    if (status != kLurOk)
        return status;
    if (protocol == ILurNetworkAddress::kIPX)
        return make_text(text, out);
    return print_numeric_text(text, NI_NUMERICHOST, out);
}

ELurStatus CLurSocketUtilityIPv6::resolve_host(const char *name, ILurNetworkAddressList **out)
{
    if (out == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    CLurWinsockGuard winsock(CLurWinsockGuard::kVersion22, &status);
    if (status != kLurOk)
        return status;
    return make_address_list(name, add_resolved_addresses, out);
}

ELurStatus CLurSocketUtilityIPv6::get_host_name(const char *text, ILurByteString **out)
{
    if (out == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    CLurWinsockGuard winsock(CLurWinsockGuard::kVersion22, &status);
    if (status != kLurOk)
        return status;
    return print_numeric_text(text, NI_NAMEREQD, out);
}

ELurStatus CLurSocketUtilityIPv6::get_host_address(EProtocol protocol, ILurNetworkAddress **out)
{
    if (protocol == ILurNetworkAddress::kIPX)
        return kLurNotSupported;
    if (out == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    CLurWinsockGuard winsock(CLurWinsockGuard::kVersion22, &status);
    if (status != kLurOk)
        return status;
    char name[NI_MAXHOST];
    if (p_gethostname(name, sizeof(name)) != 0)
        return kLurFailed;
    CResolverResult result;
    const struct addrinfo *ai = lookup_first(name, nullptr, AI_PASSIVE, lur_family_from_protocol(protocol), &result);
    char host[NI_MAXHOST];
    uint16_t port = 0;
    if (ai == nullptr || !print_endpoint(ai, host, &port))
        return kLurFailed;
    return make_address(host, protocol_of(ai), port, out);
}

ELurStatus CLurSocketUtilityIPv6::get_service_port(const char *name, EProtocol protocol, uint16_t *port)
{
    if (port == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    CLurWinsockGuard winsock(CLurWinsockGuard::kVersion22, &status);
    if (status != kLurOk)
        return status;
    CResolverResult result;
    const struct addrinfo *ai = lookup_first(nullptr, name, AI_PASSIVE, lur_family_from_protocol(protocol), &result);
    char service[NI_MAXSERV];
    if (ai == nullptr || !print_answer(ai, nullptr, 0, service, sizeof(service), NI_NUMERICSERV))
        return kLurFailed;
    *port = static_cast<uint16_t>(atoi(service));
    return kLurOk;
}
