/*
 * Builds and owns the parts of an SNMP request: destination, one target and PDU. A call to init
 * discards the previous parts and creates new ones, ending with the PDU; if a step fails,
 * everything built so far is released, so the object is either complete or empty. Adding bindings
 * and opening a dispatcher both go through ready(), which refuses an incomplete request. The
 * community text lives outside this cycle and survives each init.
 */
#include "CLurSnmpRequest.h"

#include <string.h>
#include "ILusCommunityTarget.h"
#include "ILusOid.h"
#include "ILusSnmpSession.h"
#include "ILusSnmpValue.h"
#include "ILusUsmTarget.h"

// The cast selects release() from the ILusSnmpValue base.
void CLurSnmpRequest::release_oid(ILusOid *oid)
{
    if (oid != nullptr)
        static_cast<ILusSnmpValue *>(oid)->release();
}

CLurSnmpRequest::CLurSnmpRequest()
    : m_pdu(nullptr), m_community_target(nullptr), m_usm_target(nullptr), m_destination(nullptr),
      m_version(kSnmpV1)
{
    strcpy(m_community, "public");
}

CLurSnmpRequest::~CLurSnmpRequest()
{
    reset();
}

// Clears each pointer after releasing it, so a second call, such as the destructor's after a
// failed init, releases nothing twice. The community and version are left alone.
void CLurSnmpRequest::reset()
{
    if (m_destination != nullptr)
        m_destination->destroy();
    if (m_pdu != nullptr)
        m_pdu->release();
    if (m_community_target != nullptr)
        static_cast<ILusSnmpTarget *>(m_community_target)->release();
    if (m_usm_target != nullptr)
        static_cast<ILusSnmpTarget *>(m_usm_target)->release();
    m_destination = nullptr;
    m_pdu = nullptr;
    m_community_target = nullptr;
    m_usm_target = nullptr;
}

ELurStatus CLurSnmpRequest::fail(ELurStatus status)
{
    reset();
    return status;
}

// Only stores the text; a target that already exists keeps its community until the next init. Null
// counts as an empty text, and 300 characters are cut to 255 plus the terminator.
void CLurSnmpRequest::set_community(const char *community)
{
    if (community == nullptr)
        community = "";
    size_t n = strlen(community);
    if (n > sizeof(m_community) - 1)
        n = sizeof(m_community) - 1;
    memcpy(m_community, community, n);
    m_community[n] = '\0';
}

ELurStatus CLurSnmpRequest::init(const char *address, ILurNetworkAddress::EProtocol protocol,
                                 uint16_t port, int32_t version, const LurUsmParams *usm,
                                 int32_t timeout_ms, int32_t retries, uint32_t max_message_size)
{
    // Comes before the argument check, so even a refused init drops the earlier request and
    // ready() then fails.
    reset();
    if (address == nullptr || (version == kSnmpV3 && usm == nullptr))
        return kLurBadArgument;

    ELurStatus status = kLurOk;
    m_destination = lur_create_network_address(&status);
    // A plain return is enough, as nothing has been built since the reset.
    if (m_destination == nullptr)
        return creation_failure(status);
    status = m_destination->set_endpoint(address, protocol, port);
    if (status != kLurOk)
        return fail(status);

    // The cap follows the protocol the destination reports once its endpoint is set, not the
    // argument.
    ILurNetworkAddress::EProtocol family = m_destination->get_protocol();
    uint32_t cap = (family == ILurNetworkAddress::kIPv4 || family == ILurNetworkAddress::kIPv6)
                       ? kMaxMessageSizeIp
                       : kMaxMessageSizeIpx;
    // Over IPv4, 0 and 2000 both become 1400 while 484 is kept; over IPX, 1400 becomes 546.
    if (max_message_size == 0 || max_message_size > cap)
        max_message_size = cap;
    m_version = version;

    // Lets both kinds of target share the common settings below. Just one of the two members is
    // non-null afterwards, which the later null tests rely on.
    ILusSnmpTarget *chosen = nullptr;
    if (version == kSnmpV3) {
        m_usm_target = lus_create_usm_target(&status);
        chosen = m_usm_target;
    } else {
        m_community_target = lus_create_community_target(&status);
        chosen = m_community_target;
    }
    if (chosen == nullptr)
        return fail(creation_failure(status));
    chosen->set_timeout(timeout_ms);
    chosen->set_retries(retries);
    // Every community request goes out as SNMPv1.
    chosen->set_version(version == kSnmpV3 ? kSnmpV3 : kSnmpV1);
    if (m_community_target != nullptr)
        status = m_community_target->set_community(m_community);
    if (status == kLurOk)
        status = chosen->set_address(m_destination);
    if (status != kLurOk)
        return fail(status);
    if (m_usm_target != nullptr) {
        // A setting the target refuses (a user name over 32 characters)
        // keeps the target's own value.
        m_usm_target->set_security_name(usm->user_name);
        m_usm_target->set_security_level(usm->security_level);
        m_usm_target->set_auth_protocol(usm->auth_protocol);
        m_usm_target->set_priv_protocol(usm->priv_protocol);
        m_usm_target->set_auth_pass_phrase(usm->auth_pass_phrase);
        m_usm_target->set_priv_pass_phrase(usm->priv_pass_phrase);
        m_usm_target->set_context_name(usm->context_name);
    }
    chosen->set_max_message_size(max_message_size);

    // Created last, so a non-null PDU means that every earlier step succeeded.
    m_pdu = lus_create_pdu(&status);
    if (m_pdu == nullptr)
        return fail(creation_failure(status));
    return kLurOk;
}

// Null before a successful init, because both target members are null then.
ILusSnmpTarget *CLurSnmpRequest::target() const
{
    if (m_version == kSnmpV3)
        return m_usm_target;
    return m_community_target;
}

ELurStatus CLurSnmpRequest::ready() const
{
    return m_pdu != nullptr && target() != nullptr ? kLurOk : kLurNotInitialized;
}

ELurStatus CLurSnmpRequest::open_dispatcher(ILusSnmpSession **out) const
{
    *out = nullptr;
    ELurStatus status = ready();
    if (status != kLurOk)
        return status;
    *out = lus_create_session_dispatcher(&status);
    return *out != nullptr ? kLurOk : creation_failure(status);
}

// Shared first half of both add functions. On kLurOk the caller owns the name until the PDU has
// accepted it; on failure *name is null.
ELurStatus CLurSnmpRequest::start_binding(const char *oid, ILusOid **name) const
{
    *name = nullptr;
    ELurStatus status = ready();
    if (status != kLurOk)
        return status;
    if (oid == nullptr || *oid == '\0')
        return kLurBadArgument;
    *name = lus_create_oid_from_text(oid, &status);
    return *name != nullptr ? kLurOk : creation_failure(status);
}

// With scalar, "1.3.6.1.2.1.1.5" is bound as 1.3.6.1.2.1.1.5.0; without it the name is used as
// given, as a walk needs for its starting columns.
ELurStatus CLurSnmpRequest::add_oid(const char *oid, bool scalar)
{
    ILusOid *name = nullptr;
    ELurStatus status = start_binding(oid, &name);
    if (status != kLurOk)
        return status;
    if (scalar)
        status = name->append_text("0");
    // The null value makes this a binding without data, as a GET or GET-NEXT sends. Once added,
    // the name belongs to the PDU.
    if (status == kLurOk)
        status = m_pdu->add_varbind_back(name, nullptr);
    if (status != kLurOk)
        release_oid(name);
    return status;
}

// For example, oid "1.3.6.1.2.1.2.2.1.7", instance "3" and value 2 bind the INTEGER 2 to
// 1.3.6.1.2.1.2.2.1.7.3.
ELurStatus CLurSnmpRequest::add_oid_value(const char *oid, const char *instance, int32_t value)
{
    ILusOid *name = nullptr;
    ELurStatus status = start_binding(oid, &name);
    if (status != kLurOk)
        return status;
    ILusSnmpValue *number = lus_create_int_value(value, kSmiInteger, &status);
    if (number == nullptr) {
        release_oid(name);
        return creation_failure(status);
    }
    status = name->append_text(instance);
    if (status == kLurOk)
        status = m_pdu->add_varbind_back(name, number);
    // Reached when either the append or the add failed; the PDU has taken neither part, so both
    // are released here.
    if (status != kLurOk) {
        release_oid(name);
        number->release();
    }
    return status;
}
