/*
 * Holds one datagram socket and moves SNMP messages through it: PDUs are encoded into byte buffers
 * and sent, and datagrams are received into byte buffers and decoded. open() must succeed before
 * anything is sent or received, since both use the socket it stores. A returned buffer belongs to
 * the caller, as does the sender's address when it was asked for. receive_trap() and send_only()
 * chain these steps for traffic in one direction, while an exchange with an answer combines them
 * itself.
 */
#include "SessionChannel.h"

#include <string.h>
#include <new>
#include "ILurByteBuffer.h"
#include "ILurDataGramSocket.h"
#include "CLurAutoRelease.h"
#include "ILusPdu.h"
#include "ILusSnmpPacket.h"
#include "ILusSnmpTarget.h"
#include "ILusTranslatorRegistry.h"
#include "LurRequestId.h"

SessionChannel::SessionChannel() : m_socket(nullptr) {}

SessionChannel::~SessionChannel()
{
    if (m_socket != nullptr)
        m_socket->destroy();
}

ELurStatus SessionChannel::open(ILurNetworkAddress::EProtocol protocol, uint16_t port)
{
    // The old socket goes first, so a fixed local port is given up before it is asked for again.
    // Clearing the pointer keeps the destructor from destroying that socket twice if the creation
    // below fails.
    if (m_socket != nullptr) {
        m_socket->destroy();
        m_socket = nullptr;
    }
    // Port 0 means that the caller has no preference about the local port.
    if (port != 0)
        return lur_create_datagram_socket_on_port(protocol, port, &m_socket);
    return lur_create_datagram_socket(protocol, &m_socket);
}

ILurByteBuffer *SessionChannel::encode(ILusPdu *pdu, ILusSnmpTarget *target, ELurStatus *status,
                                       size_t *written)
{
    if (written != nullptr)
        *written = 0;
    if (pdu == nullptr || target == nullptr) {
        lur_set_status(status, kLurBadArgument);
        return nullptr;
    }
    ELurStatus result = kLurOk;
    ILurByteBuffer *buffer = lur_create_byte_buffer(&result);
    if (buffer == nullptr) {
        lur_set_status(status, result != kLurOk ? result : kLurNoMemory);
        return nullptr;
    }
    // Every encoding gives the PDU a new request id, replacing the one it had. Replies are later
    // compared with this stored id, so encoding again would make answers to the earlier message
    // mismatch.
    pdu->set_request_id(lur_next_request_id());
    size_t count = 0;
    result = lus_translator_registry_instance()->encode(pdu, target, buffer, &count);
    // Handed out before the result is checked, because the count matters most on overflow:
    // _send_and_receive() derives the number of parts from it.
    if (written != nullptr)
        *written = count;
    if (result != kLurOk) {
        buffer->release();
        lur_set_status(status, result);
        return nullptr;
    }
    lur_set_status(status, kLurOk);
    return buffer;
}

ELurStatus SessionChannel::send(const ILurByteBuffer *buffer, const ILurNetworkAddress *destination)
{
    if (buffer == nullptr || destination == nullptr)
        return kLurBadArgument;
    if (m_socket == nullptr)
        return kLurNotInitialized;
    return m_socket->send(buffer->start(), static_cast<int32_t>(buffer->remaining()), destination);
}

ILurByteBuffer *SessionChannel::receive(int32_t timeout_ms, ILurNetworkAddress **source,
                                        ELurStatus *status)
{
    if (source != nullptr)
        *source = nullptr;
    if (m_socket == nullptr) {
        lur_set_status(status, kLurNotInitialized);
        return nullptr;
    }
    // The non-throwing new turns a lack of memory into a status instead of an exception.
    unsigned char *block = new (std::nothrow) unsigned char[kReceiveBlockSize];
    if (block == nullptr) {
        lur_set_status(status, kLurNoMemory);
        return nullptr;
    }
    int32_t received = 0;
    ILurNetworkAddress *sender = nullptr;
    ELurStatus result = m_socket->receive(block, kReceiveBlockSize, timeout_ms, &received, &sender);
    // The reported length is checked against the block before it is used as an allocation and copy
    // size.
    if (result == kLurOk && (received < 0 || received > kReceiveBlockSize))
        result = kLurReceiveFailed;
    if (result != kLurOk) {
        delete[] block;
        // The sender of a datagram too large for the block goes to the caller.
        if (source != nullptr && result == kLurReceiveFailed)
            *source = sender;
        else if (sender != nullptr)
            sender->destroy();
        lur_set_status(status, result);
        return nullptr;
    }
    ILurByteBuffer *raw = lur_create_byte_buffer(&result);
    if (raw == nullptr) {
        delete[] block;
        // No buffer can be returned, so the sender is freed here and *source stays null.
        if (sender != nullptr)
            sender->destroy();
        lur_set_status(status, result != kLurOk ? result : kLurNoMemory);
        return nullptr;
    }
    // Keep only the received bytes; when the smaller block cannot be had the
    // large one serves with the received length.
    if (received > 0) {
        unsigned char *exact = new (std::nothrow) unsigned char[received];
        if (exact != nullptr) {
            memcpy(exact, block, static_cast<size_t>(received));
            delete[] block;
            block = exact;
        }
    }
    // The buffer takes over the block, so it is not deleted here. An empty datagram skips the copy
    // above and is passed on with length 0.
    raw->attach(block, static_cast<size_t>(received), ILurByteBuffer::kOwnedNew);
    if (source != nullptr)
        *source = sender;
    else if (sender != nullptr)
        sender->destroy();
    lur_set_status(status, kLurOk);
    return raw;
}

// Waits for one datagram on the socket that is already open, so the caller must have opened it on
// the port where traps arrive.
ELurStatus SessionChannel::receive_trap(int32_t timeout_ms, ILusSnmpPacket **out)
{
    if (out == nullptr)
        return kLurBadArgument;
    *out = nullptr;
    ELurStatus status = kLurOk;
    ILurNetworkAddress *source = nullptr;
    ILurByteBuffer *raw = receive(timeout_ms, &source, &status);
    // A failed receive may still name the sender (a datagram too large for
    // the block): it is ours to free either way.
    CLurAutoRelease<ILurNetworkAddress> sender(source);
    if (raw == nullptr)
        return status;
    ILusSnmpPacket *packet = lus_create_packet(&status);
    if (packet == nullptr) {
        raw->release();
        return status != kLurOk ? status : kLurNoMemory;
    }
    // The new packet is filled with both PDU and target, the target as a community target.
    status = lus_translator_registry_instance()->decode_packet(raw, packet, kCommunityTarget);
    raw->release();
    // The target's address is taken from the datagram's sender. A packet that decoded without a
    // target has nowhere to keep it and counts as a decode error.
    if (status == kLurOk)
        status = packet->get_target() != nullptr ? packet->get_target()->set_address(sender.get())
                                                 : kLurDecodeError;
    if (status != kLurOk) {
        packet->release();
        return status;
    }
    *out = packet;
    return kLurOk;
}

ELurStatus SessionChannel::decode(ILurByteBuffer *raw, ILusPdu *pdu, ILusSnmpTarget *target)
{
    if (raw == nullptr || pdu == nullptr || target == nullptr)
        return kLurBadArgument;
    // The target is always given, so the codec creates none.
    return lus_translator_registry_instance()->decode(raw, pdu, target, kTargetKindNone);
}

// Sends once and does not wait, so success says only that the socket took the message. It does not
// open a socket: without an earlier open(), send() answers kLurNotInitialized.
ELurStatus SessionChannel::send_only(ILusPdu *pdu, ILusSnmpTarget *target)
{
    if (pdu == nullptr || target == nullptr || target->get_address() == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    ILurByteBuffer *message = encode(pdu, target, &status, nullptr);
    if (message == nullptr)
        return status;
    status = send(message, target->get_address());
    message->release();
    return status;
}
