/*
 * Converts a neutral SNMP message description to and from two representations, the project's own
 * PDU and target objects and Net-SNMP's PDU, so one message can go through both and be compared.
 * lus_to_model and lus_from_model handle the first; lus_netsnmp_pdu, the build calls and the parse
 * calls handle the second. OIDs travel as dotted text and are split into sub-identifiers only at
 * the Net-SNMP boundary. lus_generate_messages supplies repeatable input, and operator== and
 * lus_describe judge and print results. No function here calls lus_netsnmp_start, so library setup
 * is left to the caller.
 */
#include "LusNetSnmpBridge.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <stdlib.h>
#include <string.h>
#include <sstream>
#include "ILusOid.h"
#include "ILusSnmpValue.h"
#include "ILusVarBind.h"
#include "ILusVarBindList.h"

namespace {

// Prefix that marks a trap as generic. Both conversions must use the same text, since
// lus_from_model recognises a generic trap by comparing with it.
const char kSnmpTraps[] = "1.3.6.1.6.3.1.1.5";

// Splits dotted text into sub-identifiers: "1.3.6" pushes 1 and 3 at the dots and 6 after the
// loop. Characters are not checked, so the text must hold only digits and dots. Empty text gives
// an empty vector rather than a single 0.
std::vector<oid> subids_of(const std::string &text)
{
    std::vector<oid> out;
    if (text.empty())
        return out;
    oid value = 0;
    for (char c : text) {
        if (c == '.') {
            out.push_back(value);
            value = 0;
        } else {
            value = value * 10 + static_cast<oid>(c - '0');
        }
    }
    // The last sub-identifier has no dot after it, so it is pushed here.
    out.push_back(value);
    return out;
}

// Inverse of subids_of; n counts sub-identifiers, not bytes. Zero gives empty text.
std::string text_of(const oid *subids, size_t n)
{
    std::string text;
    for (size_t i = 0; i < n; ++i) {
        if (i != 0)
            text += '.';
        text += std::to_string(static_cast<unsigned long long>(subids[i]));
    }
    return text;
}

// The version matters for traps alone: version 0 has its own trap PDU, and later ones use TRAP2.
// An unknown type gives -1.
int command_of(int32_t type, int32_t version)
{
    switch (type) {
    case kPduGet: return SNMP_MSG_GET;
    case kPduGetNext: return SNMP_MSG_GETNEXT;
    case kPduResponse: return SNMP_MSG_RESPONSE;
    case kPduSet: return SNMP_MSG_SET;
    case kPduTrap: return version == 0 ? SNMP_MSG_TRAP : SNMP_MSG_TRAP2;
    case kPduGetBulk: return SNMP_MSG_GETBULK;
    case kPduInform: return SNMP_MSG_INFORM;
    case kPduReport: return SNMP_MSG_REPORT;
    default: return -1;
    }
}

// Inverse of command_of, except that both trap commands fold into kPduTrap, so the version must be
// kept separately to tell them apart.
int32_t type_of(int command)
{
    switch (command) {
    case SNMP_MSG_GET: return kPduGet;
    case SNMP_MSG_GETNEXT: return kPduGetNext;
    case SNMP_MSG_RESPONSE: return kPduResponse;
    case SNMP_MSG_SET: return kPduSet;
    case SNMP_MSG_TRAP: return kPduTrap;
    case SNMP_MSG_TRAP2: return kPduTrap;
    case SNMP_MSG_GETBULK: return kPduGetBulk;
    case SNMP_MSG_INFORM: return kPduInform;
    case SNMP_MSG_REPORT: return kPduReport;
    default: return -1;
    }
}

// Tags whose value is one 32-bit unsigned number. Counter64 is left out because it is carried as
// two halves.
bool is_unsigned(int32_t tag)
{
    return tag == kSmiCounter32 || tag == kSmiGauge32 || tag == kSmiTimeTicks;
}

// Tags whose value is a raw octet string. IpAddress is included, so code that needs its fixed
// length must test for it before calling this.
bool is_bytes(int32_t tag)
{
    return tag == kSmiOctetString || tag == kSmiOpaque || tag == kSmiIpAddress;
}

// Advances the caller's state and returns it. Unsigned arithmetic wraps at 32 bits, so a given
// seed yields the same sequence on every run.
uint32_t next_random(uint32_t *state)
{
    *state = *state * 1664525u + 1013904223u;
    return *state;
}

}  // namespace

// All fields are compared whatever the tag, so fields a tag does not use must hold the same value
// on both sides. The conversions ensure this by starting from a zeroed binding.
bool CLusTestBinding::operator==(const CLusTestBinding &o) const
{
    return name == o.name && tag == o.tag && number == o.number && high == o.high && bytes == o.bytes;
}

bool CLusTestMessage::operator==(const CLusTestMessage &o) const
{
    if (version != o.version || community != o.community || type != o.type || bindings != o.bindings)
        return false;
    // A trap is compared by its trap fields and its request id and error fields are ignored,
    // because an SNMPv1 trap does not carry them on the wire. The generator fills request_id for
    // traps too, so comparing it would fail after a round trip.
    if (type == kPduTrap)
        return enterprise == o.enterprise && generic == o.generic && specific == o.specific &&
               time_stamp == o.time_stamp;
    return request_id == o.request_id && error_status == o.error_status && error_index == o.error_index;
}

// Prints the same fields that operator== compares for the type, so a mismatch is visible in the
// text. Values are shown in hex because they can hold arbitrary octets.
std::string lus_describe(const CLusTestMessage &m)
{
    std::ostringstream out;
    out << "v" << m.version << " \"" << m.community << "\" type " << m.type;
    if (m.type == kPduTrap)
        out << " trap " << m.enterprise << " " << m.generic << "/" << m.specific << " t" << m.time_stamp;
    else
        out << " id " << m.request_id << " es " << m.error_status << " ei " << m.error_index;
    for (const CLusTestBinding &b : m.bindings) {
        out << "\n  " << b.name << " tag " << b.tag << " n " << b.number << " h " << b.high << " ["
            << lus_to_hex(reinterpret_cast<const unsigned char *>(b.bytes.data()), b.bytes.size()) << "]";
    }
    return out.str();
}

// Fills new objects and hands both to the caller. The trap fields have no direct counterpart in
// the PDU and are folded into a single trap OID.
void lus_to_model(const CLusTestMessage &m, ILusPdu **pdu_out, ILusCommunityTarget **target_out)
{
    ILusCommunityTarget *target = lus_create_community_target();
    target->set_version(static_cast<ELusSnmpVersion>(m.version));
    target->set_community(m.community.c_str());
    target->set_max_message_size(65535);
    ILusPdu *pdu = lus_create_pdu();
    pdu->set_type(static_cast<ELusPduType>(m.type));
    pdu->set_request_id(m.request_id);
    pdu->set_error_status(m.error_status);
    pdu->set_error_index(m.error_index);
    if (m.type == kPduTrap) {
        // Generic 6 is enterprise-specific: enterprise 1.3.6.1.4.1.9 with specific 5 becomes
        // 1.3.6.1.4.1.9.0.5. Other generics go under snmpTraps, shifted by one as numbering there
        // starts at 1: generic 3 ends in .0.4. lus_from_model takes this apart again, so the two
        // must change together.
        std::string trap_oid = m.generic == 6 ? m.enterprise + ".0." + std::to_string(static_cast<uint32_t>(m.specific))
                                              : std::string(kSnmpTraps) + ".0." + std::to_string(m.generic + 1);
        pdu->set_trap_oid(lus_test_oid(trap_oid.c_str()));
        pdu->set_time_stamp(lus_test_uint(kSmiTimeTicks, m.time_stamp));
    }
    ILusVarBindList *list = lus_create_varbind_list();
    // The list is attached while still empty and filled through the same pointer below, so this
    // counts on the PDU keeping this very list.
    pdu->set_varbind_list(list);
    for (const CLusTestBinding &b : m.bindings) {
        ILusSnmpValue *value = lus_create_value(static_cast<ELusSmiType>(b.tag));
        // Tags that match no branch, such as Null and the exception values, have no content;
        // creating the value with its type is enough.
        if (b.tag == kSmiInteger)
            value->set_int(static_cast<int32_t>(b.number));
        else if (is_unsigned(b.tag))
            value->set_uint(static_cast<uint32_t>(b.number));
        else if (b.tag == kSmiCounter64) {
            value->set_high(b.high);
            // number holds the low half of a Counter64 and high the upper half; together they make
            // the 64-bit value.
            value->set_low(static_cast<uint32_t>(b.number));
        } else if (b.tag == kSmiObjectId)
            value->set_text(b.bytes.c_str());
        else if (is_bytes(b.tag))
            value->set_bytes(b.bytes.data(), b.bytes.size());
        list->add_back(lus_test_oid(b.name.c_str()), value);
    }
    *pdu_out = pdu;
    *target_out = target;
}

// Reads a PDU and target back into the neutral form without changing them. Fields that do not
// apply stay zero or empty, which operator== depends on.
CLusTestMessage lus_from_model(const ILusPdu *pdu, const ILusCommunityTarget *target)
{
    CLusTestMessage m{};
    m.version = target->get_version();
    // A std::string cannot be built from a null pointer, so a target without a community reads as
    // an empty one.
    m.community = target->get_community() != nullptr ? target->get_community() : "";
    m.type = pdu->get_type();
    m.request_id = pdu->get_request_id();
    m.error_status = pdu->get_error_status();
    m.error_index = static_cast<int32_t>(pdu->get_error_index());
    if (m.type == kPduTrap && pdu->get_trap_oid() != nullptr) {
        std::string trap_oid = lus_oid_text(pdu->get_trap_oid());
        // Cuts the trap OID at its last two dots. For 1.3.6.1.4.1.9.0.5 the last dot precedes 5
        // and zero_dot precedes 0, leaving the prefix 1.3.6.1.4.1.9. The sub-identifier dropped
        // between them is not checked to be 0.
        size_t last_dot = trap_oid.rfind('.');
        // The search needs a position before the last dot, so it is skipped when there is no dot
        // or it is the first character; the prefix is then empty.
        size_t zero_dot = last_dot != std::string::npos && last_dot > 0 ? trap_oid.rfind('.', last_dot - 1)
                                                                        : std::string::npos;
        std::string prefix = zero_dot != std::string::npos ? trap_oid.substr(0, zero_dot) : "";
        uint32_t last = static_cast<uint32_t>(strtoul(trap_oid.c_str() + last_dot + 1, nullptr, 10));
        m.enterprise = prefix;
        if (prefix == kSnmpTraps) {
            // Undoes the shift made in lus_to_model: a last sub-identifier of 4 is generic 3.
            m.generic = static_cast<int32_t>(last - 1);
            m.specific = 0;
        } else {
            m.generic = 6;
            m.specific = static_cast<int32_t>(last);
        }
        m.time_stamp = pdu->get_time_stamp() != nullptr ? pdu->get_time_stamp()->get_uint() : 0;
    }
    const ILusVarBindList *list = pdu->get_varbind_list();
    for (size_t i = 0; list != nullptr && i < list->count(); ++i) {
        const ILusVarBind *varbind = list->get_at(i);
        const ILusSnmpValue *value = varbind->get_value();
        // Zeroed for each variable, so nothing carries over from the previous one.
        CLusTestBinding b{};
        b.name = lus_oid_text(varbind->get_oid());
        b.tag = value->get_type();
        if (b.tag == kSmiInteger) {
            b.number = value->get_int();
        } else if (is_unsigned(b.tag)) {
            b.number = value->get_uint();
        } else if (b.tag == kSmiCounter64) {
            b.high = value->get_high();
            b.number = value->get_low();
        } else if (b.tag == kSmiObjectId || is_bytes(b.tag)) {
            // An OID value is read through get_bytes as well. It equals the original only if that
            // gives the dotted text passed to set_text. A null pointer counts as length zero.
            size_t n = 0;
            const unsigned char *bytes = value->get_bytes(&n);
            b.bytes.assign(reinterpret_cast<const char *>(bytes), bytes != nullptr ? n : 0);
        }
        m.bindings.push_back(b);
    }
    return m;
}

// Repeated calls do nothing, so each test can call it without tracking whether another already
// has.
void lus_netsnmp_start()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // No configuration, MIB or persistent files.
    setenv("MIBS", "", 1);
    // These options have to be set before init_snmp, which is where the library would read its
    // configuration and persistent data.
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_QUICK_PRINT, 1);
    init_snmp("lus-test");
}

// Builds a library PDU that the caller owns and releases with lus_netsnmp_free, or that snmp_build
// can encode. Community and enterprise are allocated with malloc because snmp_free_pdu frees them
// along with the PDU.
snmp_pdu *lus_netsnmp_pdu(const CLusTestMessage &m)
{
    netsnmp_pdu *pdu = snmp_pdu_create(command_of(m.type, m.version));
    pdu->version = m.version == 0 ? SNMP_VERSION_1 : SNMP_VERSION_2c;
    pdu->reqid = m.request_id;
    pdu->errstat = m.error_status;
    pdu->errindex = m.error_index;
    pdu->community = static_cast<u_char *>(malloc(m.community.size() + 1));
    // The terminating NUL is copied for convenience, but community_len leaves it out, so it is not
    // encoded.
    memcpy(pdu->community, m.community.c_str(), m.community.size() + 1);
    pdu->community_len = m.community.size();
    // Only the SNMPv1 trap PDU has enterprise, generic, specific and time fields.
    if (m.type == kPduTrap && m.version == 0) {
        std::vector<oid> enterprise = subids_of(m.enterprise);
        // The extra element keeps the allocation from being zero bytes when the enterprise is
        // empty.
        pdu->enterprise = static_cast<oid *>(malloc((enterprise.size() + 1) * sizeof(oid)));
        memcpy(pdu->enterprise, enterprise.data(), enterprise.size() * sizeof(oid));
        pdu->enterprise_length = enterprise.size();
        pdu->trap_type = m.generic;
        pdu->specific_type = m.specific;
        pdu->time = m.time_stamp;
    }
    for (const CLusTestBinding &b : m.bindings) {
        // snmp_pdu_add_variable copies the name and the value, so these locals may go out of scope
        // at the end of each pass.
        std::vector<oid> name = subids_of(b.name);
        if (b.tag == kSmiInteger) {
            // The library takes an ASN_INTEGER as a long. Going through int32_t first keeps the
            // sign: -1 stays -1 when widened.
            long v = static_cast<int32_t>(b.number);
            snmp_pdu_add_variable(pdu, name.data(), name.size(), ASN_INTEGER, &v, sizeof v);
        } else if (is_unsigned(b.tag)) {
            u_long v = static_cast<uint32_t>(b.number);
            // The tag is passed on as the library's type, which requires the kSmi values to equal
            // the ASN.1 tag numbers. The parser relies on the same equality when it stores
            // v->type.
            snmp_pdu_add_variable(pdu, name.data(), name.size(), static_cast<u_char>(b.tag), &v, sizeof v);
        } else if (b.tag == kSmiCounter64) {
            struct counter64 v;
            v.high = b.high;
            v.low = static_cast<uint32_t>(b.number);
            snmp_pdu_add_variable(pdu, name.data(), name.size(), ASN_COUNTER64, &v, sizeof v);
        } else if (b.tag == kSmiObjectId) {
            std::vector<oid> value = subids_of(b.bytes);
            // The length is in bytes, not sub-identifiers; lus_netsnmp_parse divides by
            // sizeof(oid) to reverse it.
            snmp_pdu_add_variable(pdu, name.data(), name.size(), ASN_OBJECT_ID, value.data(),
                                  value.size() * sizeof(oid));
        } else if (is_bytes(b.tag)) {
            snmp_pdu_add_variable(pdu, name.data(), name.size(), static_cast<u_char>(b.tag), b.bytes.data(),
                                  b.bytes.size());
        } else {
            // Null and the exception values have only a type, so no data is given.
            snmp_pdu_add_variable(pdu, name.data(), name.size(), static_cast<u_char>(b.tag), nullptr, 0);
        }
    }
    return pdu;
}

void lus_netsnmp_free(snmp_pdu *pdu)
{
    snmp_free_pdu(pdu);
}

namespace {

// One session per version, made once: building and parsing read only its
// version and community.
netsnmp_session *session_of(int32_t version)
{
    static netsnmp_session sessions[2];
    static bool made[2] = {false, false};
    // Any version other than 0 shares the v2c session, matching the choice in lus_netsnmp_pdu.
    int i = version == 0 ? 0 : 1;
    if (!made[i]) {
        snmp_sess_init(&sessions[i]);
        sessions[i].version = i == 0 ? SNMP_VERSION_1 : SNMP_VERSION_2c;
        made[i] = true;
    }
    return &sessions[i];
}

}  // namespace

// Encodes into the caller's buffer. On success *length is the byte count, and the message starts
// at buffer + size - *length: with size 65536 and length 40, at offset 65496. *length is left
// alone on failure.
bool lus_netsnmp_build_pdu(snmp_pdu *pdu, int32_t version, unsigned char *buffer, size_t size,
                           size_t *length)
{
    u_char *packet = buffer;
    size_t packet_length = size;
    size_t offset = 0;
    if (snmp_build(&packet, &packet_length, &offset, session_of(version), pdu) != 0)
        return false;
    // The library writes backwards: the message is the buffer's tail.
    if (packet != buffer) {
        free(packet);
        return false;
    }
    *length = offset;
    return true;
}

// Encodes a message and copies only the used tail of the work buffer into *out. On failure *out is
// unchanged; the PDU is freed either way.
bool lus_netsnmp_build(const CLusTestMessage &m, CBytes *out)
{
    netsnmp_pdu *pdu = lus_netsnmp_pdu(m);
    CBytes buffer(65536);
    size_t length = 0;
    bool ok = lus_netsnmp_build_pdu(pdu, m.version, buffer.data(), buffer.size(), &length);
    if (ok)
        out->assign(buffer.end() - static_cast<long>(length), buffer.end());
    snmp_free_pdu(pdu);
    return ok;
}

namespace {

// Decodes a whole message into a new PDU owned by the caller, or returns null when the library
// rejects it. One session serves both versions, as it is not tied to either and the version is
// taken from the message.
netsnmp_pdu *parse(const unsigned char *bytes, size_t n)
{
    static netsnmp_session session;
    static bool made = false;
    if (!made) {
        snmp_sess_init(&session);
        made = true;
    }
    netsnmp_pdu *pdu = snmp_pdu_create(0);
    // The cast is needed because the library's parameter is not const.
    if (snmp_parse(nullptr, &session, pdu, const_cast<u_char *>(bytes), n) != 0) {
        snmp_free_pdu(pdu);
        return nullptr;
    }
    return pdu;
}

}  // namespace

// Decodes and discards the result, so a benchmark measures the library without the cost of
// conversion to CLusTestMessage.
bool lus_netsnmp_parse_only(const unsigned char *bytes, size_t n)
{
    netsnmp_pdu *pdu = parse(bytes, n);
    if (pdu == nullptr)
        return false;
    snmp_free_pdu(pdu);
    return true;
}

// Decodes to the neutral form. Work is done in a local message and assigned at the end, so *out is
// untouched when parsing fails.
bool lus_netsnmp_parse(const CBytes &bytes, CLusTestMessage *out)
{
    netsnmp_pdu *pdu = parse(bytes.data(), bytes.size());
    if (pdu == nullptr)
        return false;
    CLusTestMessage m{};
    m.version = pdu->version == SNMP_VERSION_1 ? 0 : 1;
    m.community.assign(reinterpret_cast<const char *>(pdu->community), pdu->community_len);
    m.type = type_of(pdu->command);
    m.request_id = static_cast<int32_t>(pdu->reqid);
    m.error_status = static_cast<int32_t>(pdu->errstat);
    m.error_index = static_cast<int32_t>(pdu->errindex);
    // Tests the command rather than m.type, because TRAP2 also maps to kPduTrap but has none of
    // these fields.
    if (pdu->command == SNMP_MSG_TRAP) {
        m.enterprise = text_of(pdu->enterprise, pdu->enterprise_length);
        m.generic = static_cast<int32_t>(pdu->trap_type);
        m.specific = static_cast<int32_t>(pdu->specific_type);
        m.time_stamp = static_cast<uint32_t>(pdu->time);
        // Our model names a generic trap by snmpTraps alone.
        if (m.generic != 6) {
            m.enterprise = kSnmpTraps;
            m.specific = 0;
        }
    }
    // Variables form a linked list in message order, so the bindings keep that order and can be
    // compared one by one.
    for (netsnmp_variable_list *v = pdu->variables; v != nullptr; v = v->next_variable) {
        CLusTestBinding b{};
        b.name = text_of(v->name, v->name_length);
        b.tag = v->type;
        if (v->type == ASN_INTEGER) {
            // The library holds integers in a long; narrowing to 32 bits gives the same form the
            // generator and lus_from_model store.
            b.number = static_cast<int32_t>(*v->val.integer);
        } else if (is_unsigned(v->type)) {
            b.number = static_cast<uint32_t>(*v->val.integer);
        } else if (v->type == ASN_COUNTER64) {
            b.high = static_cast<uint32_t>(v->val.counter64->high);
            b.number = static_cast<uint32_t>(v->val.counter64->low);
        } else if (v->type == ASN_OBJECT_ID) {
            // val_len is in bytes, while text_of wants the number of sub-identifiers.
            b.bytes = text_of(v->val.objid, v->val_len / sizeof(oid));
        } else if (is_bytes(v->type)) {
            b.bytes.assign(reinterpret_cast<const char *>(v->val.string), v->val_len);
        }
        m.bindings.push_back(b);
    }
    snmp_free_pdu(pdu);
    *out = m;
    return true;
}

// Every choice draws from one state in a fixed order, so count, seed and with_reports determine
// the result. Adding, removing or reordering a draw changes all messages after it.
std::vector<CLusTestMessage> lus_generate_messages(size_t count, uint32_t seed, bool with_reports)
{
    static const int32_t v1_tags[] = {kSmiInteger, kSmiOctetString, kSmiNull, kSmiObjectId, kSmiIpAddress,
                                      kSmiCounter32, kSmiGauge32, kSmiTimeTicks, kSmiOpaque};
    // Kept apart because SNMPv1 has no Counter64 and no exception values.
    static const int32_t v2_tags[] = {kSmiCounter64, kSmiNoSuchObject, kSmiNoSuchInstance, kSmiEndOfMibView};
    static const int32_t v1_types[] = {kPduGet, kPduGetNext, kPduResponse, kPduSet, kPduTrap};
    // Report must stay last: without reports the draw stops at the first six entries.
    static const int32_t v2_types[] = {kPduGet, kPduGetNext, kPduResponse, kPduSet,
                                       kPduGetBulk, kPduInform, kPduReport};
    // Values on either side of the points where a BER integer needs another byte. As signed
    // numbers the last two are -129 and -128.
    static const uint32_t edges[] = {0u, 1u, 127u, 128u, 255u, 256u, 32767u, 32768u, 8388607u, 8388608u,
                                     0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0xFFFFFF7Fu, 0xFFFFFF80u};
    uint32_t state = seed;
    // Mixes edge values with numbers of varied width. When the low two bits of r are zero it picks
    // an edge; otherwise it shifts a new draw right by 1 to 31 bits. A shift of 25, for instance,
    // leaves at most 7 bits, so small numbers are not rare.
    auto number = [&]() -> uint32_t {
        uint32_t r = next_random(&state);
        return (r & 3u) == 0 ? edges[(r >> 8) % (sizeof edges / sizeof edges[0])] : next_random(&state) >> (r & 31u);
    };
    // Gives min_length to min_length + 13 sub-identifiers. The first is 0, 1 or 2, and under 0 or
    // 1 the second must be below 40, because BER packs both into one number as 40 * first +
    // second.
    auto oid_text = [&](size_t min_length) {
        size_t n = min_length + next_random(&state) % 14u;
        uint32_t first = next_random(&state) % 3u;
        std::string text = std::to_string(first) + "." +
                           std::to_string(first < 2 ? next_random(&state) % 40u : number() % 1000u);
        for (size_t i = 2; i < n; ++i)
            text += "." + std::to_string(number());
        return text;
    };
    std::vector<CLusTestMessage> out;
    for (size_t k = 0; k < count; ++k) {
        CLusTestMessage m{};
        m.version = static_cast<int32_t>(next_random(&state) % 2u);
        size_t community_length = next_random(&state) % 12u;
        for (size_t i = 0; i < community_length; ++i)
            m.community += static_cast<char>('a' + next_random(&state) % 26u);
        // The moduli are the array lengths written out, so they must change with the arrays.
        m.type = m.version == 0 ? v1_types[next_random(&state) % 5u]
                                : v2_types[next_random(&state) % (with_reports ? 7u : 6u)];
        m.request_id = static_cast<int32_t>(number());
        m.error_status = static_cast<int32_t>(next_random(&state) % 19u);
        m.error_index = static_cast<int32_t>(next_random(&state) % 20u);
        if (m.type == kPduTrap) {
            m.generic = static_cast<int32_t>(next_random(&state) % 7u);
            m.enterprise = m.generic == 6 ? oid_text(2) : kSnmpTraps;
            // The mask clears the sign bit, keeping the specific code non-negative. Generic traps
            // use 0, the value both decoders give them.
            m.specific = m.generic == 6 ? static_cast<int32_t>(number() & 0x7FFFFFFFu) : 0;
            m.time_stamp = number();
        }
        size_t bindings = next_random(&state) % 13u;
        for (size_t i = 0; i < bindings; ++i) {
            CLusTestBinding b{};
            b.name = oid_text(2);
            // Picks 0 to 8 index v1_tags and 9 to 12 index v2_tags, so version 0 is limited to the
            // first nine. Pick 9 is Counter64.
            uint32_t pick = next_random(&state) % (m.version == 0 ? 9u : 13u);
            b.tag = pick < 9 ? v1_tags[pick] : v2_tags[pick - 9];
            if (b.tag == kSmiInteger) {
                // Converted to signed before it widens to 64 bits, so 0xFFFFFF80 is stored as
                // -128, just as the decoders return it.
                b.number = static_cast<int32_t>(number());
            } else if (is_unsigned(b.tag)) {
                b.number = number();
            } else if (b.tag == kSmiCounter64) {
                b.high = number();
                b.number = number();
            } else if (b.tag == kSmiObjectId) {
                b.bytes = oid_text(2);
            } else if (b.tag == kSmiIpAddress) {
                // An IpAddress is exactly four octets, so it is handled before the is_bytes
                // branch, which would give it a random length.
                for (int j = 0; j < 4; ++j)
                    b.bytes += static_cast<char>(next_random(&state));
            } else if (is_bytes(b.tag)) {
                // Either 100 to 399 octets or 0 to 19. The long ones go past 127, where BER
                // switches to a multi-byte length; the short ones include the empty string.
                size_t n = next_random(&state) % 8u == 0 ? 100u + next_random(&state) % 300u
                                                         : next_random(&state) % 20u;
                for (size_t j = 0; j < n; ++j)
                    b.bytes += static_cast<char>(next_random(&state));
            }
            m.bindings.push_back(b);
        }
        out.push_back(m);
    }
    return out;
}
