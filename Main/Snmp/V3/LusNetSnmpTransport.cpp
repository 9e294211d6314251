// The library's transports on the system's datagram sockets.
//
// A transport record of the library carries, in its data block, our socket
// (bound to any local address and an ephemeral port of the peer's family)
// and the peer's address, the destination of every send.  The record's
// socket number is not a real descriptor: it is 0 while the transport is
// open, so that the library's read step finds it in the descriptor set our
// wait loop hands it, and -1 once it is closed.  Received datagrams come
// from our wait loop (LusNetSnmpSession.cpp), which receives them with the
// socket's timed receive and parks one here until the library reads it.
#include "LusNetSnmpTransport.h"

#include <stdlib.h>
#include <string.h>

#include "ILurDataGramSocket.h"
#include "ILurNetworkAddress.h"
#include "LusV3Platform.h"

namespace {

// The transport domains (snmpUDPDomain, transportDomainUdpIpv6,
// snmpIPXDomain).  The library logs and reports them only.
const oid kUdpDomain[] = {1, 3, 6, 1, 6, 1, 1};
const oid kUdp6Domain[] = {1, 3, 6, 1, 2, 1, 100, 1, 2};
const oid kIpxDomain[] = {1, 3, 6, 1, 6, 1, 5};

const uint16_t kDefaultUdpPort = 161;
const uint16_t kDefaultIpxSocket = 36879;

// The functions below reach the data block through this check. Comparing the stored size keeps a
// record that carries some other block from being read as ours; callers treat the null result as a
// failed call or as nothing to do.
LusTransportData *data_of(const netsnmp_transport *transport)
{
    if (transport == nullptr || transport->data == nullptr ||
        transport->data_length != static_cast<int>(sizeof(LusTransportData)))
        return nullptr;
    return static_cast<LusTransportData *>(transport->data);
}

// Safe to call with nothing parked, since free accepts null. The length goes back to -1 because 0
// is a valid length, that of an empty datagram.
void drop_pending(LusTransportData *data)
{
    free(data->pending);
    data->pending = nullptr;
    data->pending_length = -1;
    free(data->pending_sender);
    data->pending_sender = nullptr;
}

// A decimal port of 0 to 65535 and nothing else.
bool parse_port(const char *text, uint16_t *port)
{
    if (text == nullptr || *text == '\0')
        return false;
    uint32_t value = 0;
    for (const char *p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + static_cast<uint32_t>(*p - '0');
        // Testing after every digit keeps value at 655359 or less before the check, so the 32-bit
        // arithmetic cannot wrap however long the text is. "65536" fails on its last digit, while
        // "00161" passes as 161.
        if (value > 65535)
            return false;
    }
    *port = static_cast<uint16_t>(value);
    return true;
}

// Splits a peer text into address text, protocol and port; false for a text
// that names no protocol of ours or does not parse.  host receives a copy
// (malloc) the caller frees.
bool parse_peer(const char *peer, char **host, ILurNetworkAddress::EProtocol *protocol, uint16_t *port)
{
    *host = nullptr;
    if (peer == nullptr)
        return false;
    if (strncmp(peer, "udp6:", 5) == 0) {
        const char *rest = peer + 5;
        *protocol = ILurNetworkAddress::kIPv6;
        *port = kDefaultUdpPort;
        // Colons inside an IPv6 address look like a port separator, so a port is accepted only
        // behind brackets: "udp6:[fe80::1]:1161" gives host "fe80::1" and port 1161. Without
        // brackets the whole rest is the address.
        if (*rest == '[') {
            ++rest;
            const char *close = strchr(rest, ']');
            if (close == nullptr)
                return false;
            // After the bracket come either a colon with a port or the end of the text. "[::1]x"
            // is refused here, and "[::1]:" by parse_port, which takes no empty text.
            if (close[1] == ':') {
                if (!parse_port(close + 2, port))
                    return false;
            } else if (close[1] != '\0') {
                return false;
            }
            *host = lus_copy_text(rest, static_cast<size_t>(close - rest));
        } else {
            *host = lus_copy_text(rest, strlen(rest));
        }
        // The host may already be allocated when this answers false, as for "udp6:[]", whose copy
        // is an empty string. The caller therefore frees it on failure too.
        return *host != nullptr && **host != '\0';
    }
    if (strncmp(peer, "ipx:", 4) == 0) {
        const char *rest = peer + 4;
        *protocol = ILurNetworkAddress::kIPX;
        *port = kDefaultIpxSocket;
        // For this protocol the port follows a slash, which leaves any colons to the address text.
        const char *slash = strchr(rest, '/');
        if (slash != nullptr && !parse_port(slash + 1, port))
            return false;
        size_t length = slash != nullptr ? static_cast<size_t>(slash - rest) : strlen(rest);
        *host = lus_copy_text(rest, length);
        return *host != nullptr && **host != '\0';
    }
    const char *rest = peer;
    if (strncmp(rest, "udp:", 4) == 0)
        rest += 4;
    *protocol = ILurNetworkAddress::kIPv4;
    *port = kDefaultUdpPort;
    const char *colon = strchr(rest, ':');
    if (colon != nullptr) {
        if (!parse_port(colon + 1, port))
            return false;
        *host = lus_copy_text(rest, static_cast<size_t>(colon - rest));
    } else {
        *host = lus_copy_text(rest, strlen(rest));
    }
    return *host != nullptr && **host != '\0';
}

// The peer as an address of ours; IPv4 texts must be dotted addresses other
// than 0.0.0.0 (the all-ones broadcast address included).
ILurNetworkAddress *make_peer_address(const char *host, ILurNetworkAddress::EProtocol protocol, uint16_t port)
{
    ELurStatus status = kLurOk;
    ILurNetworkAddress *address = nullptr;
    if (protocol == ILurNetworkAddress::kIPv4) {
        if (strcmp(host, "0.0.0.0") == 0)
            return nullptr;
        address = lur_create_network_address_from_string(host, port, &status);
        // An address can come back together with a bad status or with another protocol. It is ours
        // to destroy in either case, and the caller sees the same null as for a failed creation.
        if (address != nullptr &&
            (status != kLurOk || address->get_protocol() != ILurNetworkAddress::kIPv4)) {
            address->destroy();
            address = nullptr;
        }
        return address;
    }
    // The other protocols start from an empty address and are given text, protocol and port
    // together; a text that set_endpoint refuses costs the new object.
    address = lur_create_network_address(&status);
    if (address == nullptr)
        return nullptr;
    if (status != kLurOk || address->set_endpoint(host, protocol, port) != kLurOk) {
        address->destroy();
        return nullptr;
    }
    return address;
}

int transport_send(netsnmp_transport *transport, const void *buffer, int length, void **, int *)
{
    LusTransportData *data = data_of(transport);
    if (data == nullptr || data->socket == nullptr || data->peer == nullptr || length < 0)
        return -1;
    // There is one slot for a kept datagram. If it is taken, or the allocation below fails,
    // control falls through to the immediate send, so the datagram is not lost.
    if (data->defer_sends && data->outgoing == nullptr) {
        // An empty datagram still gets one byte, because malloc(0) may return null and a null
        // outgoing means that nothing is kept.
        data->outgoing = static_cast<unsigned char *>(malloc(length > 0 ? static_cast<size_t>(length) : 1));
        if (data->outgoing != nullptr) {
            memcpy(data->outgoing, buffer, static_cast<size_t>(length));
            data->outgoing_length = length;
            // The library is told that the send succeeded although nothing has left yet. A later
            // send error shows up only in the result of lus_transport_flush.
            return length;
        }
    }
    if (data->socket->send(buffer, length, data->peer) != kLurOk)
        return -1;
    return length;
}

void drop_outgoing(LusTransportData *data)
{
    free(data->outgoing);
    data->outgoing = nullptr;
    data->outgoing_length = 0;
}

// Hands the library the datagram the wait loop parked, with the sender's
// text as the PDU's transport data (NUL included in its length, so that a
// cloned PDU keeps a terminated text).
int transport_recv(netsnmp_transport *transport, void *buffer, int size, void **opaque, int *olength)
{
    // The outputs are cleared before any check, so a failed read leaves the caller no stale
    // pointer or length.
    if (opaque != nullptr)
        *opaque = nullptr;
    if (olength != nullptr)
        *olength = 0;
    LusTransportData *data = data_of(transport);
    if (data == nullptr || data->pending == nullptr || data->pending_length < 0 || size < 0)
        return -1;
    // A datagram longer than the caller's buffer is cut, and the rest is lost with drop_pending
    // below: 1500 bytes parked and a size of 1000 return 1000.
    int length = data->pending_length < size ? data->pending_length : size;
    memcpy(buffer, data->pending, static_cast<size_t>(length));
    if (opaque != nullptr && olength != nullptr && data->pending_sender != nullptr) {
        *opaque = data->pending_sender;
        *olength = static_cast<int>(strlen(data->pending_sender) + 1);
        // The text now belongs to the receiver of opaque. Without this reset drop_pending would
        // free it while that receiver still holds it.
        data->pending_sender = nullptr;
    }
    drop_pending(data);
    return length;
}

// Frees what the transport holds and leaves no pointer to it behind; a
// second close finds nothing to free.
int transport_close(netsnmp_transport *transport)
{
    LusTransportData *data = data_of(transport);
    // The data block itself stays allocated. Later calls find the null socket in it and fail
    // instead of using a destroyed one.
    if (data != nullptr) {
        drop_pending(data);
        drop_outgoing(data);
        if (data->socket != nullptr) {
            data->socket->destroy();
            data->socket = nullptr;
        }
        if (data->peer != nullptr) {
            data->peer->destroy();
            data->peer = nullptr;
        }
    }
    if (transport != nullptr)
        transport->sock = -1;
    return -1;
}

// Answers with a malloc copy that the receiver must free: the address passed in, normally the text
// transport_recv handed out, or else the peer's own address.
char *transport_format(netsnmp_transport *transport, const void *address, int length)
{
    const char *text = nullptr;
    size_t text_length = 0;
    if (address != nullptr && length > 0) {
        text = static_cast<const char *>(address);
        text_length = strnlen(text, static_cast<size_t>(length));
    } else {
        LusTransportData *data = data_of(transport);
        if (data != nullptr && data->peer != nullptr && data->peer->get_address() != nullptr) {
            text = data->peer->get_address();
            text_length = strlen(text);
        }
    }
    if (text == nullptr)
        return lus_copy_text("[unknown]", 9);
    return lus_copy_text(text, text_length);
}

}  // namespace

// The source needs no terminator, which lets parse_peer cut pieces out of a longer text. A length
// of 0 gives an empty string, so null means only that memory ran out.
char *lus_copy_text(const char *text, size_t length)
{
    char *copy = static_cast<char *>(malloc(length + 1));
    if (copy != nullptr) {
        memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

netsnmp_transport *lus_transport_create(const char *peer_text)
{
    char *host = nullptr;
    ILurNetworkAddress::EProtocol protocol = ILurNetworkAddress::kNoProtocol;
    uint16_t port = 0;
    if (!parse_peer(peer_text, &host, &protocol, &port)) {
        free(host);
        return nullptr;
    }
    ILurNetworkAddress *peer = make_peer_address(host, protocol, port);
    free(host);
    if (peer == nullptr)
        return nullptr;
    ILurDataGramSocket *socket = nullptr;
    if (lur_create_datagram_socket(protocol, &socket) != kLurOk || socket == nullptr) {
        peer->destroy();
        return nullptr;
    }

    netsnmp_transport *transport = static_cast<netsnmp_transport *>(calloc(1, sizeof(netsnmp_transport)));
    LusTransportData *data = static_cast<LusTransportData *>(calloc(1, sizeof(LusTransportData)));
    // Both allocations are made before either is tested, so one branch can undo everything; free
    // ignores whichever is null. Up to this point socket and peer belong to this function,
    // afterwards to the data block.
    if (transport == nullptr || data == nullptr) {
        free(transport);
        free(data);
        socket->destroy();
        peer->destroy();
        return nullptr;
    }
    data->socket = socket;
    data->peer = peer;
    data->protocol = protocol;
    // calloc has already set the pointers to null and defer_sends to false; the "none" length is
    // the one field whose idle value is not zero.
    data->pending_length = -1;
    transport->data = data;
    // data_of compares this size, so without it every callback would reject the record.
    transport->data_length = static_cast<int>(sizeof(LusTransportData));
    transport->sock = 0;
    transport->flags = NETSNMP_TRANSPORT_FLAG_OPENED;
    switch (protocol) {
    case ILurNetworkAddress::kIPv6:
        transport->domain = kUdp6Domain;
        transport->domain_length = static_cast<int>(sizeof(kUdp6Domain) / sizeof(kUdp6Domain[0]));
        transport->msgMaxSize = 65487;
        break;
    case ILurNetworkAddress::kIPX:
        transport->domain = kIpxDomain;
        transport->domain_length = static_cast<int>(sizeof(kIpxDomain) / sizeof(kIpxDomain[0]));
        transport->msgMaxSize = 546;
        break;
    // A successful parse_peer yields only three protocols, so this branch serves IPv4.
    default:
        transport->domain = kUdpDomain;
        transport->domain_length = static_cast<int>(sizeof(kUdpDomain) / sizeof(kUdpDomain[0]));
        transport->msgMaxSize = 65507;
        break;
    }
    transport->f_send = transport_send;
    transport->f_recv = transport_recv;
    transport->f_close = transport_close;
    transport->f_fmtaddr = transport_format;
    return transport;
}

// The address is lent, not given: the transport destroys it on close, after which this returns
// null.
const ILurNetworkAddress *lus_transport_peer(const netsnmp_transport *transport)
{
    LusTransportData *data = data_of(transport);
    return data != nullptr ? data->peer : nullptr;
}

// Switching deferral off neither sends nor discards a datagram already kept; that takes
// lus_transport_flush. Until then a new send would overtake it.
void lus_transport_defer_sends(netsnmp_transport *transport, bool defer)
{
    LusTransportData *data = data_of(transport);
    if (data != nullptr)
        data->defer_sends = defer;
}

ELurStatus lus_transport_flush(netsnmp_transport *transport)
{
    LusTransportData *data = data_of(transport);
    if (data == nullptr || data->outgoing == nullptr)
        return kLurOk;
    ELurStatus status = data->socket != nullptr && data->peer != nullptr
                            ? data->socket->send(data->outgoing, data->outgoing_length, data->peer)
                            : kLurBadArgument;
    // The slot is emptied whatever the send returned, so a failed datagram is reported once and
    // not retried by the next flush.
    drop_outgoing(data);
    return status;
}

// Needed before sending to a broadcast peer, which make_peer_address accepts: datagram sockets
// refuse such destinations until the option is set.
ELurStatus lus_transport_set_broadcast(netsnmp_transport *transport)
{
    LusTransportData *data = data_of(transport);
    if (data == nullptr || data->socket == nullptr)
        return kLurBadArgument;
    return data->socket->set_broadcast(true);
}

ELurStatus lus_transport_wait(netsnmp_transport *transport, int32_t timeout_ms, int32_t *received)
{
    if (received != nullptr)
        *received = 0;
    LusTransportData *data = data_of(transport);
    if (data == nullptr || data->socket == nullptr)
        return kLurBadArgument;
    // A datagram the library has not read by now is discarded, so each successful wait should be
    // followed by a read before the next wait.
    drop_pending(data);
    const int32_t kBufferSize = 65535;
    unsigned char *buffer = static_cast<unsigned char *>(malloc(kBufferSize));
    if (buffer == nullptr)
        return kLurNoMemory;
    // Starts negative so that a receive which reports success without setting a length is not
    // taken for a datagram.
    int32_t length = -9999;
    ILurNetworkAddress *sender = nullptr;
    ELurStatus status = data->socket->receive(buffer, kBufferSize, timeout_ms, &length, &sender);
    if (status == kLurOk && length >= 0) {
        const char *text = sender != nullptr ? sender->get_address() : nullptr;
        data->pending_sender = text != nullptr ? lus_copy_text(text, strlen(text)) : nullptr;
        // Without memory for the sender's text the whole datagram is given up, rather than parked
        // as if its sender were unknown.
        if (text != nullptr && data->pending_sender == nullptr) {
            status = kLurNoMemory;
            free(buffer);
        } else {
            // The buffer passes to the data block here and is released by drop_pending, so this
            // path must not free it.
            data->pending = buffer;
            data->pending_length = length;
            if (received != nullptr)
                *received = 1;
        }
    } else {
        free(buffer);
        // Success without a valid length becomes an error, so kLurOk from this function means that
        // a datagram is parked.
        if (status == kLurOk)
            status = kLurReceiveFailed;
    }
    // Comes last because text points into the sender object and is copied above.
    if (sender != nullptr)
        sender->destroy();
    return status;
}
