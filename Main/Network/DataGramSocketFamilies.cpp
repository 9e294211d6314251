// The per-family operations of the datagram socket: Winsock start, the
// any-address, the system socket and the conversions between socket
// addresses and ILurNetworkAddress.
#include "DataGramSocket.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wsipx.h>
#include "NLurSocketAPI.h"

using namespace NLurSocketAPI;

namespace {

// Each any-address must be a text its own class's to_sockaddr can read, because open converts it
// back before the bind.
const char kIPv4Any[] = "0.0.0.0";
// Eight and twelve hexadecimal digits: the four network bytes and six node bytes that the IPX
// conversions scan and print.
const char kIPXAny[] = "00000000:000000000000";
const char kIPv6Any[] = "0000:0000:0000:0000:0000:0000:0000:0000";

// inet_addr cannot tell the limited broadcast from an error.
bool convert_ipv4(const char *text, u_long *address)
{
    // Checked first because both inet_addr and the comparison below read the text.
    if (text == nullptr)
        return false;
    *address = p_inet_addr(text);
    return *address != INADDR_NONE || strncmp(text, "255.255.255.255", 15) == 0;
}

}  // namespace

// ---- IPv4 and IPX: Winsock 1.1 ---------------------------------------------

ELurStatus DataGramSocketWinsock11::startup() { return startup_1_1(); }

ELurStatus DataGramSocketIPv4::set_any_address(ILurNetworkAddress *local) { return local->set_address(kIPv4Any); }

ELurStatus DataGramSocketIPv4::create_socket()
{
    // The handle goes straight into the member, so the base destructor closes it. A failed call
    // leaves INVALID_SOCKET there, which the destructor skips.
    m_socket = p_socket(AF_INET, SOCK_DGRAM, 0);
    return m_socket != INVALID_SOCKET ? kLurOk : kLurSocketFailed;
}

bool DataGramSocketIPv4::to_sockaddr(SOCKADDR_STORAGE *out, const ILurNetworkAddress *address)
{
    u_long a = 0;
    if (!convert_ipv4(address->get_address(), &a))
        return false;
    // The whole buffer is cleared, not just the IPv4 part, because bind and sendto are given its
    // full length and sin_zero should be zero. A text that fails to convert returns earlier and
    // leaves out untouched.
    memset(out, 0, sizeof(*out));
    SOCKADDR_IN *sin = reinterpret_cast<SOCKADDR_IN *>(out);
    sin->sin_family = AF_INET;
    sin->sin_port = p_htons(address->get_port());
    // The address is in network order already, from inet_addr; the port is held in host order and
    // needs the htons above.
    sin->sin_addr.s_addr = a;
    return true;
}

bool DataGramSocketIPv4::to_network_address(const SOCKADDR_STORAGE *from, ILurNetworkAddress *address)
{
    const SOCKADDR_IN *sin = reinterpret_cast<const SOCKADDR_IN *>(from);
    const char *text = p_inet_ntoa(sin->sin_addr);
    // The text is in a buffer that Winsock reuses, so it is handed over at once. Port and protocol
    // are set only after the address was accepted.
    if (text == nullptr || address->set_address(text) != kLurOk)
        return false;
    address->set_port(p_ntohs(sin->sin_port));
    address->set_protocol(ILurNetworkAddress::kIPv4);
    return true;
}

ELurStatus DataGramSocketIPX::set_any_address(ILurNetworkAddress *local) { return local->set_address(kIPXAny); }

ELurStatus DataGramSocketIPX::create_socket()
{
    // Unlike the IP sockets, which pass 0 and take the default, this one names the IPX protocol
    // explicitly.
    m_socket = p_socket(AF_IPX, SOCK_DGRAM, NSPROTO_IPX);
    return m_socket != INVALID_SOCKET ? kLurOk : kLurSocketFailed;
}

bool DataGramSocketIPX::to_sockaddr(SOCKADDR_STORAGE *out, const ILurNetworkAddress *address)
{
    const char *text = address->get_address();
    if (text == nullptr)
        return false;
    // Each field is scanned into an integer of its own, then narrowed.
    unsigned int f[10];
    // Reads ten two-digit bytes. "0000000a:00a0c9112233" gives f[0] to f[3] as 00 00 00 0a and
    // f[4] to f[9] as 00 a0 c9 11 22 33. Fewer than ten matches means the text is refused with out
    // unchanged.
    if (sscanf(text, "%2x%2x%2x%2x:%2x%2x%2x%2x%2x%2x", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7],
               &f[8], &f[9]) != 10)
        return false;
    memset(out, 0, sizeof(*out));
    SOCKADDR_IPX *ipx = reinterpret_cast<SOCKADDR_IPX *>(out);
    ipx->sa_family = AF_IPX;
    for (int i = 0; i < 4; ++i)
        ipx->sa_netnum[i] = static_cast<char>(f[i] & 0xff);
    for (int i = 0; i < 6; ++i)
        ipx->sa_nodenum[i] = static_cast<char>(f[4 + i] & 0xff);
    // The IPX socket number plays the part of the port and is likewise kept in network order.
    ipx->sa_socket = p_htons(address->get_port());
    return true;
}

bool DataGramSocketIPX::to_network_address(const SOCKADDR_STORAGE *from, ILurNetworkAddress *address)
{
    const SOCKADDR_IPX *ipx = reinterpret_cast<const SOCKADDR_IPX *>(from);
    // The fields are plain char. Without the unsigned view a byte such as 0xa0 would be
    // sign-extended and print as ffffffa0.
    const unsigned char *net = reinterpret_cast<const unsigned char *>(ipx->sa_netnum);
    const unsigned char *node = reinterpret_cast<const unsigned char *>(ipx->sa_nodenum);
    // The text takes 8 + 1 + 12 characters and a terminator, 22 bytes in all.
    char text[32];
    snprintf(text, sizeof(text), "%02x%02x%02x%02x:%02x%02x%02x%02x%02x%02x", net[0], net[1], net[2], net[3], node[0],
             node[1], node[2], node[3], node[4], node[5]);
    if (address->set_address(text) != kLurOk)
        return false;
    address->set_port(p_ntohs(ipx->sa_socket));
    address->set_protocol(ILurNetworkAddress::kIPX);
    return true;
}

// ---- IPv6: Winsock 2.2 -------------------------------------------------------

ELurStatus DataGramSocketIPv6::startup() { return startup_2_2(); }

// Chooses by the protocol already stored in local, so that must be set before the call. create
// does so and pairs this class with kIPv6; a protocol not listed gives kLurNotFound.
ELurStatus DataGramSocketIPv6::set_any_address(ILurNetworkAddress *local)
{
    switch (local->get_protocol()) {
    case ILurNetworkAddress::kIPv4: return local->set_address(kIPv4Any);
    case ILurNetworkAddress::kIPX: return local->set_address(kIPXAny);
    case ILurNetworkAddress::kIPv6: return local->set_address(kIPv6Any);
    default: return kLurNotFound;
    }
}

ELurStatus DataGramSocketIPv6::create_socket()
{
    // The family follows m_local's protocol, so m_local must be filled in before the socket is
    // created.
    m_socket = p_socket(lur_family_from_protocol(m_local->get_protocol()), SOCK_DGRAM, 0);
    return m_socket != INVALID_SOCKET ? kLurOk : kLurSocketFailed;
}

bool DataGramSocketIPv6::to_sockaddr(SOCKADDR_STORAGE *out, const ILurNetworkAddress *address)
{
    const char *text = address->get_address();
    // Without the protocol-independent resolver there is no IPv6 text to read.
    if (text == nullptr || p_getaddrinfo == nullptr)
        return false;
    // getaddrinfo takes the port as text; the largest, 65535, needs 6 bytes with its terminator.
    char port[16];
    snprintf(port, sizeof(port), "%d", static_cast<int>(address->get_port()));
    struct addrinfo hints;
    memset(&hints, 0, sizeof(hints));
    hints.ai_flags = AI_PASSIVE;
    // The family is left open, so the address text decides it.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    struct addrinfo *result = nullptr;
    if (p_getaddrinfo(text, port, &hints, &result) != 0 || result == nullptr)
        return false;
    // The size is checked before the copy, since the answer's length comes from the resolver. Just
    // the first answer is used, and the list is freed whether or not it fits.
    bool ok = result->ai_addrlen <= sizeof(*out);
    if (ok) {
        memset(out, 0, sizeof(*out));
        memcpy(out, result->ai_addr, result->ai_addrlen);
    }
    p_freeaddrinfo(result);
    return ok;
}

bool DataGramSocketIPv6::to_network_address(const SOCKADDR_STORAGE *from, ILurNetworkAddress *address)
{
    if (p_getnameinfo == nullptr)
        return false;
    // getnameinfo wants the length that belongs to the family: 16 bytes for an IPv4 socket
    // address, 14 for IPX and 28 for IPv6.
    int length;
    switch (m_local->get_protocol()) {
    case ILurNetworkAddress::kIPv4: length = 16; break;
    case ILurNetworkAddress::kIPX: length = 14; break;
    case ILurNetworkAddress::kIPv6: length = 28; break;
    default: length = 128; break;
    }
    char host[NI_MAXHOST];
    char serv[NI_MAXSERV];
    // The numeric flags make this a plain conversion. Without them a received datagram could set
    // off a reverse name lookup.
    if (p_getnameinfo(reinterpret_cast<const struct sockaddr *>(from), length, host, sizeof(host), serv, sizeof(serv),
                      NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return false;
    address->set_address(host);
    // The service text is a decimal number in host order, so atoi is enough and no ntohs is
    // needed.
    address->set_port(static_cast<uint16_t>(atoi(serv)));
    // The protocol is taken from the family in the socket address itself, not from m_local.
    address->set_protocol(lur_protocol_from_family(static_cast<uint16_t>(from->ss_family)));
    return true;
}
