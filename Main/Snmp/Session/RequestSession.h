// RequestSession: SNMPv1 and SNMPv2c exchanges on the system's own codec.
//
// A unicast request gets a new request id, is sent up to retries + 1 times
// with the same bytes, and is answered by the first datagram that comes from
// the target's own address and port and carries that request id.  A request
// that does not fit into one message (the codec's overflow, or an agent's
// tooBig) is split into smaller requests whose replies are merged back into
// the caller's PDU.  A broadcast sends the same message at every try, waits
// for each try's whole time-out, and keeps the first response of every
// source that carries the request's id and community; a datagram too large
// to receive is dropped there and, in a unicast exchange, unless the target
// sent it.
//
// Each send_sync and broadcast opens a new socket; the socket of the last
// exchange stays open until the next one or the session's destruction.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "ELurStatus.h"
#include "ILurList.h"
#include "ILusSnmpSession.h"
#include "SessionChannel.h"

class ILurByteBuffer;
class ILurNetworkAddress;

class RequestSession : public ILusSnmpSession, public SessionChannel {
public:
    RequestSession();
    ~RequestSession() override;

    void destroy() override;
    ELurStatus send_sync(ILusPdu *pdu, ILusSnmpTarget *target) override;
    ELurStatus send_sync(ILusSnmpPacket *packet) override;
    ELurStatus send_broad_cast_sync(ILusSnmpPacket *packet, ILusSnmpPacketList **out) override;
    ELurStatus send_broad_cast_sync(ILusPdu *pdu, ILusSnmpTarget *target,
                                    ILusSnmpPacketList **out) override;
    // The session's one operation of its own: none; kLurNotSupported.
    virtual ELurStatus unsupported_operation();                                     // 5

    // One exchange without splitting.  *parts receives 0, or the number of
    // smaller requests the request has to be split into.
    ELurStatus _send_and_receive(ILusPdu *pdu, ILusSnmpTarget *target, size_t *parts);
    // Whether a datagram answers the PDU: kLurRequestIdMismatch for another
    // request id (or an unreadable header), kLurReplyTooBig for tooBig, 0.
    ELurStatus check_received_raw_packet(ILusPdu *pdu, ILusSnmpTarget *target,
                                         ILurByteBuffer *raw);
    // The PDU's bindings dealt into parts PDUs (the first c mod parts get one
    // more); the PDU keeps its header and an empty binding list.
    ILusPduList *fragment_pdu(ILusPdu *pdu, size_t parts, ELurStatus *status);
    // Sends the parts in order, splitting again where needed, and merges.
    ELurStatus fragment_process(ILusPdu *pdu, ILusSnmpTarget *target, size_t parts);
    // Rebuilds pdu from the replies of its parts.
    ELurStatus merge_fragments(ILusPduList *fragments, ILusPdu *pdu);

    // Broadcast collection.  Whether a reply from source counts for a
    // broadcast to destination: always for IPv4 and IPv6; for IPX when the
    // destination network is "00000000" or the source's network is the same.
    static bool accept_broadcast_reply(const ILurNetworkAddress *destination,
                                       const ILurNetworkAddress *source);
    // *is_new: no packet of the list has a target at source.
    ELurStatus search_new_packet(ILusSnmpPacketList *packets, const ILurNetworkAddress *source,
                                 bool *is_new);
    // Decodes the datagram into a new packet whose target is at source and
    // appends it when it is a response carrying the request's id and
    // community (kLurRequestIdMismatch otherwise); 0 also when the list
    // cannot take it.
    ELurStatus add_reply_packet(ILusSnmpPacketList *packets, ILurByteBuffer *raw,
                                const ILurNetworkAddress *source, const ILusPdu *request,
                                const ILusSnmpTarget *request_target);
};
