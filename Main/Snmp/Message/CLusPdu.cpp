/*
 * Keeps a PDU as a set of header fields plus three optional objects it owns: the bindings, the
 * time stamp and the trap OID. Setters take over the object passed in and release the one
 * replaced, detach methods hand ownership back and leave null, and getters only lend. The binding
 * methods pass through to the list, which is made when the first binding is added. Copies are
 * deep, so a clone and its source can be changed and released independently.
 */
#include "CLusPdu.h"

#include <new>
#include "ILusOid.h"
#include "ILusSnmpValue.h"
#include "ILusVarBind.h"
#include "ILusVarBindList.h"

namespace {

void release_oid(ILusOid *oid)
{
    // An OID is also a value, and release is reached through that base.
    if (oid != nullptr)
        static_cast<ILusSnmpValue *>(oid)->release();
}

// Two optional values are equal when both are absent or equal as values.
bool same_value(const ILusSnmpValue *a, const ILusSnmpValue *b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return a->equals(b);
}

}  // namespace

ILusPdu *lus_create_pdu(ELurStatus *err)
{
    CLusPdu *pdu = new (std::nothrow) CLusPdu();
    lur_set_status(err, pdu != nullptr ? kLurOk : kLurNoMemory);
    return pdu;
}

ILusPduList *lus_create_pdu_list(ELurStatus *err)
{
    return lur_create_list<ILusPdu, CLurReleasingPolicy<ILusPdu>>(err);
}

CLusPdu::CLusPdu()
    : m_type(kPduNone), m_list(nullptr), m_request_id(0), m_error_status(0), m_error_index(0),
      m_time_stamp(nullptr), m_trap_oid(nullptr)
{
}

CLusPdu::~CLusPdu()
{
    if (m_list != nullptr)
        m_list->release();
    if (m_time_stamp != nullptr)
        m_time_stamp->release();
    release_oid(m_trap_oid);
}

void CLusPdu::release()
{
    // Only a PDU made with new may be released, and no member may be touched afterwards.
    delete this;
}

void CLusPdu::clear()
{
    if (m_list != nullptr)
        m_list->release();
    // Each pointer is nulled after its release, since the PDU stays in use and the destructor
    // would otherwise release it again.
    m_list = nullptr;
    if (m_time_stamp != nullptr)
        m_time_stamp->release();
    m_time_stamp = nullptr;
    release_oid(m_trap_oid);
    m_trap_oid = nullptr;
    m_type = kPduNone;
    // A cleared PDU has status -1, unlike the 0 of a new one, and keeps its request id.
    m_error_status = -1;
    m_error_index = 0;
}

ILusPdu *CLusPdu::clone(ELurStatus *err) const
{
    CLusPdu *copy = new (std::nothrow) CLusPdu();
    if (copy == nullptr) {
        lur_set_status(err, kLurNoMemory);
        return nullptr;
    }
    ELurStatus status = copy->copy_from(this);
    // A half-filled copy is never returned; its release also frees whatever was cloned before the
    // failure.
    if (status != kLurOk) {
        copy->release();
        copy = nullptr;
    }
    lur_set_status(err, status);
    return copy;
}

ELurStatus CLusPdu::copy_from(const ILusPdu *other)
{
    if (other == nullptr)
        return kLurBadArgument;
    if (other == this)
        return kLurOk;
    ELurStatus status = copy_header_from(other);
    if (status != kLurOk)
        return status;
    ILusVarBindList *list = nullptr;
    if (other->get_varbind_list() != nullptr) {
        // The header is already taken over at this point, so a failed clone leaves this PDU with
        // other's header and its own old bindings.
        list = other->get_varbind_list()->clone(&status);
        if (list == nullptr)
            return status != kLurOk ? status : kLurNoMemory;
    }
    // A null list is passed on too, so copying a PDU without a list drops the bindings held here.
    set_varbind_list(list);
    return kLurOk;
}

ELurStatus CLusPdu::copy_header_from(const ILusPdu *other)
{
    if (other == nullptr)
        return kLurBadArgument;
    if (other == this)
        return kLurOk;
    // The clones are made before anything changes, so that a failure leaves
    // this PDU as it was.
    ELurStatus status = kLurOk;
    ILusSnmpValue *time_stamp = nullptr;
    if (other->get_time_stamp() != nullptr) {
        time_stamp = other->get_time_stamp()->clone(&status);
        if (time_stamp == nullptr)
            return status != kLurOk ? status : kLurNoMemory;
    }
    ILusOid *trap_oid = nullptr;
    if (other->get_trap_oid() != nullptr) {
        trap_oid = other->get_trap_oid()->clone_oid(&status);
        if (trap_oid == nullptr) {
            // Nothing owns the cloned time stamp yet, so it must be released by hand here.
            if (time_stamp != nullptr)
                time_stamp->release();
            return status != kLurOk ? status : kLurNoMemory;
        }
    }
    m_type = other->get_type();
    m_request_id = other->get_request_id();
    m_error_status = other->get_error_status();
    m_error_index = other->get_error_index();
    // Only a field present in other replaces the one here; an absent time stamp or trap OID leaves
    // this PDU's own in place.
    if (time_stamp != nullptr) {
        if (m_time_stamp != nullptr)
            m_time_stamp->release();
        m_time_stamp = time_stamp;
    }
    if (trap_oid != nullptr) {
        release_oid(m_trap_oid);
        m_trap_oid = trap_oid;
    }
    return kLurOk;
}

bool CLusPdu::equals(const ILusPdu *other) const
{
    // A PDU of type kPduNone equals nothing, not even itself.
    if (m_type == kPduNone || other == nullptr || other->get_type() != m_type)
        return false;
    // Traps are told apart by time stamp and OID, other types by request id and error fields. Two
    // traps with request ids 5 and 9 are therefore equal when stamps, OIDs and bindings match.
    if (m_type == kPduTrap) {
        if (!same_value(m_time_stamp, other->get_time_stamp()))
            return false;
        if (!same_value(m_trap_oid, other->get_trap_oid()))
            return false;
    } else if (m_request_id != other->get_request_id() ||
               m_error_index != other->get_error_index() ||
               m_error_status != other->get_error_status()) {
        return false;
    }
    const ILusVarBindList *other_list = other->get_varbind_list();
    // A missing list equals only a missing list, not an empty one.
    if (m_list == nullptr || other_list == nullptr)
        return m_list == other_list;
    return m_list->equals(other_list);
}

void CLusPdu::set_varbind_list(ILusVarBindList *list)
{
    // Setting the list already held must not release it, as it is stored again below. Null simply
    // drops the bindings.
    if (list != m_list && m_list != nullptr)
        m_list->release();
    m_list = list;
}

ILusVarBindList *CLusPdu::detach_varbind_list()
{
    ILusVarBindList *list = m_list;
    m_list = nullptr;
    return list;
}

ILusVarBindList *CLusPdu::list()
{
    // The creation status is not asked for; the add methods report a null list as kLurNoMemory.
    if (m_list == nullptr)
        m_list = lus_create_varbind_list(nullptr);
    return m_list;
}

ELurStatus CLusPdu::add_varbind_back(ILusOid *name, ILusSnmpValue *value)
{
    return list() != nullptr ? m_list->add_back(name, value) : kLurNoMemory;
}

ELurStatus CLusPdu::add_item_back(ILusVarBind *varbind)
{
    return list() != nullptr ? m_list->add_item_back(varbind) : kLurNoMemory;
}

ELurStatus CLusPdu::add_varbind_front(ILusOid *name, ILusSnmpValue *value)
{
    return list() != nullptr ? m_list->add_front(name, value) : kLurNoMemory;
}

ELurStatus CLusPdu::add_item_front(ILusVarBind *varbind)
{
    return list() != nullptr ? m_list->add_item_front(varbind) : kLurNoMemory;
}

bool CLusPdu::pop_front_parts(ILusOid **name, ILusSnmpValue **value)
{
    // Without a list the answer is false and name and value are left unwritten.
    return m_list != nullptr && m_list->pop_front_parts(name, value);
}

ILusVarBind *CLusPdu::pop_front()
{
    return m_list != nullptr ? m_list->pop_front() : nullptr;
}

ILusSnmpValue *CLusPdu::detach_time_stamp()
{
    ILusSnmpValue *value = m_time_stamp;
    m_time_stamp = nullptr;
    return value;
}

ILusOid *CLusPdu::detach_trap_oid()
{
    ILusOid *oid = m_trap_oid;
    m_trap_oid = nullptr;
    return oid;
}

ELurStatus CLusPdu::set_time_stamp(ILusSnmpValue *value)
{
    // A refused value is neither stored nor released, so it stays the caller's; after kLurOk this
    // PDU releases it.
    if (value == nullptr || value->get_type() != kSmiTimeTicks)
        return kLurBadArgument;
    if (value != m_time_stamp && m_time_stamp != nullptr)
        m_time_stamp->release();
    m_time_stamp = value;
    return kLurOk;
}

ELurStatus CLusPdu::set_trap_oid(ILusSnmpValue *value)
{
    if (value == nullptr || value->get_type() != kSmiObjectId)
        return kLurBadArgument;
    // The type test comes first, and a value that still yields no OID is refused before the old
    // trap OID is touched.
    ILusOid *oid = value->as_oid();
    if (oid == nullptr)
        return kLurBadArgument;
    if (oid != m_trap_oid)
        release_oid(m_trap_oid);
    m_trap_oid = oid;
    return kLurOk;
}
