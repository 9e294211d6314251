// libFuzzer target of the BER decoder: every input is decoded as a received
// datagram, into new objects and into objects a previous message left, and
// a message that decodes is encoded again.  Nothing may read or write
// outside its buffer, leak or trip the undefined-behaviour checks.
#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <new>
#include "ILurByteBuffer.h"
#include "ILusCommunityTarget.h"
#include "ILusPdu.h"
#include "ILusSnmpPacket.h"
#include "ILusTranslatorRegistry.h"

namespace {

ILurByteBuffer *buffer_of(const uint8_t *data, size_t size)
{
    ILurByteBuffer *buffer = lur_create_byte_buffer();
    // A copy of exactly the input's size, so that reads past it are caught.
    unsigned char *copy = new (std::nothrow) unsigned char[size != 0 ? size : 1];
    if (size != 0)
        memcpy(copy, data, size);
    buffer->attach(copy, size, ILurByteBuffer::kOwnedNew);
    return buffer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ILusTranslatorRegistry *registry = lus_translator_registry_instance();
    ILurByteBuffer *buffer = buffer_of(data, size);

    ILusSnmpPacket *packet = lus_create_packet();
    ELurStatus status = registry->decode_packet(buffer, packet, kCommunityTarget);
    if (status == kLurOk) {
        // Reusing what the first decode left, as a session does.
        registry->decode_packet(buffer, packet, kTargetKindNone);
        packet->get_target()->set_max_message_size(size + 64);
        ILurByteBuffer *out = lur_create_byte_buffer();
        size_t count = 0;
        registry->encode_packet(packet, out, &count);
        out->release();
    }
    int32_t error_status = 0;
    int32_t request_id = 0;
    registry->peek(buffer, &error_status, &request_id, kCommunityTarget);

    packet->release();
    buffer->release();
    return 0;
}
