/*
 * Finds supported printers by sending one request to a group address and sorting the answers. The
 * calls build on each other: prepare makes the request object and an empty result list, search
 * sends the request and fills the list, and get_next reads it through a cursor. Each answer is
 * reduced to its sysObjectID text, looked up in the model table and then tested against the
 * filters before it is kept. The result list doubles as the sign that prepare succeeded, since it
 * is made last and dropped first. Filters and community belong to the finder and outlast a
 * prepare.
 */
#include "CTIQFinder.h"

#include <string.h>
#include <new>
#include "ILurByteString.h"
#include "ILusOid.h"
#include "ILusPdu.h"
#include "ILusSnmpPacket.h"
#include "ILusSnmpTarget.h"
#include "ILusSnmpValue.h"
#include "ITIQPluginUSM.h"
#include "LurLog.h"
#include "TIQFixedText.h"
#include "TIQRequest.h"

namespace {

constexpr char kModule[] = "TIQ";
// The first text is what search adds to the request; the second, with the instance .0, is what the
// name in an answer must equal.
constexpr char kSysObjectId[] = "1.3.6.1.2.1.1.2";
constexpr char kSysObjectIdInstance[] = "1.3.6.1.2.1.1.2.0";

// The line goes in as an argument of "%s", so a percent sign in it is not read as a format.
void log_step(const char *line)
{
    lur_log_print(kModule, kError, "%s", line);
}

// The text form of a value into a 256-byte buffer: up to its first zero
// byte, cut to 255 bytes.
void value_text(const ILusSnmpValue *value, char (&text)[256])
{
    // The text form belongs to this function once to_text has returned it, so it is destroyed
    // after the copy. A null value or a missing form is passed on as null with length 0.
    ILurByteString *form = value != nullptr ? value->to_text() : nullptr;
    tiq_copy_fixed_text(text, sizeof text, form != nullptr ? form->data() : nullptr,
                        form != nullptr ? form->length() : 0);
    if (form != nullptr)
        form->destroy();
}

}  // namespace

CTIQFinder::CTIQFinder() : m_pFindDeviceSnmp(nullptr), m_results(nullptr), m_table(nullptr)
{
    memset(m_filters, 0, sizeof m_filters);
    memset(m_community, 0, sizeof m_community);
}

// The model table is only borrowed from the caller of search, so it is not freed here.
CTIQFinder::~CTIQFinder()
{
    release_results();
    if (m_pFindDeviceSnmp != nullptr)
        m_pFindDeviceSnmp->destroy();
}

void CTIQFinder::set_community(const char *community)
{
    if (community != nullptr)
        tiq_copy_fixed_text(m_community, community);
}

// Slots fill from the front and are only emptied all together, so the used ones have no gap
// between them. passes_filters relies on this when it looks at slot 0 alone to see whether filters
// are set. An empty prefix leaves its slot empty and so adds nothing.
void CTIQFinder::add_filter(const char *oidPrefix)
{
    if (oidPrefix == nullptr)
        return;
    for (char(&slot)[kFilterSize] : m_filters) {
        if (slot[0] == '\0') {
            tiq_copy_fixed_text(slot, oidPrefix);
            return;
        }
    }
}

void CTIQFinder::clear_filters()
{
    memset(m_filters, 0, sizeof m_filters);
}

// Moves only the cursor; the kept devices stay, so they can be read again without a new search.
void CTIQFinder::reset_position()
{
    if (m_results != nullptr)
        m_results->cursor = 0;
}

void CTIQFinder::release_results()
{
    if (m_results == nullptr)
        return;
    TIQFoundDevice *node = m_results->first;
    while (node != nullptr) {
        // The link is read before the node is deleted, as it is gone afterwards.
        TIQFoundDevice *next = node->next;
        delete node;
        node = next;
    }
    delete m_results;
    // With the pointer null a second call does nothing, get_next answers false and search answers
    // kLurNotInitialized.
    m_results = nullptr;
}

ELurStatus CTIQFinder::prepare(ILurNetworkAddress::EProtocol protocol, const char *address, ITIQPluginUSM *settings,
                               uint32_t timeoutMs, uint32_t retries, uint32_t maxMsgSize)
{
    // The old request object and results go before the arguments are checked, so even a call that
    // ends in kLurBadArgument leaves nothing of the previous discovery to read.
    if (m_pFindDeviceSnmp != nullptr) {
        m_pFindDeviceSnmp->destroy();
        m_pFindDeviceSnmp = nullptr;
    }
    release_results();
    if (address == nullptr || settings == nullptr)
        return kLurBadArgument;

    ELurStatus status = kLurOk;
    m_pFindDeviceSnmp = lur_create_find_device_snmp(&status);
    if (m_pFindDeviceSnmp == nullptr) {
        log_step("lur_create_find_device_snmp()");
        return status != kLurOk ? status : kLurNoMemory;
    }
    // The request object itself judges the address, which is why it is created before this check.
    // An IPv6 text passed with kIPv4 ends here, before init.
    ILurNetworkAddress::EProtocol classified = ILurNetworkAddress::kNoProtocol;
    status = m_pFindDeviceSnmp->classify_address(address, &classified);
    if (status != kLurOk)
        return status;
    if (classified != protocol)
        return kLurBadArgument;

    LurUsmParams usm;
    usm.user_name = settings->get_user_name();
    usm.security_level = settings->get_security_level();
    usm.auth_protocol = settings->get_auth_protocol();
    usm.priv_protocol = settings->get_priv_protocol();
    usm.auth_pass_phrase = settings->get_auth_pass_phrase();
    usm.priv_pass_phrase = settings->get_priv_pass_phrase();
    usm.context_name = settings->get_context_name();
    uint16_t port = tiq_snmp_port(protocol);
    if (m_community[0] != '\0')
        m_pFindDeviceSnmp->set_community(m_community);
    status = m_pFindDeviceSnmp->init(address, protocol, port, settings->get_version(), &usm,
                                     static_cast<int32_t>(timeoutMs), static_cast<int32_t>(retries), maxMsgSize);
    if (status != kLurOk) {
        log_step("m_pFindDeviceSnmp->init()");
        return status;
    }
    // Made only after init succeeded. After a failure in the steps above, the request object may
    // exist while m_results is null, and search refuses to run because it asks for both.
    m_results = new (std::nothrow) TIQFoundDeviceList();
    if (m_results == nullptr)
        return kLurNoMemory;
    m_results->count = 0;
    m_results->cursor = 0;
    m_results->first = nullptr;
    return kLurOk;
}

// The first matching row wins, so in the table a narrower subtree must stand before a wider one
// that contains it. The walk stops at the row whose modelName is null, so a table must end with
// one; a null table matches nothing.
const char *CTIQFinder::model_of(const char *answer) const
{
    if (m_table == nullptr)
        return nullptr;
    for (const TIQSupportedModel *row = m_table; row->modelName != nullptr; ++row) {
        if (tiq_oid_in_subtree(answer, row->oidPrefix))
            return row->modelName;
    }
    return nullptr;
}

// One matching filter is enough. The comparison is by characters and not by sub-identifiers: the
// filter "1.3.6.1.2" also passes "1.3.6.1.25.4", while "1.3.6.1.2." does not.
bool CTIQFinder::passes_filters(const char *answer) const
{
    if (m_filters[0][0] == '\0')
        return true;
    for (const char(&slot)[kFilterSize] : m_filters) {
        if (slot[0] != '\0' && strncmp(answer, slot, strlen(slot)) == 0)
            return true;
    }
    return false;
}

// Needs a list from prepare, which search has checked. Adding at the front takes no walk and turns
// the order round: after A and then B the list reads B, A and count is 2. Earlier nodes are not
// compared, so an agent that answers twice is listed twice.
void CTIQFinder::keep(const char *answer, const char *modelName, const char *address)
{
    TIQFoundDevice *node = new (std::nothrow) TIQFoundDevice();
    // A device that cannot be kept is neither listed nor counted.
    if (node == nullptr)
        return;
    tiq_copy_fixed_text(node->sysObjectID, answer);
    tiq_copy_fixed_text(node->modelName, modelName);
    tiq_copy_fixed_text(node->address, address);
    node->next = m_results->first;
    m_results->first = node;
    ++m_results->count;
}

ELurStatus CTIQFinder::search(const TIQSupportedModel *table, int32_t *found)
{
    if (found != nullptr)
        *found = 0;
    // Must be set before the loop, because model_of reads the table from the member.
    m_table = table;
    if (m_pFindDeviceSnmp == nullptr || m_results == nullptr)
        return kLurNotInitialized;

    ELurStatus status = m_pFindDeviceSnmp->add_oid_string(kSysObjectId);
    if (status != kLurOk) {
        log_step("m_pFindDeviceSnmp->add_oid_string()");
        return status;
    }
    ILusSnmpPacketList *packets = nullptr;
    status = m_pFindDeviceSnmp->send_broad_cast(&packets);
    if (status != kLurOk) {
        log_step("m_pFindDeviceSnmp->send_broad_cast()");
        return status;
    }
    // No packet list together with kLurOk means that nobody answered: a success with *found still
    // 0.
    if (packets == nullptr)
        return kLurOk;

    ILurListIterator *it = packets->create_iterator(&status);
    if (it == nullptr) {
        packets->destroy();
        return status != kLurOk ? status : kLurNoMemory;
    }
    for (ILusSnmpPacket *packet; (packet = packets->get_at(it)) != nullptr; packets->advance(it)) {
        // Both buffers start empty for each packet, so nothing of the previous agent carries over.
        // An answer without a target address can still be kept, with an empty address.
        char address[256] = "";
        char answer[256] = "";
        ILusSnmpTarget *target = packet->get_target();
        ILurNetworkAddress *peer = target != nullptr ? target->get_address() : nullptr;
        if (peer != nullptr)
            tiq_copy_fixed_text(address, peer->get_address());

        ILusPdu *pdu = packet->get_pdu();
        ILusOid *name = nullptr;
        ILusSnmpValue *value = nullptr;
        if (pdu == nullptr || !pdu->pop_front_parts(&name, &value))
            continue;
        // Only sysObjectID.0 as an OBJECT IDENTIFIER names a model; another
        // object, or a text that merely reads like one, does not.
        bool isModel = name != nullptr && value != nullptr && value->get_type() == kSmiObjectId &&
                       name->compare_text(kSysObjectIdInstance) == kOidEqual;
        // The text is taken before the value is released below, and model_of and passes_filters
        // then work on this copy.
        if (isModel)
            value_text(value, answer);
        if (name != nullptr)
            name->release();
        if (value != nullptr)
            value->release();
        if (!isModel)
            continue;

        const char *modelName = model_of(answer);
        if (modelName == nullptr || !passes_filters(answer))
            continue;
        keep(answer, modelName, address);
    }
    // The iterator is given back while its list still exists.
    packets->release_iterator(it);
    packets->destroy();
    if (found != nullptr)
        *found = m_results->count;
    return kLurOk;
}

bool CTIQFinder::get_next(char *address, char *modelName, char *reserved, char *sysObjectID)
{
    if (m_results == nullptr || m_results->count == 0 || m_results->cursor >= m_results->count)
        return false;
    if (address == nullptr || modelName == nullptr || reserved == nullptr || sysObjectID == nullptr)
        return false;
    // Walks from the front on each call, so cursor 0 gives the first node and cursor 1 the second.
    // With two devices the third call finds the cursor equal to count and answers false.
    TIQFoundDevice *node = m_results->first;
    for (int32_t i = 0; i < m_results->cursor && node != nullptr; ++i)
        node = node->next;
    if (node == nullptr)
        return false;
    // The caller's buffers hold 64 bytes each.
    tiq_copy_fixed_text(address, sizeof node->address, node->address);
    // The sizes come from the node's arrays, because sizeof on a char pointer parameter would give
    // the size of the pointer.
    tiq_copy_fixed_text(modelName, sizeof node->modelName, node->modelName);
    tiq_copy_fixed_text(sysObjectID, sizeof node->sysObjectID, node->sysObjectID);
    tiq_copy_fixed_text(reserved, sizeof node->address, "");
    ++m_results->cursor;
    return true;
}
