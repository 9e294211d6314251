/*
 * Builds BER messages by hand and runs the codec registry's encode and decode on them. Elements
 * are put together from the inside out, since lus_tlv needs the finished content to know its
 * length. The messages don't go through the encoder, so a decode test doesn't depend on it. Both
 * run functions make their own buffer and release it before returning, while the PDU and target
 * stay with the caller.
 */
#include "LusCodecTestUtil.h"

#include <string.h>

CBytes lus_tlv(uint8_t tag, const CBytes &content)
{
    CBytes out{tag};
    size_t n = content.size();
    // Below 128 the length is one octet. From there on it is the fewest big-endian octets, led by
    // 0x80 plus their number: 300 gives 82 01 2C.
    if (n < 128) {
        out.push_back(static_cast<unsigned char>(n));
    } else {
        CBytes length;
        for (size_t v = n; v != 0; v >>= 8)
            length.insert(length.begin(), static_cast<unsigned char>(v));
        out.push_back(static_cast<unsigned char>(0x80 + length.size()));
        out.insert(out.end(), length.begin(), length.end());
    }
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

CBytes lus_cat(const CBytes &a, const CBytes &b)
{
    CBytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

namespace {

CBytes integer(int32_t v)
{
    CBytes content;
    uint32_t u = static_cast<uint32_t>(v);
    int n = 4;
    // Drops the leading octet while it and the top bit of the next are nine equal bits. 128 stays
    // 00 80, because 80 alone would read as -128, and -1 shrinks to FF.
    while (n > 1) {
        uint32_t top9 = (u >> ((n - 1) * 8 - 1)) & 0x1FFu;
        if (top9 != 0 && top9 != 0x1FFu)
            break;
        --n;
    }
    for (int i = n - 1; i >= 0; --i)
        content.push_back(static_cast<unsigned char>(u >> (i * 8)));
    return lus_tlv(0x02, content);
}

}  // namespace

CBytes lus_message(int version, const char *community, uint8_t pdu_tag, int32_t request_id,
                   int32_t error_status, int32_t error_index, const CBytes &varbinds)
{
    CBytes pdu = lus_cat(lus_cat(integer(request_id), integer(error_status)), integer(error_index));
    pdu = lus_cat(pdu, lus_tlv(0x30, varbinds));
    CBytes body = integer(version);
    body = lus_cat(body, lus_tlv(0x04, CBytes(community, community + strlen(community))));
    body = lus_cat(body, lus_tlv(pdu_tag, pdu));
    return lus_tlv(0x30, body);
}

CBytes lus_response_with_value(const CBytes &value_element)
{
    CBytes varbind = lus_tlv(0x30, lus_cat(lus_hex("06 01 2b"), value_element));
    return lus_message(0, "public", 0xA2, 1, 0, 0, varbind);
}

ILusCommunityTarget *lus_test_target(int version, const char *community, size_t max_size)
{
    ILusCommunityTarget *target = lus_create_community_target();
    target->set_version(static_cast<ELusSnmpVersion>(version));
    target->set_community(community);
    target->set_max_message_size(max_size);
    return target;
}

CEncoded lus_encode(ILusPdu *pdu, ILusSnmpTarget *target)
{
    // The preset count stays recognisable if encode leaves it unwritten.
    CEncoded out{kLurFailed, 12345, {}};
    ILurByteBuffer *buffer = lur_create_byte_buffer();
    out.status = lus_translator_registry_instance()->encode(pdu, target, buffer, &out.count);
    if (out.status == kLurOk)
        out.bytes.assign(buffer->start(), buffer->start() + buffer->remaining());
    buffer->release();
    return out;
}

ELurStatus lus_decode(const CBytes &bytes, ILusPdu *pdu, ILusSnmpTarget *target)
{
    ILurByteBuffer *buffer = lur_create_byte_buffer();
    // A copy of its own, so that a read past the end shows in the sanitizers.
    unsigned char *copy = new unsigned char[bytes.empty() ? 1 : bytes.size()];
    // data() of an empty vector may be null, which memcpy must not be given even for zero bytes.
    if (!bytes.empty())
        memcpy(copy, bytes.data(), bytes.size());
    // The buffer takes over the array here, so nothing below deletes it.
    buffer->attach(copy, bytes.size(), ILurByteBuffer::kOwnedNew);
    ELurStatus status =
        lus_translator_registry_instance()->decode(buffer, pdu, target, kTargetKindNone);
    buffer->release();
    return status;
}
