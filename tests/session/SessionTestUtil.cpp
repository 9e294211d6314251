/*
 * Builds the client side of a session test and reads back its results. The builders create a PDU
 * or target, fill it in and return it in a smart pointer whose deleter calls release(). The
 * readers copy names, values, engine IDs and addresses into standard strings, so what they return
 * outlives the PDU or target it came from.
 */
#include "SessionTestUtil.h"

#include "CLurByteString.h"
#include "ILurByteString.h"
#include "ILurNetworkAddress.h"
#include "ILusCommunityTarget.h"
#include "ILusOid.h"
#include "ILusSnmpValue.h"
#include "ILusUsmTarget.h"
#include "ILusVarBind.h"
#include "ILusVarBindList.h"

// The request ID is not set here. An empty name list gives a PDU to which no bindings were added.
CPduPtr lus_test_request(const std::vector<std::string> &names, ELusPduType type)
{
    ILusPdu *pdu = lus_create_pdu();
    pdu->set_type(type);
    for (const std::string &name : names)
        pdu->add_varbind_back(lus_create_oid_from_text(name.c_str()), lus_create_value(kSmiNull));
    return CPduPtr(pdu);
}

std::vector<std::string> lus_test_names(size_t n)
{
    std::vector<std::string> names;
    // Counting starts at 1, so n = 3 gives names ending in .1, .2 and .3, and n = 0 gives an empty
    // list.
    for (size_t i = 1; i <= n; ++i)
        names.push_back("1.3.6.1.4.1.99999.1." + std::to_string(i));
    return names;
}

CTargetPtr lus_test_target(const char *address, uint16_t port, int32_t timeout_ms, int32_t retries,
                           size_t max_message_size, ELusSnmpVersion version)
{
    ILusCommunityTarget *target = lus_create_community_target();
    target->set_community("public");
    ILusSnmpTarget *base = target;
    base->set_version(version);
    base->set_timeout(timeout_ms);
    base->set_retries(retries);
    base->set_max_message_size(max_message_size);
    // A null address leaves the target without a peer, for tests that need one with no address
    // set.
    if (address != nullptr) {
        ILurNetworkAddress *peer = lur_create_network_address_from_string(address, port);
        base->set_address(peer);
        // This function still owns peer after set_address(), so it destroys it here.
        peer->destroy();
    }
    return CTargetPtr(base);
}

// Sets only the version and a fixed loopback address. User name, security level, protocols and
// timing keep whatever the new target starts with.
CTargetPtr lus_test_usm_target(ELusSnmpVersion version)
{
    ILusUsmTarget *target = lus_create_usm_target();
    ILusSnmpTarget *base = target;
    base->set_version(version);
    ILurNetworkAddress *peer = lur_create_network_address_from_string("127.0.0.1", 9);
    base->set_address(peer);
    peer->destroy();
    return CTargetPtr(base);
}

CTargetPtr lus_test_v3_target(const CLusTestUsmUser &user, const char *address, uint16_t port,
                              int32_t timeout_ms, int32_t retries)
{
    ILusUsmTarget *usm = lus_create_usm_target();
    if (usm == nullptr)
        return CTargetPtr();
    ILusSnmpTarget *base = usm;
    // Taking ownership this early means the return for an unparsable address below also releases
    // the target.
    CTargetPtr target(base);
    base->set_version(kSnmpV3);
    base->set_timeout(timeout_ms);
    base->set_retries(retries);
    base->set_max_message_size(1400);
    usm->set_security_name(user.name);
    usm->set_security_level(user.level);
    usm->set_auth_protocol(user.auth);
    usm->set_priv_protocol(user.priv);
    usm->set_auth_pass_phrase(user.auth_pass);
    usm->set_priv_pass_phrase(user.priv_pass);
    ILurNetworkAddress *peer = lur_create_network_address_from_string(address, port);
    // The caller gets an empty pointer if either the target or its address cannot be created, so
    // it should test the result before use.
    if (peer == nullptr)
        return CTargetPtr();
    base->set_address(peer);
    peer->destroy();
    return target;
}

std::string lus_test_target_engine_id(const ILusSnmpTarget *target)
{
    void *view = nullptr;
    if (target != nullptr)
        target->query(kTargetViewUsm, &view);
    const ILusUsmTarget *usm = static_cast<const ILusUsmTarget *>(view);
    const CLurByteString *id = usm != nullptr ? usm->get_engine_id() : nullptr;
    if (id == nullptr || id->data() == nullptr)
        return std::string();
    // An engine ID is binary, so the explicit length keeps any zero bytes inside it.
    return std::string(id->data(), id->length());
}

std::vector<std::string> lus_test_pdu_names(const ILusPdu *pdu)
{
    std::vector<std::string> names;
    const ILusVarBindList *list = pdu->get_varbind_list();
    // A missing binding list counts as empty, but pdu itself must not be null.
    for (size_t i = 0; list != nullptr && i < list->count(); ++i) {
        size_t n = 0;
        const unsigned char *text = list->get_at(i)->get_oid()->get_bytes(&n);
        names.push_back(std::string(reinterpret_cast<const char *>(text), n));
    }
    return names;
}

std::vector<std::string> lus_test_pdu_values(const ILusPdu *pdu)
{
    std::vector<std::string> values;
    const ILusVarBindList *list = pdu->get_varbind_list();
    for (size_t i = 0; list != nullptr && i < list->count(); ++i) {
        ILurByteString *text = list->get_at(i)->get_value()->to_text();
        // A value without text still gets an entry, which keeps these positions in step with
        // lus_test_pdu_names(). The text object belongs to this loop and is destroyed after the
        // copy.
        values.push_back(text != nullptr && text->data() != nullptr ? std::string(text->data(), text->length())
                                                                   : std::string());
        if (text != nullptr)
            text->destroy();
    }
    return values;
}

std::string lus_test_address_text(const ILusSnmpTarget *target)
{
    const ILurNetworkAddress *address = target->get_address();
    const char *text = address != nullptr ? address->get_address() : nullptr;
    // Both a missing address and an address without text come back as an empty string.
    return text != nullptr ? text : "";
}
