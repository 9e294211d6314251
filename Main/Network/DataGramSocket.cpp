// The family-independent part of the datagram socket: creation, send,
// receive, the broadcast flag and multicast membership.
#include "DataGramSocket.h"

#include <new>
#include <stdio.h>
#include <string.h>
#include "LurLog.h"
#include "NLurSocketAPI.h"

using namespace NLurSocketAPI;

namespace {

// Equals sizeof(SOCKADDR_STORAGE), so getsockname and recvfrom can fill in an address of whichever
// family without running past the buffer.
const int kSockaddrSize = 128;

ILurLogger *socket_log() { return lur_socket_log().get(); }

// Passing null for %s is undefined, so a missing text is logged as an empty one.
const char *printable(const char *text) { return text != nullptr ? text : ""; }

}  // namespace

// These values mean "not acquired yet". They let the destructor run after a failure at whichever
// step of create.
DataGramSocket::DataGramSocket() : m_socket(INVALID_SOCKET), m_local(nullptr), m_started(false) {}

DataGramSocket::~DataGramSocket()
{
    // Releases what was acquired, in an order that matters: the socket is closed before cleanup,
    // because the last cleanup ends Winsock for the process and closesocket would then fail.
    if (m_local != nullptr)
        m_local->destroy();
    if (m_socket != INVALID_SOCKET)
        p_closesocket(m_socket);
    if (m_started)
        cleanup();
}

// The object must come from new, as it does in create. The virtual destructor lets the delete work
// through the base class.
void DataGramSocket::destroy() { delete this; }

// Builds the family's object, gives it an any-address with the wanted port, then opens it. *out
// stays null unless all steps succeed; on success the caller owns the socket and ends it with
// destroy.
ELurStatus DataGramSocket::create(EProtocol protocol, uint16_t port, ILurDataGramSocket **out)
{
    if (out == nullptr)
        return kLurBadArgument;
    *out = nullptr;
    DataGramSocket *s = nullptr;
    switch (protocol) {
    case ILurNetworkAddress::kIPv4: s = new (std::nothrow) DataGramSocketIPv4(); break;
    case ILurNetworkAddress::kIPX: s = new (std::nothrow) DataGramSocketIPX(); break;
    case ILurNetworkAddress::kIPv6: s = new (std::nothrow) DataGramSocketIPv6(); break;
    default: return kLurBadArgument;
    }
    if (s == nullptr)
        return kLurNoMemory;
    ELurStatus status = kLurOk;
    // The address object holds the wanted protocol and port until the bind, and the address really
    // bound afterwards.
    s->m_local = lur_create_network_address(&status);
    if (s->m_local == nullptr) {
        s->destroy();
        return kLurNoMemory;
    }
    // The protocol has to be set before set_any_address and open: the IPv6 class reads it back
    // from m_local to choose its any-address and its socket family.
    s->m_local->set_protocol(protocol);
    s->m_local->set_port(port);
    status = s->set_any_address(s->m_local);
    if (status == kLurOk)
        status = s->open();
    if (status != kLurOk) {
        s->destroy();
        return status;
    }
    *out = s;
    return kLurOk;
}

// Starts Winsock, creates the socket, binds it and reads back the bound address. It undoes nothing
// on failure; create destroys the object, and the destructor releases whatever was reached.
ELurStatus DataGramSocket::open()
{
    ELurStatus status = startup();
    if (status != kLurOk)
        return status;
    // Recorded right after the start, so that a failure in a later step still leads to the
    // matching cleanup.
    m_started = true;
    if (create_socket() != kLurOk) {
        socket_log()->print(kError, "fail socket(). WSAGetLastError()=%d", p_WSAGetLastError());
        return kLurSocketFailed;
    }
    SOCKADDR_STORAGE address;
    if (!to_sockaddr(&address, m_local))
        return kLurAddressFailed;
    if (p_bind(m_socket, reinterpret_cast<struct sockaddr *>(&address), kSockaddrSize) != 0) {
        socket_log()->print(kError, "fail bind(). WSAGetLastError()=%d", p_WSAGetLastError());
        return kLurAddressFailed;
    }
    // getsockname takes the buffer size in this variable and overwrites it with the size of the
    // address.
    int length = kSockaddrSize;
    memset(&address, 0, sizeof(address));
    // Binding with port 0 makes the system pick a free port. Reading the address back puts that
    // port into m_local, where get_local_address and the log lines find it.
    if (p_getsockname(m_socket, reinterpret_cast<struct sockaddr *>(&address), &length) != 0 ||
        !to_network_address(&address, m_local))
        return kLurFailed;
    int port = m_local->get_port();
    socket_log()->print(kDebug, "create socket. id:0x%x port:%d(0x%x)", static_cast<unsigned int>(m_socket), port,
                        port);
    return kLurOk;
}

ELurStatus DataGramSocket::send(const void *data, int32_t length, const ILurNetworkAddress *destination)
{
    if (data == nullptr || destination == nullptr || length < 0)
        return kLurBadArgument;
    // An empty or malformed destination text never reaches the log line.
    const char *text = destination->get_address();
    if (text == nullptr || !destination->is_valid_address())
        return kLurBadArgument;
    int local_port = m_local->get_port();
    int port = destination->get_port();
    socket_log()->print(kDebug, "[DataGramSocket::send] send packet. port:%d(0x%x) -> %s:%d(0x%x).", local_port,
                        local_port, text, port, port);
    SOCKADDR_STORAGE to;
    // The family class does the conversion, so a text it cannot turn into a socket address is
    // refused before anything is sent.
    if (!to_sockaddr(&to, destination))
        return kLurBadArgument;
    int sent = p_sendto(m_socket, static_cast<const char *>(data), length, 0,
                        reinterpret_cast<const struct sockaddr *>(&to), kSockaddrSize);
    if (sent == SOCKET_ERROR) {
        socket_log()->print(kError, "fail send(). WSAGetLastError()=%d", p_WSAGetLastError());
        return kLurSendFailed;
    }
    // A differing byte count is logged but does not change the result; the caller still gets
    // kLurOk.
    if (sent != length)
        socket_log()->print(kWarn, "send(). size of sended bytes is not same that of buffer.");
    return kLurOk;
}

// Waits up to timeout_ms for one datagram: -1 waits without limit and 0 just polls. On kLurTimeout
// *received is left unwritten. An empty datagram is a success with *received at 0. A sender that
// is handed out belongs to the caller.
ELurStatus DataGramSocket::receive(void *buffer, int32_t size, int32_t timeout_ms, int32_t *received,
                                   ILurNetworkAddress **sender)
{
    if (buffer == nullptr || received == nullptr || sender == nullptr || size < 0)
        return kLurBadArgument;
    *sender = nullptr;
    fd_set readable;
    // Winsock's fd_set is a count with an array of sockets, not a bit mask, so one entry and a
    // count of 1 make a complete set.
    readable.fd_count = 1;
    readable.fd_array[0] = m_socket;
    struct timeval limit;
    // Splits milliseconds into seconds and microseconds: 2500 gives 2 s and 500000 us.
    limit.tv_sec = timeout_ms / 1000;
    limit.tv_usec = (timeout_ms % 1000) * 1000;
    // Winsock ignores the first argument. A null time limit makes select block until the socket is
    // readable.
    int ready = p_select(0, &readable, nullptr, nullptr, timeout_ms == -1 ? nullptr : &limit);
    if (ready == SOCKET_ERROR) {
        socket_log()->print(kError, "fail select(). WSAGetLastError()=%d", p_WSAGetLastError());
        return kLurReceiveFailed;
    }
    if (ready == 0 || !p___WSAFDIsSet(m_socket, &readable)) {
        socket_log()->print(kTrace, "select API timeout.");
        return kLurTimeout;
    }
    SOCKADDR_STORAGE from;
    memset(&from, 0, sizeof(from));
    int from_length = kSockaddrSize;
    int n = p_recvfrom(m_socket, static_cast<char *>(buffer), size, 0, reinterpret_cast<struct sockaddr *>(&from),
                       &from_length);
    *received = n;
    bool oversized = false;
    if (n < 0) {
        int code = p_WSAGetLastError();
        socket_log()->print(kError, "fail recvfrom(). WSAGetLastError()=%d", code);
        // A datagram larger than the buffer is discarded, but its sender is
        // known: the caller decides whether that sender matters.
        if (code != WSAEMSGSIZE)
            return kLurReceiveFailed;
        oversized = true;
    }
    ELurStatus status = kLurOk;
    ILurNetworkAddress *address = lur_create_network_address(&status);
    // For an oversized datagram the receive failure stays the reported result, rather than being
    // replaced by a memory or conversion error.
    if (address == nullptr)
        return oversized ? kLurReceiveFailed : kLurNoMemory;
    if (!to_network_address(&from, address)) {
        socket_log()->print(kError,
                            "[DataGramSocket::receive] fail create CLurNetworkAddress ( success recvfrom() ).");
        address->destroy();
        return oversized ? kLurReceiveFailed : kLurFailed;
    }
    // A non-null *sender beside kLurReceiveFailed arises only here, so it tells the caller that a
    // datagram was too large. *received is then negative, and the caller still has to destroy the
    // address.
    if (oversized) {
        *sender = address;
        return kLurReceiveFailed;
    }
    int local_port = m_local->get_port();
    int port = address->get_port();
    socket_log()->print(kDebug, "[DataGramSocket::receive] receive packet port:%d(0x%x) <- %s:%d(0x%x).",
                        local_port, local_port, printable(address->get_address()), port, port);
    *sender = address;
    return kLurOk;
}

// The socket keeps ownership: the pointer is valid until the socket is destroyed and must not be
// destroyed by the caller.
const ILurNetworkAddress *DataGramSocket::get_local_address() const { return m_local; }

ELurStatus DataGramSocket::set_broadcast(bool on)
{
    EProtocol protocol = m_local->get_protocol();
    // IPv6 has no broadcast, so the request succeeds there without touching the socket.
    if (protocol != ILurNetworkAddress::kIPv4 && protocol != ILurNetworkAddress::kIPX)
        return kLurOk;
    int32_t value = on ? 1 : 0;
    if (p_setsockopt(m_socket, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char *>(&value), sizeof(value)) != 0) {
        socket_log()->print(kError, "fail setsockopt(). can't set broadcast flag. WSAGetLastError()=%d",
                            p_WSAGetLastError());
        return kLurFailed;
    }
    return kLurOk;
}

// The socket's own protocol, not the form of the group text, decides how the text is read. An IPX
// socket gets kLurBadArgument.
ELurStatus DataGramSocket::join_multicast_group(const char *group)
{
    if (group == nullptr)
        return kLurBadArgument;
    int result;
    EProtocol protocol = m_local->get_protocol();
    if (protocol == ILurNetworkAddress::kIPv4) {
        u_long a = p_inet_addr(group);
        if (a == INADDR_NONE && strncmp(group, "255.255.255.255", 15) != 0) {
            socket_log()->print(kError, "fail inet_addr(). WSAGetLastError()=%d", p_WSAGetLastError());
            return kLurFailed;
        }
        struct ip_mreq request;
        memset(&request, 0, sizeof(request));
        // inet_addr already yields network order, which the request expects, so no byte swap is
        // made. INADDR_ANY below leaves the choice of interface to the system.
        request.imr_multiaddr.s_addr = a;
        request.imr_interface.s_addr = INADDR_ANY;
        result = p_setsockopt(m_socket, IPPROTO_IP, IP_ADD_MEMBERSHIP, reinterpret_cast<const char *>(&request),
                              sizeof(request));
    } else if (protocol == ILurNetworkAddress::kIPv6) {
        struct ipv6_mreq request;
        memset(&request, 0, sizeof(request));
        if (parse_ipv6_address(group, request.ipv6mr_multiaddr.s6_addr) != kLurOk)
            return kLurBadArgument;
        // Index 0 lets the system choose the interface, as INADDR_ANY does for IPv4.
        request.ipv6mr_interface = 0;
        result = p_setsockopt(m_socket, IPPROTO_IPV6, IPV6_ADD_MEMBERSHIP, reinterpret_cast<const char *>(&request),
                              sizeof(request));
    } else {
        return kLurBadArgument;
    }
    if (result != 0) {
        socket_log()->print(kError, "fail setsockopt(). can't set multicast flag. WSAGetLastError()=%d",
                            p_WSAGetLastError());
        return kLurFailed;
    }
    return kLurOk;
}

namespace {

// A bounded text of 43 characters and its terminator.
class CGroupText {
public:
    CGroupText() : m_length(0), m_overflow(false) { m_text[0] = '\0'; }
    void append(const char *text, size_t n)
    {
        // m_length never exceeds kRoom, so the subtraction cannot wrap. With 40 characters held, 3
        // more fit and a fourth sets the flag. The flag stays set and later pieces are dropped, so
        // one check after the last append is enough.
        if (m_overflow || n > kRoom - m_length) {
            m_overflow = true;
            return;
        }
        memcpy(m_text + m_length, text, n);
        m_length += n;
        m_text[m_length] = '\0';
    }
    void append(const char *text) { append(text, strlen(text)); }
    bool overflow() const { return m_overflow; }
    const char *c_str() const { return m_text; }

private:
    // The array has one byte more than this, which keeps a place for the terminator when the room
    // is full.
    static const size_t kRoom = 43;
    char m_text[kRoom + 1];
    size_t m_length;
    bool m_overflow;
};

}  // namespace

// Writes "::" out as zero groups, then scans eight hexadecimal groups and stores each as two
// bytes. Dotted IPv4 tails are not understood.
ELurStatus DataGramSocket::parse_ipv6_address(const char *text, unsigned char out[16])
{
    if (text == nullptr)
        return kLurBadArgument;
    CGroupText expanded;
    const char *gap = strstr(text, "::");
    if (gap == nullptr) {
        size_t n = strlen(text);
        // The length is capped at the room, so this append cannot overflow.
        expanded.append(text, n < 43 ? n : 43);
    } else {
        int colons = 0;
        // The count includes both colons of the gap. Stopping at 8 keeps the two repeat counts
        // below from going negative.
        for (const char *p = text; *p != '\0' && colons < 8; ++p)
            if (*p == ':')
                ++colons;
        if (gap == text) {
            // With a leading gap no group stands before it: "::1" has 2 colons, so 9 - 2 = 7 zero
            // groups and the final 1 make eight.
            for (int i = 0; i < 9 - colons; ++i)
                expanded.append("0:");
        } else {
            expanded.append(text, static_cast<size_t>(gap - text));
            expanded.append(":");
            // "ff02::1:2" has 3 colons, so 8 - 3 = 5 zero groups go between ff02 and 1:2, giving 1
            // + 5 + 2 = 8.
            for (int i = 0; i < 8 - colons; ++i)
                expanded.append("0:");
        }
        expanded.append(gap + 2);
        // An expansion that would not fit the room is no group text.
        if (expanded.overflow())
            return kLurBadArgument;
    }
    unsigned int groups[8];
    // A second "::" stays in the text as an empty group; %x stops there, and the count falls short
    // of eight.
    if (sscanf(expanded.c_str(), "%x:%x:%x:%x:%x:%x:%x:%x", &groups[0], &groups[1], &groups[2], &groups[3],
               &groups[4], &groups[5], &groups[6], &groups[7]) != 8)
        return kLurBadArgument;
    for (int i = 0; i < 8; ++i) {
        // %x sets no limit on digits, so a group such as 12345 is caught here. Earlier groups are
        // already stored by then, so out is meaningful only with kLurOk.
        if (groups[i] > 0xffff)
            return kLurBadArgument;
        // High byte first: group ff02 becomes 0xff, then 0x02.
        out[2 * i] = static_cast<unsigned char>(groups[i] >> 8);
        out[2 * i + 1] = static_cast<unsigned char>(groups[i] & 0xff);
    }
    return kLurOk;
}

ELurStatus lur_create_datagram_socket(ILurNetworkAddress::EProtocol protocol, ILurDataGramSocket **out)
{
    // Port 0 leaves the choice to the system; get_local_address tells which port it became.
    return DataGramSocket::create(protocol, 0, out);
}

ELurStatus lur_create_datagram_socket_on_port(ILurNetworkAddress::EProtocol protocol, uint16_t port,
                                              ILurDataGramSocket **out)
{
    // A fixed port that cannot be bound, for instance because another socket holds it, comes back
    // as kLurAddressFailed.
    return DataGramSocket::create(protocol, port, out);
}
