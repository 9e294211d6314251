// The request side of the SNMPv3 glue: the settings of a library session
// from a user-based target, and a library request PDU from an own PDU.
#include "v3RequestBuilder.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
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
#include "LusUsmKeys.h"
#include "LusV3ErrorMaps.h"
#include "LusV3Platform.h"

namespace {

// Builds what one SNMPv3 exchange needs by visiting our own objects. The target's accept leads to
// visit_usm_target, which fills the session settings, derives the keys and opens the session;
// visit_pdu then creates the library PDU and walks the varbinds. For each varbind the parsed name
// is left in m_oid, and the value's accept calls back the visit method of its type, which adds
// name and value to m_pdu. So a value may be visited only after its varbind's name was parsed and
// while a PDU exists. The first failure ends the walk, and the builder keeps the partly filled PDU
// until the next visit_pdu or its destructor.
const size_t kOidRoom = 128;
// The room of a key field that the master keys are made into.
const size_t kKeyRoom = 32;
// What a peer text adds to the address text: "udp6:[" "]" ":65535" and the NUL.
const size_t kPeerTextExtra = 14;

// Heap copies handed to the library session while it opens; the library
// keeps copies of its own, so these go when the open is over.
struct SessionCopies {
    // All four start as null, so the destructor can free them on any return path, however few were
    // made by then.
    char *peer = nullptr;
    char *name = nullptr;
    char *context = nullptr;
    u_char *engine_id = nullptr;

    SessionCopies() = default;
    SessionCopies(const SessionCopies &) = delete;
    SessionCopies &operator=(const SessionCopies &) = delete;
    ~SessionCopies()
    {
        free(peer);
        free(name);
        free(context);
        free(engine_id);
    }
};

// A key made from a pass phrase into a session key field; an empty pass
// phrase makes none.  Answers the key code's status.
ELurStatus make_master_key(ELusUsmHash hash, const char *pass_phrase, u_char *key, size_t *key_length)
{
    *key_length = kKeyRoom;
    // The length argument works both ways: it goes in as the room of the key field and comes back
    // as the length of the key. It is set to 0 when no key was made, so the room is never taken
    // for a key length.
    size_t pass_length = strlen(pass_phrase);
    if (pass_length == 0) {
        *key_length = 0;
        return kLurOk;
    }
    ELurStatus status = lus_usm_password_to_key(hash, reinterpret_cast<const unsigned char *>(pass_phrase),
                                                pass_length, key, key_length);
    if (status != kLurOk)
        *key_length = 0;
    return status;
}

}  // namespace

v3RequestBuilder::v3RequestBuilder(bool probe)
    : m_session(nullptr), m_pdu(nullptr), m_oid_length(0), m_probe(probe)
{
    memset(m_oid, 0, sizeof(m_oid));
}

v3RequestBuilder::~v3RequestBuilder()
{
    // Only a PDU that was not taken is still here; one handed to the library belongs to the
    // library and must not be freed again.
    if (m_pdu != nullptr)
        snmp_free_pdu(m_pdu);
    if (m_session != nullptr)
        snmp_sess_close(m_session);
}

netsnmp_session *v3RequestBuilder::session() const
{
    // Null until a target was visited with success. The error logging accepts that null, so the
    // visit methods can pass session() at any time.
    return m_session != nullptr ? snmp_sess_session(m_session) : nullptr;
}

// Gives up ownership: a second call returns null, and the destructor no longer frees the PDU.
netsnmp_pdu *v3RequestBuilder::take_request_pdu()
{
    netsnmp_pdu *pdu = m_pdu;
    m_pdu = nullptr;
    return pdu;
}

ELurStatus v3RequestBuilder::build(ILusPdu *pdu, ILusSnmpTarget *target)
{
    if (pdu == nullptr || target == nullptr)
        return kLurBadArgument;
    // The target goes first: a community target ends the build with kLurNotSupported before any
    // PDU is made, and later PDU errors can be logged from the opened session.
    ELurStatus status = target->accept(this);
    if (status != kLurOk)
        return status;
    return visit_pdu(pdu);
}

int v3RequestBuilder::map_security_level(int level)
{
    switch (level) {
    case 0:
        return SNMP_SEC_LEVEL_NOAUTH;
    case 1:
        return SNMP_SEC_LEVEL_AUTHNOPRIV;
    case 2:
        return SNMP_SEC_LEVEL_AUTHPRIV;
    default:
        return -1;
    }
}

ELurStatus v3RequestBuilder::make_peer_text(const ILusSnmpTarget *target, char *buffer, size_t size)
{
    if (target == nullptr || buffer == nullptr || size == 0)
        return kLurBadArgument;
    const ILurNetworkAddress *address = target->get_address();
    const char *text = address != nullptr ? address->get_address() : nullptr;
    if (text == nullptr || text[0] == '\0')
        return kLurBadArgument;
    // Port 0 in the address means that it names none, and the target's own port is used. Agents
    // found by a discovery are stored with port 0, so their requests depend on this step. If both
    // are 0 the text has no port part.
    unsigned port = address->get_port();
    if (port == 0)
        port = target->get_local_port();

    int written = -1;
    switch (address->get_protocol()) {
    // The brackets keep the colons of an IPv6 address apart from the one before the port.
    case ILurNetworkAddress::kIPv6:
        written = port != 0 ? snprintf(buffer, size, "udp6:[%s]:%u", text, port)
                            : snprintf(buffer, size, "udp6:[%s]", text);
        break;
    case ILurNetworkAddress::kIPv4:
        written = port != 0 ? snprintf(buffer, size, "%s:%u", text, port) : snprintf(buffer, size, "%s", text);
        break;
    case ILurNetworkAddress::kIPX:
        written = port != 0 ? snprintf(buffer, size, "ipx:%s/%u", text, port) : snprintf(buffer, size, "ipx:%s", text);
        break;
    default:
        buffer[0] = '\0';
        return kLurBadArgument;
    }
    // snprintf returns the length the whole text needs, without the NUL, so a result equal to size
    // is already cut short. The buffer is emptied rather than left with a shortened address.
    if (written < 0 || static_cast<size_t>(written) >= size) {
        buffer[0] = '\0';
        return kLurNoMemory;
    }
    return kLurOk;
}

ELurStatus v3RequestBuilder::visit_community_target(ILusCommunityTarget *)
{
    // Community messages travel on our own codec, never through the library.
    return kLurNotSupported;
}

// Fills the settings on the stack, with pointers into copies that live until this method returns,
// and opens a session from them. Every failure returns before m_session is touched, so an earlier
// session survives a failed visit.
ELurStatus v3RequestBuilder::visit_usm_target(ILusUsmTarget *target)
{
    if (target == nullptr)
        return kLurBadArgument;
    netsnmp_session settings;
    memset(&settings, 0, sizeof(settings));
    snmp_sess_init(&settings);

    if (target->get_version() != kSnmpV3)
        return kLurBadArgument;
    settings.version = SNMP_VERSION_3;

    // -1 leaves the library's default number of retries; an unset (negative)
    // time-out leaves its default time-out instead of expiring every try at
    // once.
    settings.retries = target->get_retries();
    const int32_t timeout_ms = target->get_timeout();
    if (timeout_ms < 0) {
        settings.timeout = SNMP_DEFAULT_TIMEOUT;
    } else {
        // Milliseconds become microseconds in 64 bits, because long has only 32 on Windows:
        // 3,000,000 ms gives 3,000,000,000 us, more than 2,147,483,647, and is held at LONG_MAX.
        const int64_t timeout_us = static_cast<int64_t>(timeout_ms) * 1000;
        settings.timeout = timeout_us > LONG_MAX ? LONG_MAX : static_cast<long>(timeout_us);
    }

    SessionCopies copies;
    const char *name = target->get_security_name();
    if (name != nullptr) {
        // A name longer than kLusMaxSecurityName is cut to that length, and the scan stops there
        // even if no NUL was met.
        const size_t length = strnlen(name, kLusMaxSecurityName);
        copies.name = lus_copy_text(name, length);
        if (copies.name == nullptr)
            return kLurNoMemory;
        settings.securityName = copies.name;
        settings.securityNameLen = length;
    }

    ELurStatus status = set_usm_keys(target, &settings);
    if (status != kLurOk)
        return status;

    const char *context = target->get_context_name();
    if (context != nullptr) {
        const size_t length = strlen(context);
        copies.context = lus_copy_text(context, length);
        if (copies.context == nullptr)
            return kLurNoMemory;
        settings.contextName = copies.context;
        settings.contextNameLen = length;
    }

    const ILurNetworkAddress *address = target->get_address();
    const char *address_text = address != nullptr ? address->get_address() : nullptr;
    if (address_text == nullptr)
        return kLurBadArgument;
    // Enough for the longest form: "udp6:[" takes 6, "]" 1, ":65535" 6 and the NUL 1, which makes
    // 14 beyond the address text.
    const size_t peer_size = strlen(address_text) + kPeerTextExtra;
    copies.peer = static_cast<char *>(malloc(peer_size));
    if (copies.peer == nullptr)
        return kLurNoMemory;
    status = make_peer_text(target, copies.peer, peer_size);
    if (status != kLurOk)
        return status;
    settings.peername = copies.peer;

    const CLurByteString *engine_id = target->get_engine_id();
    // An empty engine ID is treated like a missing one: the fields stay zero, and no zero-sized
    // block is asked for.
    if (engine_id != nullptr && engine_id->length() != 0) {
        copies.engine_id = static_cast<u_char *>(malloc(engine_id->length()));
        if (copies.engine_id == nullptr)
            return kLurNoMemory;
        memcpy(copies.engine_id, engine_id->data(), engine_id->length());
        settings.securityEngineID = copies.engine_id;
        settings.securityEngineIDLen = engine_id->length();
    }

    // A probe opens without engine-ID discovery, since finding the engine IDs is the probe's own
    // task.
    void *opened = lus_session_open(&settings, !m_probe);
    if (opened == nullptr) {
        // There is no opened session to ask, so the error is read from the settings.
        lus_log_session_error(&settings, "snmp_open");
        const int mapped = lus_map_snmp_error(settings.s_snmp_errno);
        // An open that fails without a more telling code is put down to the target's settings.
        // Others pass through: SNMPERR_MALLOC, for example, gives kLurNoMemory.
        if (mapped == kLurLibraryError || mapped == kLurOk)
            return kLurBadArgument;
        return static_cast<ELurStatus>(mapped);
    }
    // The old session is closed only now that its successor is open.
    if (m_session != nullptr)
        snmp_sess_close(m_session);
    m_session = opened;
    return kLurOk;
}

// Sets level, protocols and keys in the settings. Level 0 returns before any protocol or pass
// phrase is read, level 1 needs a known authentication protocol, and level 2 a known privacy
// protocol as well.
ELurStatus v3RequestBuilder::set_usm_keys(ILusUsmTarget *target, netsnmp_session *settings)
{
    if (target == nullptr || settings == nullptr)
        return kLurBadArgument;
    const int32_t level = target->get_security_level();
    const int library_level = map_security_level(level);
    if (library_level < 0)
        return kLurBadArgument;
    settings->securityLevel = library_level;
    if (level == 0)
        return kLurOk;

    ELusUsmHash hash;
    switch (target->get_auth_protocol()) {
    case 1:
        settings->securityAuthProto = usmHMACMD5AuthProtocol;
        // The library counts an OID's length in elements, not bytes, hence the division.
        settings->securityAuthProtoLen = sizeof(usmHMACMD5AuthProtocol) / sizeof(oid);
        hash = kLusUsmHashMD5;
        break;
    case 2:
        settings->securityAuthProto = usmHMACSHA1AuthProtocol;
        settings->securityAuthProtoLen = sizeof(usmHMACSHA1AuthProtocol) / sizeof(oid);
        hash = kLusUsmHashSHA1;
        break;
    default:
        return kLurBadArgument;
    }
    if (level == 2) {
        switch (target->get_priv_protocol()) {
        case 1:
            settings->securityPrivProto = usmDESPrivProtocol;
            settings->securityPrivProtoLen = sizeof(usmDESPrivProtocol) / sizeof(oid);
            break;
        case 2:
            settings->securityPrivProto = usmAESPrivProtocol;
            settings->securityPrivProtoLen = sizeof(usmAESPrivProtocol) / sizeof(oid);
            break;
        default:
            return kLurBadArgument;
        }
    }

    // The privacy key is made with the authentication protocol's hash,
    // whatever the privacy protocol.
    const char *auth_pass = target->get_auth_pass_phrase();
    const char *priv_pass = level == 2 ? target->get_priv_pass_phrase() : nullptr;
    // The 1 MiB hashes are our own work, not the library's: other threads'
    // requests use the library meanwhile.
    CLusNetSnmpBracket *inside = CLusNetSnmpBracket::current();
    // From here to resume nothing may return early, or the bracket would stay paused while the
    // caller goes on using the library. Failures are therefore only noted in status.
    if (inside != nullptr)
        inside->pause();
    ELurStatus status = kLurOk;
    if (auth_pass != nullptr)
        status = make_master_key(hash, auth_pass, settings->securityAuthKey, &settings->securityAuthKeyLen);
    // Skipped once the first key has failed, so that its status is the one reported.
    if (status == kLurOk && priv_pass != nullptr)
        status = make_master_key(hash, priv_pass, settings->securityPrivKey, &settings->securityPrivKeyLen);
    if (inside != nullptr)
        inside->resume();
    if (status == kLurOk)
        return kLurOk;
    lus_log_session_error(settings, "generate_Ku");
    // These two statuses tell the caller something of use and pass unchanged; the rest become
    // kLurLibraryError.
    if (status == kLurNoSystemLibrary || status == kLurBadArgument)
        return status;
    return kLurLibraryError;
}

// Does the same two steps as build, with the target and PDU that the packet holds.
ELurStatus v3RequestBuilder::visit_packet(ILusSnmpPacket *packet)
{
    if (packet == nullptr)
        return kLurBadArgument;
    ILusSnmpTarget *target = packet->get_target();
    ILusPdu *pdu = packet->get_pdu();
    if (target == nullptr || pdu == nullptr)
        return kLurBadArgument;
    ELurStatus status = target->accept(this);
    if (status != kLurOk)
        return status;
    return visit_pdu(pdu);
}

ELurStatus v3RequestBuilder::visit_pdu(ILusPdu *pdu)
{
    if (pdu == nullptr)
        return kLurBadArgument;
    // Drops the PDU of an earlier visit, so that a reused builder does not add new variables to
    // old ones.
    if (m_pdu != nullptr) {
        snmp_free_pdu(m_pdu);
        m_pdu = nullptr;
    }
    // For a probe the own PDU must exist, but its type and varbinds are not read.
    if (m_probe) {
        m_pdu = lus_build_probe_pdu();
        if (m_pdu == nullptr) {
            lus_log_session_error(session(), "snmpv3_build_probe_pdu");
            return kLurNoMemory;
        }
        return kLurOk;
    }

    // A trap goes out as SNMP_MSG_TRAP2, since the version 1 trap PDU has no place in SNMPv3.
    int command;
    switch (pdu->get_type()) {
    case kPduGet:
        command = SNMP_MSG_GET;
        break;
    case kPduGetNext:
        command = SNMP_MSG_GETNEXT;
        break;
    case kPduSet:
        command = SNMP_MSG_SET;
        break;
    case kPduTrap:
        command = SNMP_MSG_TRAP2;
        break;
    default:
        // Only these requests are ever sent through the library.
        return kLurNotSupported;
    }
    m_pdu = snmp_pdu_create(command);
    if (m_pdu == nullptr) {
        lus_log_session_error(session(), "snmp_pdu_create");
        return kLurNoMemory;
    }

    // A PDU without a list is given an empty one, which stays in the caller's PDU after the build.
    ILusVarBindList *list = pdu->get_varbind_list();
    if (list == nullptr) {
        ELurStatus status = kLurOk;
        list = lus_create_varbind_list(&status);
        if (list == nullptr)
            return status != kLurOk ? status : kLurNoMemory;
        pdu->set_varbind_list(list);
    }
    // A request without varbinds is accepted and goes out empty.
    if (list->count() == 0)
        return kLurOk;
    return visit_varbind_list(list);
}

ELurStatus v3RequestBuilder::visit_varbind_list(ILusVarBindList *list)
{
    if (list == nullptr)
        return kLurBadArgument;
    const size_t n = list->count();
    // Variables are added in list order, so the library PDU keeps the positions of the own list.
    for (size_t i = 0; i < n; ++i) {
        ILusVarBind *varbind = list->get_at(i);
        if (varbind == nullptr)
            return kLurBadArgument;
        ELurStatus status = visit_varbind(varbind);
        if (status != kLurOk)
            return status;
    }
    return kLurOk;
}

ELurStatus v3RequestBuilder::visit_varbind(ILusVarBind *varbind)
{
    if (varbind == nullptr)
        return kLurBadArgument;
    ILusOid *name = varbind->get_oid();
    ILusSnmpValue *value = varbind->get_value();
    if (name == nullptr || value == nullptr)
        return kLurBadArgument;

    size_t length = 0;
    ELurStatus status = kLurOk;
    // The name comes as dotted text with a length; the copy gives the parser the C string it
    // needs.
    const unsigned char *dotted = name->get_bytes(&length, &status);
    if (status != kLurOk)
        return status;
    char *text = lus_copy_text(dotted != nullptr ? reinterpret_cast<const char *>(dotted) : "",
                           dotted != nullptr ? length : 0);
    if (text == nullptr)
        return kLurNoMemory;
    // In and out again: the parser reads the room of m_oid here and writes back the number of
    // parts, so "1.3.6.1.2.1.1.3.0" leaves 9. It must be set anew for each varbind, or the last
    // name's length would limit the next.
    m_oid_length = kOidRoom;
    const bool parsed = snmp_parse_oid(text, m_oid, &m_oid_length) != nullptr;
    free(text);
    if (!parsed) {
        m_oid_length = 0;
        lus_log_session_error(session(), "snmp_parse_oid");
        return kLurBadArgument;
    }
    // Calls back the visit method for the value's type, which takes the name from m_oid.
    return value->accept(this);
}

// Has the value write itself as text, which the library parses back according to the type letter.
// The name comes from m_oid, and the library copies both into the PDU, so the text can go
// afterwards.
ELurStatus v3RequestBuilder::add_variable(char type, ILusSnmpValue *value)
{
    if (value == nullptr)
        return kLurBadArgument;
    if (m_pdu == nullptr)
        return kLurBadArgument;
    ELurStatus made = kLurOk;
    ILurByteString *form = lur_create_byte_string("", 0, &made);
    if (form == nullptr)
        return made != kLurOk ? made : kLurNoMemory;
    value->write_text(form);
    // Points into form, which must therefore not be destroyed before snmp_add_var has returned.
    const char *text = form->data() != nullptr ? form->data() : "";
    const size_t length = form->data() != nullptr ? form->length() : 0;

    int added;
    if (type == 's' && memchr(text, '\0', length) != nullptr) {
        // A text form stops at its first NUL: bytes that hold one go as hex
        // digits, so that the agent receives every byte.
        char *hex = static_cast<char *>(malloc(length * 2 + 1));
        if (hex == nullptr) {
            form->destroy();
            return kLurNoMemory;
        }
        static const char kDigits[] = "0123456789abcdef";
        for (size_t i = 0; i < length; ++i) {
            // Without the cast a byte from 0x80 up could be negative where char is signed, and
            // would index outside the digits. The bytes 41 00 42 become "410042", 6 digits in a
            // block of 7.
            const unsigned char byte = static_cast<unsigned char>(text[i]);
            hex[2 * i] = kDigits[byte >> 4];
            hex[2 * i + 1] = kDigits[byte & 0x0f];
        }
        hex[2 * length] = '\0';
        added = snmp_add_var(m_pdu, m_oid, m_oid_length, 'x', hex);
        free(hex);
    } else {
        added = snmp_add_var(m_pdu, m_oid, m_oid_length, type, text);
    }
    form->destroy();
    // Reached by both forms with the text already released, so this return leaks nothing.
    if (added != SNMPERR_SUCCESS) {
        lus_log_session_error(session(), "snmp_add_var");
        return static_cast<ELurStatus>(lus_map_snmp_error(added));
    }
    return kLurOk;
}

// The OID here is the variable's value; its name is the one already in m_oid.
ELurStatus v3RequestBuilder::visit_oid(ILusOid *oid)
{
    return add_variable('o', oid);
}

ELurStatus v3RequestBuilder::visit_octet_string(ILusSnmpValue *value)
{
    return add_variable('s', value);
}

ELurStatus v3RequestBuilder::visit_integer(ILusSnmpValue *value)
{
    return add_variable('i', value);
}

// A null has no text to write, so it does not pass through add_variable.
ELurStatus v3RequestBuilder::visit_null(ILusSnmpValue *)
{
    if (m_pdu != nullptr)
        snmp_add_null_var(m_pdu, m_oid, m_oid_length);
    return kLurOk;
}

// Letter case matters to the library: 'c' is the 32-bit counter, 'C' the 64-bit one.
ELurStatus v3RequestBuilder::visit_counter32(ILusSnmpValue *value)
{
    return add_variable('c', value);
}

ELurStatus v3RequestBuilder::visit_gauge32(ILusSnmpValue *value)
{
    return add_variable('u', value);
}

ELurStatus v3RequestBuilder::visit_timeticks(ILusSnmpValue *value)
{
    return add_variable('t', value);
}

ELurStatus v3RequestBuilder::visit_counter64(ILusSnmpValue *value)
{
    return add_variable('C', value);
}

ELurStatus v3RequestBuilder::visit_ip_address(ILusSnmpValue *value)
{
    return add_variable('a', value);
}

// Refusing a value ends the whole build: visit_varbind_list stops at it and the request is not
// sent.
ELurStatus v3RequestBuilder::visit_ipv6_address(ILusSnmpValue *)
{
    return kLurNotSupported;
}

ELurStatus v3RequestBuilder::visit_udp_address(ILusSnmpValue *)
{
    return kLurNotSupported;
}

ELurStatus v3RequestBuilder::visit_ipx_address(ILusSnmpValue *)
{
    return kLurNotSupported;
}

// Exceptions such as noSuchObject are an agent's answer in a response and have no place in a
// request.
ELurStatus v3RequestBuilder::visit_exception(ILusSnmpValue *)
{
    return kLurNotSupported;
}
