// The inside of our transports, shared by the transport code and the wait
// loop.  See LusNetSnmp.h for what users of the glue see.
#pragma once
#include "LusNetSnmp.h"

class ILurDataGramSocket;

// The transport record's data block (freed by the library with the record).
struct LusTransportData {
    ILurDataGramSocket *socket;     // owned; null once closed
    ILurNetworkAddress *peer;       // owned; null once closed
    int32_t protocol;               // ILurNetworkAddress::EProtocol of the peer
    unsigned char *pending;         // a received datagram not yet read, or null
    int32_t pending_length;         // its length; -1 when none
    char *pending_sender;           // its sender's address text, or null
    bool defer_sends;               // keep the next datagram for lus_transport_flush
    unsigned char *outgoing;        // a datagram kept to be sent, or null
    int32_t outgoing_length;
};

// While sends are deferred, the library's next datagram is kept instead of
// sent (a further one is sent at once), so that the socket's send can happen
// outside the request lock.
void lus_transport_defer_sends(netsnmp_transport *transport, bool defer);
// Sends the kept datagram, if any.  kLurOk when there was none.
ELurStatus lus_transport_flush(netsnmp_transport *transport);

// Waits up to timeout_ms (-1: no limit) for one datagram on the transport's
// socket and parks it for the library's next read.  kLurOk with *received 1;
// kLurTimeout with *received 0; another status when the receive failed.
ELurStatus lus_transport_wait(netsnmp_transport *transport, int32_t timeout_ms, int32_t *received);
