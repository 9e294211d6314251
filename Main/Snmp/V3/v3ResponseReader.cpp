// The response side of the SNMPv3 glue: a library response PDU copied into
// the own PDU, its bindings and values, and the target.
#include "v3ResponseReader.h"

#include <string.h>

#include "CLurByteString.h"
#include "ILurNetworkAddress.h"
#include "ILusOid.h"
#include "ILusPdu.h"
#include "ILusSnmpPacket.h"
#include "ILusSnmpValue.h"
#include "ILusUsmTarget.h"
#include "ILusVarBind.h"
#include "ILusVarBindList.h"
#include "LusV3ErrorMaps.h"

namespace {

// A library text of the given length as a NUL-terminated text, cut to the
// room of the buffer.
const char *terminated(const char *text, size_t length, char *buffer, size_t size)
{
    // A null text counts as empty, so memcpy is never given a null pointer and the result is "".
    if (text == nullptr)
        length = 0;
    // One byte stays reserved for the NUL: with a 256-byte buffer, a 300-byte text is cut to 255
    // bytes and the NUL lands at index 255.
    if (length > size - 1)
        length = size - 1;
    if (length != 0)
        memcpy(buffer, text, length);
    buffer[length] = '\0';
    return buffer;
}

// The own syntax of a library type; false for a type we have none for.
bool syntax_of(u_char type, ELusSmiType *tag)
{
    // The first group keeps its number through the cast, so these library tags and the ELusSmiType
    // values must stay equal. The two types below have no tag of their own and are folded into
    // octet string and gauge.
    switch (type) {
    case ASN_INTEGER:
    case ASN_OCTET_STR:
    case ASN_NULL:
    case ASN_OBJECT_ID:
    case ASN_IPADDRESS:
    case ASN_COUNTER:
    case ASN_GAUGE:
    case ASN_TIMETICKS:
    case ASN_OPAQUE:
    case ASN_COUNTER64:
    case SNMP_NOSUCHOBJECT:
    case SNMP_NOSUCHINSTANCE:
    case SNMP_ENDOFMIBVIEW:
        *tag = static_cast<ELusSmiType>(type);
        return true;
    case ASN_PRIV_IMPLIED_OCTET_STR:
        *tag = kSmiOctetString;
        return true;
    case ASN_UINTEGER:
        *tag = kSmiGauge32;
        return true;
    default:
        return false;
    }
}

}  // namespace

v3ResponseReader::v3ResponseReader() : m_response(nullptr), m_index(0), m_current(nullptr) {}

// The last response is kept until here or until the next read_response, because the visit methods
// read straight from it.
v3ResponseReader::~v3ResponseReader()
{
    if (m_response != nullptr)
        snmp_free_pdu(m_response);
}

// Puts pdu and target into a temporary packet and lets visit_packet do the walk: the target first,
// then the PDU with its bindings.
ELurStatus v3ResponseReader::read_response(netsnmp_pdu *response, ILusPdu *pdu, ILusSnmpTarget *target)
{
    // The response is ours from here on, whatever the outcome.
    if (response != nullptr && response != m_response) {
        // The outer test skips a response that is already held; without it, passing the same
        // pointer twice would free the PDU about to be read.
        if (m_response != nullptr)
            snmp_free_pdu(m_response);
        m_response = response;
    }
    m_index = 0;
    m_current = nullptr;
    if (response == nullptr || pdu == nullptr || target == nullptr)
        return kLurBadArgument;

    ELurStatus status = kLurOk;
    ILusSnmpPacket *packet = lus_create_packet(&status);
    if (packet == nullptr)
        return status != kLurOk ? status : kLurNoMemory;
    if (status != kLurOk) {
        packet->release();
        return status;
    }
    packet->set_pdu(pdu);
    packet->set_target(target);
    status = visit_packet(packet);
    // Both objects belong to the caller, so they leave the packet before it is released. This also
    // happens when the walk failed, as status is returned only afterwards.
    packet->detach_pdu();
    packet->detach_target();
    packet->release();
    return status;
}

int v3ResponseReader::map_version(long version)
{
    switch (version) {
    case SNMP_VERSION_1:
        return kSnmpV1;
    case SNMP_VERSION_2c:
        return kSnmpV2c;
    case SNMP_VERSION_3:
        return kSnmpV3;
    default:
        return -1;
    }
}

int v3ResponseReader::map_security_level(int level)
{
    switch (level) {
    case SNMP_SEC_LEVEL_NOAUTH:
        return 0;
    case SNMP_SEC_LEVEL_AUTHNOPRIV:
        return 1;
    case SNMP_SEC_LEVEL_AUTHPRIV:
        return 2;
    default:
        return -1;
    }
}

// visit_pdu stores the result unchecked, so a command not listed here gives a PDU of type kPduNone
// and not an error.
int v3ResponseReader::map_pdu_type(int command)
{
    switch (command) {
    case SNMP_MSG_GET:
        return kPduGet;
    case SNMP_MSG_GETNEXT:
        return kPduGetNext;
    case SNMP_MSG_RESPONSE:
        return kPduResponse;
    case SNMP_MSG_SET:
        return kPduSet;
    case SNMP_MSG_GETBULK:
        return kPduGetBulk;
    case SNMP_MSG_INFORM:
        return kPduInform;
    case SNMP_MSG_TRAP2:
        return kPduTrap;
    case SNMP_MSG_REPORT:
        return kPduReport;
    default:
        return kPduNone;
    }
}

ELurStatus v3ResponseReader::visit_community_target(ILusCommunityTarget *)
{
    // Community messages travel on our own codec, never through the library.
    return kLurNotSupported;
}

// Reached through target->accept() in visit_packet. The fields are written one after another, so a
// failure midway leaves the earlier ones changed: an unknown security level, for instance, comes
// after version and security name are set.
ELurStatus v3ResponseReader::visit_usm_target(ILusUsmTarget *target)
{
    if (target == nullptr || m_response == nullptr)
        return kLurBadArgument;
    if (m_response->version != SNMP_VERSION_3)
        return kLurBadArgument;
    target->set_version(kSnmpV3);

    // This one buffer serves the security name, the context name and the sender address in turn.
    // Each setter must therefore be finished with the text before the next terminated() call
    // overwrites it.
    char text[256];
    target->set_security_name(terminated(m_response->securityName, m_response->securityNameLen, text, sizeof(text)));
    const int level = map_security_level(m_response->securityLevel);
    if (level < 0)
        return kLurBadArgument;
    target->set_security_level(level);
    target->set_context_name(terminated(m_response->contextName, m_response->contextNameLen, text, sizeof(text)));

    size_t sender_length = 0;
    const char *sender = lus_pdu_sender(m_response, &sender_length);
    // Without a sender text the target keeps the address it had, and the engine ID is still read.
    if (sender != nullptr && sender_length != 0) {
        ELurStatus status = kLurOk;
        ILurNetworkAddress *address = lur_create_network_address_from_string(
            terminated(sender, sender_length, text, sizeof(text)), 0, &status);
        if (address == nullptr)
            return status != kLurOk ? status : kLurNoMemory;
        if (status != kLurOk) {
            address->destroy();
            return status;
        }
        target->set_address(address);
        address->destroy();
    }
    target->set_engine_id(m_response->securityEngineID, m_response->securityEngineIDLen);
    return kLurOk;
}

// The target goes first and can stop everything: if it refuses the response, as a community target
// does, the PDU is left untouched.
ELurStatus v3ResponseReader::visit_packet(ILusSnmpPacket *packet)
{
    if (packet == nullptr)
        return kLurBadArgument;
    ILusSnmpTarget *target = packet->get_target();
    if (target == nullptr)
        return kLurBadArgument;
    ELurStatus status = target->accept(this);
    if (status != kLurOk)
        return status;
    return visit_pdu(packet->get_pdu());
}

ELurStatus v3ResponseReader::visit_pdu(ILusPdu *pdu)
{
    if (pdu == nullptr || m_response == nullptr)
        return kLurBadArgument;
    // A list the PDU already has is reused, and its bindings are overwritten in place by
    // visit_varbind_list.
    if (pdu->get_varbind_list() == nullptr) {
        ELurStatus made = kLurOk;
        ILusVarBindList *list = lus_create_varbind_list(&made);
        if (list == nullptr)
            return made != kLurOk ? made : kLurNoMemory;
        pdu->set_varbind_list(list);
    }
    // A binding that cannot be read does not stop the header: the PDU still
    // says which request it answers and how the agent judged it, and the
    // binding's failure is the answer.
    const ELurStatus bindings = visit_varbind_list(pdu->get_varbind_list());
    pdu->set_type(static_cast<ELusPduType>(map_pdu_type(m_response->command)));
    const ELurStatus header = read_pdu_header(pdu);
    return bindings != kLurOk ? bindings : header;
}

// Must run after visit_varbind_list, because the error status is put on an entry of the list,
// which has to match the response's bindings by then.
ELurStatus v3ResponseReader::read_pdu_header(ILusPdu *pdu)
{
    if (pdu == nullptr || m_response == nullptr)
        return kLurBadArgument;
    pdu->set_request_id(static_cast<int32_t>(m_response->reqid));
    const int32_t error_status = lus_map_error_status(static_cast<int>(m_response->errstat));
    // SNMP counts the error index from 1, with 0 for no particular binding. It is handed on
    // unconverted, both to the PDU and to set_status_at.
    const intptr_t error_index = static_cast<intptr_t>(m_response->errindex);
    pdu->set_error_status(error_status);
    pdu->set_error_index(error_index);
    ILusVarBindList *list = pdu->get_varbind_list();
    if (list != nullptr) {
        // A response without error resets the status of the whole list, so nothing remains from an
        // earlier use of reused bindings.
        if (error_status != 0)
            list->set_status_at(error_status, error_index);
        else
            list->set_status_all(0);
    }
    return kLurOk;
}

// Walks the response's linked list and the own list in step, reusing own bindings and appending
// missing ones. With three bindings in the response and two in the list, the first two are
// overwritten and the third is created.
ELurStatus v3ResponseReader::visit_varbind_list(ILusVarBindList *list)
{
    if (list == nullptr || m_response == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    size_t n = 0;
    // m_current is how visit_varbind and the value visitors learn which binding to read, so they
    // work only while this loop runs.
    for (m_current = m_response->variables; m_current != nullptr; m_current = m_current->next_variable, ++n) {
        m_index = n;
        ILusVarBind *varbind;
        if (n < list->count()) {
            varbind = list->get_at(n);
            if (varbind == nullptr) {
                status = kLurBadArgument;
                break;
            }
        } else {
            ELurStatus made = kLurOk;
            varbind = lus_create_varbind(&made);
            if (varbind == nullptr) {
                status = made != kLurOk ? made : kLurNoMemory;
                break;
            }
            made = list->add_item_back(varbind);
            if (made != kLurOk) {
                varbind->release();
                status = made;
                break;
            }
        }
        status = visit_varbind(varbind);
        if (status != kLurOk)
            break;
    }
    m_current = nullptr;
    // The list ends with exactly the response's bindings, also when one of
    // them could not be read.
    size_t total = 0;
    // Counted afresh because n stops at a failing binding. If the third of five fails, n is 2 but
    // total is 5, and the entries after the failing one stay.
    for (netsnmp_variable_list *v = m_response->variables; v != nullptr; v = v->next_variable)
        ++total;
    // Removing at the same index works as later entries move down: with total 1 and three entries,
    // index 1 is removed twice. A failed removal ends the loop, which would otherwise never
    // finish.
    while (list->count() > total) {
        if (list->remove_at(total, nullptr) != kLurOk)
            break;
    }
    return status;
}

// The type is checked and the value object settled before the name is cleared, so a binding of an
// unknown type keeps its former name and value.
ELurStatus v3ResponseReader::visit_varbind(ILusVarBind *varbind)
{
    if (varbind == nullptr || m_current == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    ILusOid *name = varbind->get_oid();
    if (name == nullptr) {
        name = lus_create_oid(&status);
        if (name == nullptr)
            return status != kLurOk ? status : kLurNoMemory;
        varbind->set_oid(name);
    }

    ELusSmiType tag;
    if (!syntax_of(m_current->type, &tag))
        return kLurNoSystemLibrary;
    ILusSnmpValue *value = varbind->get_value();
    // The value object is reused only if its type fits. A request binding holding a null is given
    // a new object when the agent answers with an integer.
    if (value == nullptr || value->get_type() != tag) {
        value = lus_create_value(tag, &status);
        if (value == nullptr)
            return status != kLurOk ? status : kLurNoMemory;
        if (status != kLurOk) {
            value->release();
            return status;
        }
        varbind->set_value(value);
    }

    name->clear();
    for (size_t i = 0; i < m_current->name_length; ++i) {
        status = name->append_subid(static_cast<uint32_t>(m_current->name[i]));
        if (status != kLurOk)
            return status;
    }
    // The value calls back the visit method for its own type, which takes the data from m_current.
    return value->accept(this);
}

ELurStatus v3ResponseReader::visit_oid(ILusOid *value)
{
    if (value == nullptr || m_current == nullptr)
        return kLurBadArgument;
    value->clear();
    // val_len is in bytes, not sub-identifiers: where oid has 8 bytes, a length of 80 means 10 of
    // them. A missing array gives an empty OID.
    const size_t count = m_current->val.objid != nullptr ? m_current->val_len / sizeof(oid) : 0;
    for (size_t i = 0; i < count; ++i) {
        ELurStatus status = value->append_subid(static_cast<uint32_t>(m_current->val.objid[i]));
        if (status != kLurOk)
            return status;
    }
    return kLurOk;
}

ELurStatus v3ResponseReader::visit_octet_string(ILusSnmpValue *value)
{
    if (value == nullptr || m_current == nullptr)
        return kLurBadArgument;
    // A null string becomes an empty value, whereas the integer visitors treat a null pointer as
    // an error.
    return value->set_bytes(m_current->val.string, m_current->val.string != nullptr ? m_current->val_len : 0);
}

ELurStatus v3ResponseReader::visit_integer(ILusSnmpValue *value)
{
    if (value == nullptr || m_current == nullptr || m_current->val.integer == nullptr)
        return kLurBadArgument;
    return value->set_int(static_cast<int32_t>(*m_current->val.integer));
}

ELurStatus v3ResponseReader::visit_null(ILusSnmpValue *)
{
    return kLurOk;
}

ELurStatus v3ResponseReader::visit_counter32(ILusSnmpValue *value)
{
    if (value == nullptr || m_current == nullptr || m_current->val.integer == nullptr)
        return kLurBadArgument;
    // The library holds the number as a signed long. Where long has 32 bits, 4294967295 is stored
    // as -1, and the cast brings back the unsigned value.
    return value->set_uint(static_cast<uint32_t>(*m_current->val.integer));
}

ELurStatus v3ResponseReader::visit_gauge32(ILusSnmpValue *value)
{
    return visit_counter32(value);
}

ELurStatus v3ResponseReader::visit_timeticks(ILusSnmpValue *value)
{
    return visit_counter32(value);
}

ELurStatus v3ResponseReader::visit_counter64(ILusSnmpValue *value)
{
    if (value == nullptr || m_current == nullptr || m_current->val.counter64 == nullptr)
        return kLurBadArgument;
    // The two halves are set separately: 4294967298 arrives as high 1 and low 2. If setting the
    // high half fails, the low half is not touched.
    ELurStatus status = value->set_high(static_cast<uint32_t>(m_current->val.counter64->high));
    if (status != kLurOk)
        return status;
    return value->set_low(static_cast<uint32_t>(m_current->val.counter64->low));
}

ELurStatus v3ResponseReader::visit_ip_address(ILusSnmpValue *value)
{
    return visit_octet_string(value);
}

ELurStatus v3ResponseReader::visit_ipv6_address(ILusSnmpValue *value)
{
    return visit_octet_string(value);
}

ELurStatus v3ResponseReader::visit_udp_address(ILusSnmpValue *)
{
    return kLurNotSupported;
}

ELurStatus v3ResponseReader::visit_ipx_address(ILusSnmpValue *)
{
    return kLurNotSupported;
}

// Exceptions such as noSuchObject carry no data; the type that visit_varbind gave the value says
// it all. Returning kLurOk lets the walk go on to the next binding.
ELurStatus v3ResponseReader::visit_exception(ILusSnmpValue *)
{
    return kLurOk;
}
