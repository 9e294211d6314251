// SessionChannel: the datagram channel under a session: one owned socket
// (absent until opened) and the steps every exchange is made of: encode a
// request with a new request id, send it, receive one datagram, decode it.
// RequestSession derives from it, and so does the trap session, which uses
// open and receive_trap alone.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "ELurStatus.h"
#include "ILurNetworkAddress.h"

class ILurByteBuffer;
class ILurDataGramSocket;
class ILusPdu;
class ILusSnmpPacket;
class ILusSnmpTarget;

class SessionChannel {
public:
    // The largest datagram a channel receives.
    static const int32_t kReceiveBlockSize = 2048;

    SessionChannel();
    virtual ~SessionChannel();                                                      // 0
    virtual void destroy() = 0;                                                     // 1

    // Replaces the socket by a new one of the protocol, bound to the port
    // (0: one the system picks).  The socket's status passes up.
    ELurStatus open(ILurNetworkAddress::EProtocol protocol, uint16_t port);
    // Gives the PDU the next request id and encodes it for the target.
    // written (optional) receives the count of bindings the codec wrote,
    // also when it reports kLurRequestTooBig.  Null and *status on failure.
    ILurByteBuffer *encode(ILusPdu *pdu, ILusSnmpTarget *target, ELurStatus *status,
                           size_t *written);
    // The buffer's bytes from its start to its end.
    ELurStatus send(const ILurByteBuffer *buffer, const ILurNetworkAddress *destination);
    // One datagram within timeout_ms: a buffer owning exactly the received
    // bytes, and the sender in *source (owned by the caller).  Null and
    // *status (kLurTimeout when nothing came) otherwise; for a datagram too
    // large for kReceiveBlockSize, kLurReceiveFailed with its sender in
    // *source when the sender is known.
    ILurByteBuffer *receive(int32_t timeout_ms, ILurNetworkAddress **source, ELurStatus *status);
    // One datagram within timeout_ms decoded into a new packet (*out, owned
    // by the caller) whose target's address is the sender's.  Any failure
    // answers its status and hands out nothing.
    ELurStatus receive_trap(int32_t timeout_ms, ILusSnmpPacket **out);
    // Decodes one datagram into the PDU and the target.
    ELurStatus decode(ILurByteBuffer *raw, ILusPdu *pdu, ILusSnmpTarget *target);
    // Encodes with a new request id and sends once, without waiting; the
    // status of the send.
    ELurStatus send_only(ILusPdu *pdu, ILusSnmpTarget *target);

protected:
    ILurDataGramSocket *socket() const { return m_socket; }

private:
    SessionChannel(const SessionChannel &) = delete;
    SessionChannel &operator=(const SessionChannel &) = delete;

    ILurDataGramSocket *m_socket;   // owned; the socket of the last exchange
};
