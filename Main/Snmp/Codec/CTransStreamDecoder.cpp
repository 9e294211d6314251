/*
 * Decodes one received SNMP message into the target and PDU of a packet, refilling objects that
 * are there and creating those that are missing. visit_packet settles where the message ends, then
 * the target's accept comes back for version and community, and visit_pdu reads the PDU: first the
 * header for its type, then the bindings, whose values come back through accept to the visit for
 * their type. All steps share m_reader and its cursor, so they must run in the order of the
 * message. The version has to be read before the PDU, because it selects the trap header. The
 * first failure ends the decoding, and what was stored before it stays.
 */
#include "CTransStreamDecoder.h"

#include <string.h>
#include <new>
#include "ILurByteBuffer.h"
#include "ILusCommunityTarget.h"
#include "ILusOid.h"
#include "ILusPdu.h"
#include "ILusSnmpPacket.h"
#include "ILusSnmpValue.h"
#include "ILusVarBind.h"
#include "CLusVarBindList.h"
#include "ILusVarBindList.h"
#include "LusBer.h"
#include "LusSnmpLog.h"

namespace {

// The name of the generic traps, to which generic + 1 is appended.
const char kGenericTrapPrefix[] = "1.3.6.1.6.3.1.1.5.0";

// Texts up to this size are built on the stack.
const size_t kStackText = 512;

// The two digits of v, from 0 to 99, stand at 2 * v: those of 47 at offsets 94 and 95.
const char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes value in decimal at out; answers the number of characters.
inline size_t put_decimal(char *out, uint32_t value)
{
    if (value < 10u) {
        out[0] = static_cast<char>('0' + value);
        return 1;
    }
    if (value < 100u) {
        out[0] = kDigitPairs[2 * value];
        out[1] = kDigitPairs[2 * value + 1];
        return 2;
    }
    // The number of digits is found first, so that the text can be filled from its right end two
    // digits at a time. For 12345 n is 5: 45 goes to offsets 3 and 4, 23 to 1 and 2, and the
    // remaining 1 to offset 0. No zero byte is appended.
    size_t n = value < 1000u ? 3 : value < 10000u ? 4 : value < 100000u ? 5 : value < 1000000u ? 6
             : value < 10000000u ? 7 : value < 100000000u ? 8 : value < 1000000000u ? 9 : 10;
    char *p = out + n;
    while (value >= 100u) {
        uint32_t pair = value % 100u;
        value /= 100u;
        p -= 2;
        p[0] = kDigitPairs[2 * pair];
        p[1] = kDigitPairs[2 * pair + 1];
    }
    if (value >= 10u) {
        p[-2] = kDigitPairs[2 * value];
        p[-1] = kDigitPairs[2 * value + 1];
    } else {
        p[-1] = static_cast<char>('0' + value);
    }
    return n;
}

// A scratch text on the stack, on the heap when it is larger.
class CScratchText {
public:
    // get() answers null when the heap has no room, so a user must test it before writing. Up to
    // kStackText characters this cannot happen.
    explicit CScratchText(size_t n)
        : m_heap(n > kStackText ? new (std::nothrow) char[n] : nullptr),
          m_text(n > kStackText ? m_heap : m_stack)
    {
    }
    ~CScratchText() { delete[] m_heap; }
    char *get() const { return m_text; }

private:
    // A copy would delete the same heap block again, or point into the stack array of the
    // original.
    CScratchText(const CScratchText &) = delete;
    CScratchText &operator=(const CScratchText &) = delete;
    char m_stack[kStackText];
    // Must stay declared before m_text, whose initialiser reads it: members are initialised in the
    // order of their declaration.
    char *m_heap;
    char *m_text;
};

// The number of elements from p to end, as far as their lengths can be read.
size_t count_elements(const unsigned char *p, const unsigned char *end)
{
    // The result only sizes a reservation, so an unreadable length ends the count instead of
    // raising an error. The bytes 30 03, three content bytes and 30 00 count as 2. Every round
    // moves p by at least two bytes, so the loop ends.
    size_t n = 0;
    while (end - p >= 2) {
        uint64_t length = p[1];
        p += 2;
        if (length >= 0x80u) {
            size_t bytes = length & 0x7Fu;
            // One to four length bytes are accepted, and only when they are all there: 82 01 00
            // gives bytes 2 and length 256.
            if (bytes == 0 || bytes > 4 || static_cast<size_t>(end - p) < bytes)
                break;
            length = 0;
            for (size_t i = 0; i < bytes; ++i)
                length = (length << 8) | *p++;
        }
        // Compared before p moves, so that p never passes end.
        if (length > static_cast<uint64_t>(end - p))
            break;
        p += length;
        ++n;
    }
    return n;
}

}  // namespace

ELurStatus CTransStreamDecoder::visit_packet(ILusSnmpPacket *packet)
{
    if (packet == nullptr || m_buffer == nullptr)
        return kLurBadArgument;
    const unsigned char *start = m_buffer->start();
    m_reader.reset(start, m_buffer->data() + m_buffer->size());

    uint32_t length = 0;
    ELurStatus status = m_reader.expect_tag_length(kBerSequence, nullptr, &length);
    if (status != kLurOk)
        return status;
    // The size of the outer tag and length plus the content they announce, in 64 bits so that a
    // large length cannot wrap. With 30 03 at the start and 7 bytes received, message is 5 and the
    // last two bytes are cut off.
    uint64_t message = static_cast<uint64_t>(m_reader.cursor() - start) + length;
    uint64_t received = static_cast<uint64_t>(m_reader.end() - start);
    if (message < received) {
        lus_snmp_log(kInfo, "received packet is redundancy. be cut down.");
        // The cut is needed because visit_pdu and visit_varbind_list demand that their lengths
        // equal what remains; bytes behind the message would make both fail.
        m_reader.cut(start + message);
    } else if (message > received) {
        lus_snmp_log(kError, "decode error: lack of received packet. can't go on decoding any more.");
        return kLurDecodeError;
    }

    ILusSnmpTarget *target = packet->get_target();
    if (target == nullptr) {
        if (m_translate_type == kTargetKindNone) {
            lus_snmp_log(kError, "decode error: unknown translate type.");
            return kLurBadArgument;
        }
        target = lus_create_target(m_translate_type, &status);
        if (target == nullptr)
            return status;
        // The packet gets the new target at once, so none of the returns below has to release it;
        // the PDU is handled alike.
        packet->set_target(target);
    }
    ILusPdu *pdu = packet->get_pdu();
    if (pdu == nullptr) {
        pdu = lus_create_pdu(&status);
        if (pdu == nullptr)
            return status;
        packet->set_pdu(pdu);
    }
    // Calls back the visit for the kind of target, which must leave the cursor on the PDU's tag,
    // where visit_pdu goes on.
    status = target->accept(this);
    if (status != kLurOk)
        return status;
    return visit_pdu(pdu);
}

ELurStatus CTransStreamDecoder::visit_community_target(ILusCommunityTarget *target)
{
    int32_t number = 0;
    ELurStatus status = get_integer_element(kBerInteger, &number);
    if (status != kLurOk)
        return status;
    // A negative answer marks a version number that is not supported; nothing is stored in the
    // target then.
    int32_t version = lus_ber_version(number);
    if (version < 0) {
        lus_snmp_log(kError, "decode error: unsupported snmp version.");
        return kLurDecodeError;
    }
    target->set_version(static_cast<ELusSnmpVersion>(version));
    // lus_translate_pdu_body reads this through get_version to choose between the trap headers.
    m_version = version;

    uint32_t n = 0;
    status = m_reader.expect_tag_length(kBerOctetString, nullptr, &n);
    if (status != kLurOk)
        return status;
    // The bytes are lent from the message and carry no terminating zero, hence the copy further
    // down.
    const unsigned char *bytes = m_reader.take(n);
    if (bytes == nullptr)
        return kLurDecodeError;
    // The community is a text: it ends at the first zero byte.
    const void *nul = memchr(bytes, 0, n);
    // With 4 bytes of which the third is zero, length is 2, yet take has moved the cursor past all
    // 4.
    size_t length = nul != nullptr ? static_cast<size_t>(static_cast<const unsigned char *>(nul) - bytes) : n;
    const char *held = target->get_community();
    // The lengths are compared first, so memcmp never reads beyond the held text.
    if (held != nullptr && strlen(held) == length && memcmp(held, bytes, length) == 0)
        return kLurOk;   // an answer to our own request carries our community
    CScratchText text(length + 1);
    if (text.get() == nullptr)
        return kLurNoMemory;
    memcpy(text.get(), bytes, length);
    text.get()[length] = '\0';
    return target->set_community(text.get());
}

// The refusal comes back through accept and ends visit_packet before the PDU is touched.
ELurStatus CTransStreamDecoder::visit_usm_target(ILusUsmTarget *)
{
    return kLurNotSupported;
}

ELurStatus CTransStreamDecoder::visit_pdu(ILusPdu *pdu)
{
    ELurStatus status = kLurOk;
    uint8_t tag = m_reader.get_byte(&status);
    if (status != kLurOk)
        return status;
    ELusPduType type = lus_ber_pdu_type(tag);
    // Stored before the check, so after an unknown tag the PDU holds kPduNone.
    pdu->set_type(type);
    if (type == kPduNone) {
        lus_snmp_log(kError, "decode error: unknown pdu type.");
        return kLurDecodeError;
    }
    uint32_t length = m_reader.get_length(&status);
    if (status != kLurOk)
        return status;
    // The PDU is the last element of the message, so it has to end exactly where the message,
    // already cut to size, ends.
    if (length != m_reader.remaining()) {
        lus_snmp_log(kError, "decode error: pdu length is wrong.");
        return kLurDecodeError;
    }
    status = lus_translate_pdu_body(this, pdu);
    // A peek stops here: the bindings stay unread and the PDU's list is neither created nor
    // changed.
    if (status != kLurOk || m_header_only)
        return status;

    ILusVarBindList *list = pdu->get_varbind_list();
    if (list == nullptr) {
        // Remembered in m_new_list as well, because visit_varbind_list recognises a list made here
        // by this pointer and may then call reserve on it.
        m_new_list = new (std::nothrow) CLusVarBindList();
        if (m_new_list == nullptr)
            return kLurNoMemory;
        list = m_new_list;
        pdu->set_varbind_list(list);
    }
    status = visit_varbind_list(list);
    if (status != kLurOk)
        return status;
    // Only a PDU other than a trap has its error passed on to the list. Otherwise all statuses are
    // set to 0, which also clears those left in a reused list by an earlier answer.
    if (type != kPduTrap && pdu->get_error_status() != 0)
        list->set_status_at(pdu->get_error_status(), pdu->get_error_index());
    else
        list->set_status_all(0);
    return kLurOk;
}

// Reads request id, error status and error index, in this order. Each is stored as soon as it is
// read, so after a failure the PDU keeps the fields before it.
ELurStatus CTransStreamDecoder::visit_pdu_header(ILusPdu *pdu)
{
    int32_t number = 0;
    ELurStatus status = get_integer_element(kBerInteger, &number);
    if (status != kLurOk)
        return status;
    pdu->set_request_id(number);
    if ((status = get_integer_element(kBerInteger, &number)) != kLurOk)
        return status;
    int32_t error_status = lus_ber_error_status(number);
    if (error_status < 0) {
        lus_snmp_log(kError, "decode error: error_status's value is wrong.");
        return kLurDecodeError;
    }
    pdu->set_error_status(error_status);
    if ((status = get_integer_element(kBerInteger, &number)) != kLurOk)
        return status;
    pdu->set_error_index(static_cast<intptr_t>(number));
    return kLurOk;
}

ELurStatus CTransStreamDecoder::visit_trap_v1_header(ILusPdu *pdu)
{
    ELurStatus status = kLurOk;
    ILusOid *trap_oid = pdu->get_trap_oid();
    if (trap_oid == nullptr) {
        trap_oid = lus_create_oid(&status);
        if (trap_oid == nullptr)
            return status;
        pdu->set_trap_oid(trap_oid);
    }
    // This reads the enterprise into the trap OID itself, where it serves as the base for an
    // enterprise-specific trap below.
    if ((status = visit_oid(trap_oid)) != kLurOk)
        return status;

    // The agent address is read and dropped.
    ILusSnmpValue *agent = lus_create_value(kSmiIpAddress, &status);
    // A temporary value is needed although the address is dropped: get_bytes_element takes the
    // expected tag from it and stores the bytes in it.
    if (agent == nullptr)
        return status;
    status = get_bytes_element(agent);
    // Released before the status is examined, so that a failed read does not leak it.
    agent->release();
    if (status != kLurOk)
        return status;

    int32_t generic = 0;
    int32_t specific = 0;
    if ((status = get_integer_element(kBerInteger, &generic)) != kLurOk ||
        (status = get_integer_element(kBerInteger, &specific)) != kLurOk)
        return status;
    // An enterprise-specific trap is named by the enterprise, a 0 and the specific number: with
    // specific 12, the parts 0 and 12 are appended to the OID read above.
    if (generic == 6) {
        if ((status = trap_oid->append_subid(0)) != kLurOk ||
            (status = trap_oid->append_subid(static_cast<uint32_t>(specific))) != kLurOk)
            return status;
    } else if (generic >= 0 && generic < 6) {
        if ((status = trap_oid->set_text(kGenericTrapPrefix)) != kLurOk ||
            (status = trap_oid->append_subid(static_cast<uint32_t>(generic) + 1u)) != kLurOk)
            return status;
    } else {
        lus_snmp_log(kError, "decode error: generic trap No. > 6. ");
        return kLurDecodeError;
    }

    ILusSnmpValue *time_stamp = pdu->get_time_stamp();
    if (time_stamp == nullptr) {
        time_stamp = lus_create_value(kSmiTimeTicks, &status);
        if (time_stamp == nullptr)
            return status;
        pdu->set_time_stamp(time_stamp);
    }
    uint32_t ticks = 0;
    if ((status = get_unsigned_element(kBerTimeTicks, &ticks)) != kLurOk)
        return status;
    return time_stamp->set_uint(ticks);
}

ELurStatus CTransStreamDecoder::visit_varbind_list(ILusVarBindList *list)
{
    uint32_t length = 0;
    ELurStatus status = m_reader.expect_tag_length(kBerSequence, nullptr, &length);
    if (status != kLurOk)
        return status;
    // The list is the last element of the PDU and must fill the rest of it. That is why the loop
    // below can run until nothing remains, without an end of its own.
    if (length != m_reader.remaining()) {
        lus_snmp_log(kError, "decode error: length of var bind list is wrong.");
        return kLurDecodeError;
    }
    if (list == m_new_list) {
        // A list of our own making gets room for every binding at once; a
        // failure here only means that it grows binding by binding.
        m_new_list->reserve(count_elements(m_reader.cursor(), m_reader.end()));
    }
    // Bindings already in the list are refilled by position, and new ones are added only when the
    // message has more of them.
    size_t i = 0;
    for (; m_reader.remaining() != 0; ++i) {
        ILusVarBind *varbind = nullptr;
        if (i < list->count()) {
            varbind = list->get_at(i);
            if (varbind == nullptr)
                return kLurBadArgument;
        } else {
            varbind = lus_create_varbind(&status);
            if (varbind == nullptr)
                return status;
            // The binding joins the list before it is decoded, so a failure in visit_varbind
            // leaves it to the list. Only when the list refuses it must it be released here.
            if ((status = list->add_item_back(varbind)) != kLurOk) {
                varbind->release();
                return status;
            }
        }
        if ((status = visit_varbind(varbind)) != kLurOk)
            return status;
    }
    // A reused list may be longer than the message: with 5 bindings held and 3 read, those at
    // index 4 and then 3 are removed.
    while (list->count() > i)
        list->remove_at(list->count() - 1, nullptr);
    return kLurOk;
}

ELurStatus CTransStreamDecoder::visit_varbind(ILusVarBind *varbind)
{
    uint32_t length = 0;
    ELurStatus status = m_reader.expect_tag_length(kBerSequence, nullptr, &length);
    if (status != kLurOk)
        return status;
    // Taken behind the binding's own tag and length, because its length covers the name and the
    // value only.
    const unsigned char *start = m_reader.cursor();

    ILusOid *name = varbind->get_oid();
    if (name == nullptr) {
        name = lus_create_oid(&status);
        if (name == nullptr)
            return status;
        varbind->set_oid(name);
    }
    if ((status = visit_oid(name)) != kLurOk)
        return status;

    // The tag is only looked at, since the value's visit reads it again together with the length.
    uint8_t tag = m_reader.peek_tag(&status);
    if (status != kLurOk)
        return status;
    ELusSmiType type = lus_ber_value_type(tag);
    if (type == kBerUnknownValueType) {
        lus_snmp_log(kError, "decode error: unknown asn type.");
        return kLurDecodeError;
    }
    ILusSnmpValue *value = varbind->get_value();
    // A value of the same type is refilled in place; any other is replaced, because its type
    // decides which visit accept calls and mostly which tag that visit expects.
    if (value == nullptr || value->get_type() != type) {
        value = lus_create_value(type, &status);
        if (value == nullptr)
            return status;
        varbind->set_value(value);
    }
    if ((status = value->accept(this)) != kLurOk)
        return status;
    // The length did not limit the reads above, so this comparison finds a binding that is too
    // short or too long. A name of 5 bytes and a value of 3, tags and lengths included, need a
    // length of 8.
    if (static_cast<uint64_t>(m_reader.cursor() - start) != length) {
        lus_snmp_log(kError, "decode error: length of var bind is wrong.");
        return kLurDecodeError;
    }
    return kLurOk;
}

// *value is assigned even when the content is refused, so it counts only together with kLurOk. The
// length needs no check here, as get_integer compares it with what remains.
ELurStatus CTransStreamDecoder::get_integer_element(uint8_t tag, int32_t *value)
{
    uint32_t n = 0;
    ELurStatus status = m_reader.expect_tag_length(tag, nullptr, &n);
    if (status != kLurOk)
        return status;
    *value = m_reader.get_integer(n, &status);
    return status;
}

// The tag is a parameter because Counter32, Gauge32 and TimeTicks share one form of content. As
// above, *value counts only with kLurOk.
ELurStatus CTransStreamDecoder::get_unsigned_element(uint8_t tag, uint32_t *value)
{
    uint32_t n = 0;
    ELurStatus status = m_reader.expect_tag_length(tag, nullptr, &n);
    if (status != kLurOk)
        return status;
    *value = m_reader.get_unsigned(n, &status);
    return status;
}

// For elements whose tag says everything: 05 00 passes as a null, 05 01 and a content byte is
// refused.
ELurStatus CTransStreamDecoder::get_empty_element(uint8_t tag)
{
    uint32_t n = 0;
    ELurStatus status = m_reader.expect_tag_length(tag, nullptr, &n);
    if (status != kLurOk)
        return status;
    return n == 0 ? kLurOk : kLurDecodeError;
}

// The value's type number doubles as the BER tag, so one method serves octet strings and
// addresses, and an element with another tag is refused.
ELurStatus CTransStreamDecoder::get_bytes_element(ILusSnmpValue *value)
{
    uint32_t n = 0;
    ELurStatus status =
        m_reader.expect_tag_length(static_cast<uint8_t>(value->get_type()), nullptr, &n);
    if (status != kLurOk)
        return status;
    const unsigned char *bytes = m_reader.take(n);
    if (bytes == nullptr)
        return kLurDecodeError;
    return value->set_bytes(bytes, n);
}

ELurStatus CTransStreamDecoder::visit_oid(ILusOid *oid)
{
    uint32_t n = 0;
    ELurStatus status = m_reader.expect_tag_length(kBerObjectId, nullptr, &n);
    if (status != kLurOk)
        return status;
    // The loop below reads through plain pointers and not through the reader, so the length has to
    // be checked here first.
    if (n > m_reader.remaining()) {
        lus_snmp_log(kError, "decode error. oid format is wrong.");
        return kLurDecodeError;
    }
    const unsigned char *p = m_reader.cursor();
    const unsigned char *content_end = p + n;
    // The limit inside a sub-identifier is the end of the message and not of the content: one that
    // crosses content_end is read to its last byte and refused after the loop.
    const unsigned char *message_end = m_reader.end();

    // Every content byte ends at most one value and the first value makes
    // two sub-identifiers, each at most ten digits and a dot.
    CScratchText text((static_cast<size_t>(n) + 2) * 11);
    // Contents of up to 44 bytes stay on the stack, as (44 + 2) * 11 is 506; 45 bytes need 517
    // characters and go to the heap.
    char *out = text.get();
    if (out == nullptr)
        return kLurNoMemory;
    size_t length = 0;
    bool first = true;
    // Empty content skips the loop, and an empty text goes to set_bytes.
    while (p < content_end) {
        uint32_t value = *p++;
        // A set top bit means that another byte follows, and each byte adds seven bits: 88 37
        // gives 8, then 8 * 128 + 55 = 1079. Bits beyond 32 are shifted out.
        if (value >= 0x80u) {
            uint8_t byte = static_cast<uint8_t>(value);
            value &= 0x7Fu;
            do {
                if (p >= message_end) {
                    lus_snmp_log(kError, "decode error. oid format is wrong.");
                    return kLurDecodeError;
                }
                byte = *p++;
                value = (value << 7) | (byte & 0x7Fu);
            } while ((byte & 0x80u) != 0);
        }
        // The first value holds two parts as 40 * a + b: 43 gives 1.3 and 120 gives 2.40. a is at
        // most 2, so only under 2 can b exceed 39.
        if (first) {
            uint32_t a = value < 40u ? 0u : value < 80u ? 1u : 2u;
            out[length++] = static_cast<char>('0' + a);
            out[length++] = '.';
            length += put_decimal(out + length, value - 40u * a);
            first = false;
        } else {
            out[length++] = '.';
            length += put_decimal(out + length, value);
        }
    }
    // The last sub-identifier ran past the content: with n 1 and the bytes 88 37, p stands 2 bytes
    // on. The reader is moved to where reading stopped, and the OID is refused.
    if (p != content_end) {
        m_reader.take(static_cast<uint32_t>(p - m_reader.cursor()));
        return kLurDecodeError;
    }
    // The loop moved only p, so the reader has to be taken past the content for the next element.
    // The text has no terminating zero, hence the length given to set_bytes.
    m_reader.take(n);
    return oid->set_bytes(out, length);
}

ELurStatus CTransStreamDecoder::visit_octet_string(ILusSnmpValue *value)
{
    return get_bytes_element(value);
}

ELurStatus CTransStreamDecoder::visit_integer(ILusSnmpValue *value)
{
    int32_t number = 0;
    ELurStatus status = get_integer_element(kBerInteger, &number);
    if (status != kLurOk)
        return status;
    return value->set_int(number);
}

// The type alone is the whole value, so nothing is stored.
ELurStatus CTransStreamDecoder::visit_null(ILusSnmpValue *)
{
    return get_empty_element(kBerNull);
}

ELurStatus CTransStreamDecoder::visit_counter32(ILusSnmpValue *value)
{
    return visit_gauge32(value);
}

// The expected tag comes from the value's own type, which is why Counter32 and TimeTicks can be
// forwarded here and still insist on their own tags.
ELurStatus CTransStreamDecoder::visit_gauge32(ILusSnmpValue *value)
{
    uint32_t number = 0;
    ELurStatus status = get_unsigned_element(static_cast<uint8_t>(value->get_type()), &number);
    if (status != kLurOk)
        return status;
    return value->set_uint(number);
}

ELurStatus CTransStreamDecoder::visit_timeticks(ILusSnmpValue *value)
{
    return visit_gauge32(value);
}

ELurStatus CTransStreamDecoder::visit_counter64(ILusSnmpValue *value)
{
    uint32_t n = 0;
    ELurStatus status = m_reader.expect_tag_length(kBerCounter64, nullptr, &n);
    if (status != kLurOk)
        return status;
    uint32_t high = 0;
    uint32_t low = 0;
    if (!m_reader.get_unsigned64(n, &high, &low, &status)) {
        lus_snmp_log(kError, "decode error: counter64 format is wrong.");
        return status;
    }
    // The halves are stored only after the whole number was accepted, so refused content leaves
    // the value as it was. The five content bytes 01 00 00 00 02 give high 1 and low 2.
    if ((status = value->set_high(high)) != kLurOk)
        return status;
    return value->set_low(low);
}

ELurStatus CTransStreamDecoder::visit_ip_address(ILusSnmpValue *value)
{
    return get_bytes_element(value);
}

ELurStatus CTransStreamDecoder::visit_ipv6_address(ILusSnmpValue *value)
{
    return get_bytes_element(value);
}

// Refused without reading anything; visit_varbind passes the status up, which ends the whole
// decoding.
ELurStatus CTransStreamDecoder::visit_udp_address(ILusSnmpValue *)
{
    return kLurNotSupported;
}

ELurStatus CTransStreamDecoder::visit_ipx_address(ILusSnmpValue *)
{
    return kLurNotSupported;
}

// The exception is told by its tag, which visit_varbind has already turned into the value's type;
// what is left is to move past the element and make sure that it is empty.
ELurStatus CTransStreamDecoder::visit_exception(ILusSnmpValue *value)
{
    return get_empty_element(static_cast<uint8_t>(value->get_type()));
}
