/*
 * Runs one GET, SET or GET-NEXT walk against a single agent and converts the reply for the caller.
 * Bindings gather in the PDU held by m_request, and the dispatcher writes the reply into that same
 * PDU, so request and answer share storage. The single-value, array and text reads then pop
 * bindings off its front, while the walk copies the whole PDU for each row and sends it again as
 * the next request. Because a sending operation consumes or overwrites the bindings, another one
 * needs a new init and new bindings.
 */
#include "CLurGetData.h"

#include <string.h>
#include <new>
#include "ILurByteString.h"
#include "ILusOid.h"
#include "ILusSnmpSession.h"
#include "ILusSnmpValue.h"
#include "ILusVarBind.h"
#include "ILusVarBindList.h"
#include "LurLog.h"
#include "LurSocketUtility.h"

namespace {

// Whether a comes after b in the agent's order: sub-identifier by
// sub-identifier as numbers (1.10 after 1.9), a longer OID after its prefix.
bool is_after(const ILusOid *a, const ILusOid *b)
{
    size_t na = a->get_length();
    size_t nb = b->get_length();
    for (size_t i = 0; i < na && i < nb; ++i) {
        uint32_t x = a->get_subid(i);
        uint32_t y = b->get_subid(i);
        if (x != y)
            return x > y;
    }
    return na > nb;
}

// The name of the PDU's first binding, lent; null when it has none.
ILusOid *first_name(const ILusPdu *pdu)
{
    const ILusVarBindList *list = pdu->get_varbind_list();
    const ILusVarBind *first = list != nullptr && list->count() > 0 ? list->get_at(0) : nullptr;
    return first != nullptr ? first->get_oid() : nullptr;
}

// Takes the first binding's value off the PDU; kLurNotFound when it has none.
ELurStatus pop_first_value(ILusPdu *pdu, ILusSnmpValue **out)
{
    ILusOid *name = nullptr;
    *out = nullptr;
    if (!pdu->pop_front_parts(&name, out))
        return kLurNotFound;
    CLurSnmpRequest::release_oid(name);
    return *out != nullptr ? kLurOk : kLurNotFound;
}

}  // namespace

ILurGetData *lur_create_get_data(ELurStatus *err)
{
    CLurGetData *data = new (std::nothrow) CLurGetData();
    lur_set_status(err, data != nullptr ? kLurOk : kLurNoMemory);
    return data;
}

CLurGetData::CLurGetData() {}

CLurGetData::~CLurGetData() {}

void CLurGetData::destroy()
{
    delete this;
}

void CLurGetData::set_community(const char *community)
{
    m_request.set_community(community);
}

ELurStatus CLurGetData::init(const char *address, ILurNetworkAddress::EProtocol protocol, uint16_t port,
                             int32_t version, const LurUsmParams *usm, int32_t timeout_ms,
                             int32_t retries, uint32_t max_message_size)
{
    return m_request.init(address, protocol, port, version, usm, timeout_ms, retries, max_message_size);
}

ELurStatus CLurGetData::add_oid_string(const char *oid, bool scalar)
{
    return m_request.add_oid(oid, scalar);
}

ELurStatus CLurGetData::add_oid_string(const char *oid, const char *instance, int32_t value)
{
    return m_request.add_oid_value(oid, instance, value);
}

// Sets the type before every send, because after an exchange the PDU holds the reply and a walk
// sends that same PDU again.
ELurStatus CLurGetData::exchange_with(ILusSnmpSession *dispatcher, ELusPduType type)
{
    m_request.pdu()->set_type(type);
    return dispatcher->send_sync(m_request.pdu(), m_request.target());
}

ELurStatus CLurGetData::exchange(ELusPduType type)
{
    ILusSnmpSession *dispatcher = nullptr;
    ELurStatus status = m_request.open_dispatcher(&dispatcher);
    if (status != kLurOk)
        return status;
    status = exchange_with(dispatcher, type);
    dispatcher->destroy();
    return status;
}

// On kLurOk the value is non-null and the caller must release it.
ELurStatus CLurGetData::get_first_value(ILusSnmpValue **value)
{
    ELurStatus status = exchange(kPduGet);
    if (status != kLurOk)
        return status;
    return pop_first_value(m_request.pdu(), value);
}

// A failed exchange returns its own status; kLurNotFound is used when an agent did answer but
// reported an error.
ELurStatus CLurGetData::set_data()
{
    ELurStatus status = exchange(kPduSet);
    if (status != kLurOk)
        return status;
    // Any error status is a refused SET (noSuchName, noAccess, readOnly,
    // badValue, genErr, ...): the callers rely on a refusal being a failure.
    return m_request.pdu()->get_error_status() != 0 ? kLurNotFound : kLurOk;
}

ELurStatus CLurGetData::get_data(int32_t *value)
{
    if (value == nullptr)
        return kLurBadArgument;
    ILusSnmpValue *first = nullptr;
    ELurStatus status = get_first_value(&first);
    if (status != kLurOk)
        return status;
    *value = first->get_int();
    first->release();
    return kLurOk;
}

// Fills values in the order the bindings were added. If the reply has two bindings and count is 3,
// the first two elements are written and the result is kLurNotFound, so after a failure the array
// may be partly filled.
ELurStatus CLurGetData::get_data(int32_t *values, int32_t count)
{
    if (values == nullptr && count > 0)
        return kLurBadArgument;
    ELurStatus status = exchange(kPduGet);
    if (status != kLurOk)
        return status;
    for (int32_t i = 0; i < count; ++i) {
        ILusSnmpValue *value = nullptr;
        status = pop_first_value(m_request.pdu(), &value);
        if (status != kLurOk)
            return status;
        values[i] = value->get_int();
        value->release();
    }
    return kLurOk;
}

ELurStatus CLurGetData::get_data(char *text)
{
    if (text == nullptr)
        return kLurBadArgument;
    ILusSnmpValue *value = nullptr;
    ELurStatus status = get_first_value(&value);
    if (status != kLurOk)
        return status;
    // The text is an object of its own, destroyed below, so the value can be released before the
    // text is read.
    ILurByteString *form = value->to_text();
    value->release();
    if (form == nullptr)
        return kLurNoMemory;
    const char *bytes = form->data();
    size_t n = bytes != nullptr ? form->length() : 0;
    // Up to the first zero byte, cut to the caller's 256-byte buffer.
    const void *zero = n > 0 ? memchr(bytes, '\0', n) : nullptr;
    // For the five bytes "ab", zero, "cd", the zero is at offset 2, so n drops from 5 to 2.
    if (zero != nullptr)
        n = static_cast<size_t>(static_cast<const char *>(zero) - bytes);
    // Leaves room for the terminator: a 300-byte text is cut to 255 bytes and the zero goes to
    // text[255].
    if (n > 255)
        n = 255;
    // With no bytes to copy, the buffer is left untouched, so a default the caller put there
    // survives.
    if (n > 0) {
        memcpy(text, bytes, n);
        text[n] = '\0';
    }
    form->destroy();
    return kLurOk;
}

// Each step sends the PDU holding the previous reply, so the names just received become the next
// ones asked for. Only the first binding decides where the walk ends; further columns are simply
// carried along in the row. Rows appended before a failure stay in the caller's list.
ELurStatus CLurGetData::get_data(ILusPduList *rows, const char *root)
{
    if (rows == nullptr || root == nullptr)
        return kLurBadArgument;
    ILusSnmpSession *dispatcher = nullptr;
    ELurStatus status = m_request.open_dispatcher(&dispatcher);
    if (status != kLurOk)
        return status;
    // From here on both the root OID and the dispatcher must be released, so the loop leaves by
    // break and never by return.
    ILusOid *root_oid = lus_create_oid_from_text(root, &status);
    if (root_oid == nullptr) {
        dispatcher->destroy();
        return CLurSnmpRequest::creation_failure(status);
    }

    ILusPdu *pdu = m_request.pdu();
    for (size_t kept = 0;; ++kept) {
        // Tested before the exchange, so at most kLurMaxWalkRows rows are appended and no further
        // request is sent once the bound is reached.
        if (kept == kLurMaxWalkRows) {
            lur_snmp_log().get()->print(kError, "get_data(): walk of %s ended after %u rows.", root,
                                  static_cast<unsigned>(kept));
            status = kLurOk;
            break;
        }
        // The first name asked for, to see whether the reply advances.
        ILusOid *asked = first_name(pdu);
        // A copy is needed because the name is lent by the PDU, which the exchange below
        // overwrites with the reply.
        ILusOid *asked_copy = asked != nullptr ? asked->clone_oid(&status) : nullptr;
        if (asked != nullptr && asked_copy == nullptr) {
            status = CLurSnmpRequest::creation_failure(status);
            break;
        }
        status = exchange_with(dispatcher, kPduGetNext);
        if (status != kLurOk) {
            CLurSnmpRequest::release_oid(asked_copy);
            break;
        }
        // The row must be a separate copy, since the next step reuses the request PDU. Until
        // add_back succeeds it belongs to this loop, and every exit before that releases it.
        ILusPdu *row = pdu->clone(&status);
        if (row == nullptr) {
            CLurSnmpRequest::release_oid(asked_copy);
            status = CLurSnmpRequest::creation_failure(status);
            break;
        }
        ILusOid *name = first_name(row);
        if (name == nullptr) {
            CLurSnmpRequest::release_oid(asked_copy);
            row->release();
            // A reply without bindings gives neither a row nor a name to continue from, so it is a
            // failure and not the end of the table.
            status = kLurNotFound;
            break;
        }
        // A reply that does not move on (an SNMPv1 error echoing the request,
        // an end-of-view answer naming the same object) is the end of the
        // walk; going on would ask the same step for ever.
        bool advanced = asked_copy == nullptr || is_after(name, asked_copy);
        CLurSnmpRequest::release_oid(asked_copy);
        if (!advanced) {
            row->release();
            status = kLurOk;
            break;
        }
        ELurStatus compared = kLurOk;
        // With root 1.3.6.1.2.1.2.2, the name 1.3.6.1.2.1.2.2.1.1.1 is inside the subtree and is
        // kept, while 1.3.6.1.2.1.3.1 has left it and ends the walk with kLurOk.
        ELusOidRelation relation = name->compare(root_oid, &compared);
        if (compared != kLurOk || relation == kOidCompareFailed) {
            row->release();
            status = compared != kLurOk ? compared : kLurFailed;
            break;
        }
        // Only names inside the root's subtree are rows of the table.
        if (relation != kOidHasPrefix) {
            row->release();
            status = kLurOk;
            break;
        }
        // On success the list owns the row; on failure it is still ours to release.
        status = rows->add_back(row);
        if (status != kLurOk) {
            row->release();
            break;
        }
    }
    CLurSnmpRequest::release_oid(root_oid);
    dispatcher->destroy();
    return status;
}

ELurStatus CLurGetData::classify_address(const char *address, ILurNetworkAddress::EProtocol *protocol)
{
    return lur_classify_address(address, protocol);
}
