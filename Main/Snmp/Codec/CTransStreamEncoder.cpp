/*
 * Encodes an SNMP packet from its last byte to its first, so each length is known by the time it
 * has to be written. Every nested element follows one pattern: note the cursor, write the content
 * in reverse field order, then let close_element put the length and tag in front. visit_packet
 * drives the work, PDU first and target second, and the values and the target call back through
 * accept. All visits share one writer, whose overflow state is turned into kLurRequestTooBig at
 * the end of each enclosing structure.
 */
#include "CTransStreamEncoder.h"

#include <string.h>
#include <new>
#include "ILurByteBuffer.h"
#include "ILusCommunityTarget.h"
#include "ILusOid.h"
#include "ILusPdu.h"
#include "ILusSnmpPacket.h"
#include "ILusSnmpValue.h"
#include "ILusVarBind.h"
#include "ILusVarBindList.h"
#include "LusBer.h"
#include "LusSnmpLog.h"

namespace {

// The snmpTraps OID, under which the generic traps are named.
const char kSnmpTraps[] = "1.3.6.1.6.3.1.1.5";

// A sub-identifier's text: its leading decimal digits, modulo 2^32.
uint32_t read_subid(const char *p, const char *end)
{
    // Text that does not start with a digit, or an empty range, gives 0.
    uint32_t value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
        value = value * 10u + static_cast<uint32_t>(*p - '0');
    return value;
}

}  // namespace

ELurStatus CTransStreamEncoder::visit_packet(ILusSnmpPacket *packet)
{
    ILusSnmpTarget *target = packet != nullptr ? packet->get_target() : nullptr;
    ILusPdu *pdu = packet != nullptr ? packet->get_pdu() : nullptr;
    if (target == nullptr || pdu == nullptr || m_buffer == nullptr)
        return kLurBadArgument;
    // Must be set before visit_pdu, which picks the PDU tag by version, and before the target
    // visit, which writes it.
    m_version = target->get_version();
    m_count = 0;
    // A buffer that cannot be had is a message that does not fit: nothing
    // is written into whatever the buffer held before.
    if (!m_buffer->allocate(target->get_max_message_size()))
        return kLurRequestTooBig;
    m_writer.reset(m_buffer->data(), m_buffer->size());
    // Each message starts with empty memos, so no OID is matched against one from an earlier
    // packet.
    m_last_name = CBerOidMemo();
    m_last_value = CBerOidMemo();

    // The PDU is the last field of the message, so it is written first.
    ELurStatus status = visit_pdu(pdu);
    if (status != kLurOk)
        return status;
    status = target->accept(this);
    if (status != kLurOk)
        return status;
    // Marking from the writer's end makes the outer sequence cover everything written so far.
    m_writer.close_element(m_writer.end(), kBerSequence);
    // The target visit returns kLurOk even when its bytes did not fit, so overflow has to be
    // checked again here.
    if (m_writer.overflow())
        return kLurRequestTooBig;
    // Reached only on success; after a failure the start is not moved to a partial message.
    m_buffer->set_start(static_cast<size_t>(m_writer.cursor()));
    return kLurOk;
}

ELurStatus CTransStreamEncoder::visit_community_target(ILusCommunityTarget *target)
{
    // A null community becomes an octet string of length 0.
    const char *community = target->get_community();
    int64_t mark = m_writer.cursor();
    if (community != nullptr)
        m_writer.put_bytes(community, strlen(community));
    m_writer.close_element(mark, kBerOctetString);
    put_integer(kBerInteger, m_version);
    return kLurOk;
}

// The error makes visit_packet stop, although the PDU has already been written by then.
ELurStatus CTransStreamEncoder::visit_usm_target(ILusUsmTarget *)
{
    return kLurNotSupported;
}

ELurStatus CTransStreamEncoder::visit_pdu(ILusPdu *pdu)
{
    // Encoding can change the PDU: a missing list is replaced by a new one, which stays set even
    // if a later step fails.
    if (pdu->get_varbind_list() == nullptr) {
        ELurStatus status = kLurOk;
        ILusVarBindList *list = lus_create_varbind_list(&status);
        if (list == nullptr)
            return status != kLurOk ? status : kLurNoMemory;
        pdu->set_varbind_list(list);
    }
    int64_t mark = m_writer.cursor();
    ELurStatus status = visit_varbind_list(pdu->get_varbind_list());
    if (status != kLurOk)
        return status;
    // The bindings end the PDU, so the fields that precede them are written after them.
    status = lus_translate_pdu_body(this, pdu);
    if (status != kLurOk)
        return status;
    m_writer.close_element(mark, lus_ber_pdu_tag(pdu->get_type(), m_version));
    return overflow_status();
}

ELurStatus CTransStreamEncoder::visit_varbind_list(ILusVarBindList *list)
{
    int64_t mark = m_writer.cursor();
    size_t n = list->count();
    // Counts down from n to 1 because an unsigned index cannot pass below 0; an empty list gives
    // an empty sequence.
    for (size_t i = n; i > 0; --i) {
        ELurStatus status = visit_varbind(list->get_at(i - 1));
        if (status != kLurOk)
            return status;
        // Bindings finished, counted from the tail. With n = 3 and a failure at index 1, i was 3
        // on the last good pass, so the count stays 1.
        m_count = n - i + 1;
    }
    m_writer.close_element(mark, kBerSequence);
    return overflow_status();
}

ELurStatus CTransStreamEncoder::visit_varbind(ILusVarBind *varbind)
{
    ILusOid *name = varbind != nullptr ? varbind->get_oid() : nullptr;
    ILusSnmpValue *value = varbind != nullptr ? varbind->get_value() : nullptr;
    if (name == nullptr || value == nullptr)
        return kLurBadArgument;
    int64_t mark = m_writer.cursor();
    // The value goes before the name because the name comes first in the finished binding.
    ELurStatus status = value->accept(this);
    if (status != kLurOk)
        return status;
    status = put_oid(name, &m_last_name);
    if (status != kLurOk)
        return status;
    m_writer.close_element(mark, kBerSequence);
    // Checking after each binding ends a long list at the first one that does not fit.
    return overflow_status();
}

ELurStatus CTransStreamEncoder::visit_pdu_header(ILusPdu *pdu)
{
    // Backwards: error index, error status, request id.
    put_integer(kBerInteger, static_cast<int32_t>(static_cast<uint32_t>(
                                 static_cast<uint64_t>(static_cast<int64_t>(pdu->get_error_index())))));
    put_integer(kBerInteger, pdu->get_error_status());
    put_integer(kBerInteger, pdu->get_request_id());
    return kLurOk;
}

// Splits the trap OID's text from its end. For 1.3.9.0.7 the last part is 7, the part before it is
// 0 and the prefix is 1.3.9, which gives enterprise 1.3.9, generic 6 and specific 7.
ELurStatus CTransStreamEncoder::visit_trap_v1_header(ILusPdu *pdu)
{
    ILusSnmpValue *time_stamp = pdu->get_time_stamp();
    ILusOid *trap_oid = pdu->get_trap_oid();
    if (time_stamp == nullptr || trap_oid == nullptr)
        return kLurBadArgument;
    size_t n = 0;
    const char *text = reinterpret_cast<const char *>(trap_oid->get_bytes(&n));
    if (text == nullptr || n == 0)
        return kLurBadArgument;
    // The trap OID is the identity, 0 and a number.
    const char *end = text + n;
    const char *last_dot = end;
    while (last_dot > text && last_dot[-1] != '.')
        --last_dot;
    if (last_dot == text)
        return kLurBadArgument;   // one sub-identifier only
    // Steps from the first digit of the last part onto the dot, which ends the part before it.
    --last_dot;
    const char *zero = last_dot;
    while (zero > text && zero[-1] != '.')
        --zero;
    if (read_subid(zero, last_dot) != 0)
        return kLurBadArgument;
    uint32_t last = read_subid(last_dot + 1, end);
    // The extra 1 drops the dot before the zero part; with nothing before that part the enterprise
    // is empty.
    size_t prefix_length = zero > text ? static_cast<size_t>(zero - 1 - text) : 0;

    int32_t generic = 6;
    int32_t specific = static_cast<int32_t>(last);
    // Comparing lengths first keeps memcmp inside the text and rejects a longer OID that merely
    // begins the same way.
    if (prefix_length == sizeof kSnmpTraps - 1 && memcmp(text, kSnmpTraps, prefix_length) == 0) {
        // Trap numbers under this OID start at 1 and generic codes at 0, so 3 becomes 2.
        generic = static_cast<int32_t>(last - 1u);
        specific = 0;
    }
    // Backwards: time-stamp, specific trap, generic trap, agent address,
    // enterprise.
    put_unsigned(kBerTimeTicks, time_stamp->get_uint());
    put_integer(kBerInteger, specific);
    put_integer(kBerInteger, generic);
    static const unsigned char kNoAgentAddress[] = {kBerIpAddress, 4, 0, 0, 0, 0};
    m_writer.put_bytes(kNoAgentAddress, sizeof kNoAgentAddress);
    return put_oid_text(text, prefix_length, nullptr);
}

ELurStatus CTransStreamEncoder::put_oid_text(const char *text, size_t n, CBerOidMemo *memo)
{
    int64_t mark = m_writer.cursor();
    // Empty text skips the content and leaves an identifier of length 0.
    if (n != 0 && !m_writer.put_oid_content(text, n, memo)) {
        lus_snmp_log(kError, "encode error:oid size is 1.");
        return kLurBadArgument;
    }
    m_writer.close_element(mark, kBerObjectId);
    return kLurOk;
}

void CTransStreamEncoder::put_integer(uint8_t tag, int32_t value)
{
    // The cast turns negatives into large numbers, so only 0 to 127 pass. 128 needs a leading zero
    // byte to stay positive and takes the general path.
    if (static_cast<uint32_t>(value) < 0x80u) {
        // The header's small numbers: tag, length 1 and the byte.
        m_writer.put_byte(static_cast<uint8_t>(value));
        m_writer.put_byte(1);
        m_writer.put_byte(tag);
        return;
    }
    uint32_t n = lus_ber_signed_length(value);
    m_writer.put_number(static_cast<uint32_t>(value), n);
    m_writer.put_byte(static_cast<uint8_t>(n));
    m_writer.put_byte(tag);
}

void CTransStreamEncoder::put_unsigned(uint8_t tag, uint32_t value)
{
    uint32_t n = lus_ber_unsigned_length(value);
    m_writer.put_number(value, n);
    // A single length byte is enough, as the content is never near 128 bytes.
    m_writer.put_byte(static_cast<uint8_t>(n));
    m_writer.put_byte(tag);
}

ELurStatus CTransStreamEncoder::put_value_bytes(ILusSnmpValue *value)
{
    size_t n = 0;
    ELurStatus status = kLurOk;
    const unsigned char *bytes = value->get_bytes(&n, &status);
    // Checked before anything is written, so a failed read adds no bytes.
    if (status != kLurOk)
        return status;
    int64_t mark = m_writer.cursor();
    m_writer.put_bytes(bytes, n);
    m_writer.close_element(mark, static_cast<uint8_t>(value->get_type()));
    return kLurOk;
}

ELurStatus CTransStreamEncoder::visit_oid(ILusOid *oid)
{
    return put_oid(oid, &m_last_value);
}

ELurStatus CTransStreamEncoder::put_oid(ILusOid *oid, CBerOidMemo *memo)
{
    size_t n = 0;
    const char *text = reinterpret_cast<const char *>(oid->get_bytes(&n));
    // A null text counts as empty whatever length was reported.
    return put_oid_text(text, text != nullptr ? n : 0, memo);
}

ELurStatus CTransStreamEncoder::visit_octet_string(ILusSnmpValue *value)
{
    return put_value_bytes(value);
}

ELurStatus CTransStreamEncoder::visit_integer(ILusSnmpValue *value)
{
    put_integer(kBerInteger, value->get_int());
    return kLurOk;
}

ELurStatus CTransStreamEncoder::visit_null(ILusSnmpValue *)
{
    m_writer.put_byte(0);
    m_writer.put_byte(kBerNull);
    return kLurOk;
}

ELurStatus CTransStreamEncoder::visit_counter32(ILusSnmpValue *value)
{
    return visit_gauge32(value);
}

ELurStatus CTransStreamEncoder::visit_gauge32(ILusSnmpValue *value)
{
    // The tag comes from the value's own type, which lets counters and time ticks share this
    // method and keep their tags.
    put_unsigned(static_cast<uint8_t>(value->get_type()), value->get_uint());
    return kLurOk;
}

ELurStatus CTransStreamEncoder::visit_timeticks(ILusSnmpValue *value)
{
    return visit_gauge32(value);
}

ELurStatus CTransStreamEncoder::visit_counter64(ILusSnmpValue *value)
{
    uint32_t high = value->get_high();
    uint32_t low = value->get_low();
    uint32_t n = lus_ber_counter64_length(high, low);
    uint64_t number = (static_cast<uint64_t>(high) << 32) | low;
    // With the top bit set, eight bytes would read as negative, so a ninth, zero byte is needed.
    // For high 0x80000000 and low 0, the content is 00 80 and seven more zero bytes.
    if (n == 9) {
        m_writer.put_number(number, 8);
        m_writer.put_byte(0);
    } else {
        m_writer.put_number(number, n);
    }
    m_writer.put_byte(static_cast<uint8_t>(n));
    m_writer.put_byte(kBerCounter64);
    return kLurOk;
}

ELurStatus CTransStreamEncoder::visit_ip_address(ILusSnmpValue *value)
{
    return put_value_bytes(value);
}

ELurStatus CTransStreamEncoder::visit_ipv6_address(ILusSnmpValue *value)
{
    return put_value_bytes(value);
}

ELurStatus CTransStreamEncoder::visit_udp_address(ILusSnmpValue *)
{
    // The status passes up through the binding and the list, so one such value fails the whole
    // message.
    return kLurNotSupported;
}

ELurStatus CTransStreamEncoder::visit_ipx_address(ILusSnmpValue *)
{
    return kLurNotSupported;
}

ELurStatus CTransStreamEncoder::visit_exception(ILusSnmpValue *value)
{
    // The tag alone carries the meaning, so the content is empty.
    m_writer.put_byte(0);
    m_writer.put_byte(static_cast<uint8_t>(value->get_type()));
    return kLurOk;
}
