/*
 * Implements what the target kinds share: the address, which is owned as a clone, the plain
 * numeric fields, and the common halves of query, clone and copy_from. A kind calls these helpers
 * and adds its own fields. Kinds recognise each other through numbered views that hand out untyped
 * pointers, so the view number and the type it is cast back to must agree.
 */
#include "CLusSnmpTarget.h"

#include "ILurNetworkAddress.h"

CLusSnmpTarget::CLusSnmpTarget()
    : m_version(kSnmpVersionUnset), m_timeout(-1), m_retries(0), m_max_message_size(0),
      m_address(nullptr), m_local_port(0)
{
}

CLusSnmpTarget::~CLusSnmpTarget()
{
    if (m_address != nullptr)
        m_address->destroy();
}

void CLusSnmpTarget::release()
{
    // The destructor is virtual, so this also frees the fields of the kind.
    delete this;
}

ELurStatus CLusSnmpTarget::set_address(const ILurNetworkAddress *address)
{
    if (address == nullptr) {
        if (m_address != nullptr)
            m_address->destroy();
        m_address = nullptr;
        return kLurOk;
    }
    // The clone is made before the old address goes: the address given may
    // be the target's own.
    ILurNetworkAddress *copy = nullptr;
    ELurStatus status = address->clone(&copy);
    if (status != kLurOk && copy != nullptr) {
        copy->destroy();
        copy = nullptr;
    }
    if (m_address != nullptr)
        m_address->destroy();
    // After a failed clone the target has no address; the old one is not restored.
    m_address = status == kLurOk ? copy : nullptr;
    return status;
}

bool CLusSnmpTarget::query_common(int32_t view, void **out) const
{
    // The two views can yield different addresses for the same object, because the interface is a
    // virtual base. A caller must cast back to the type belonging to the view it asked for.
    if (view == kTargetViewTarget) {
        *out = const_cast<ILusSnmpTarget *>(static_cast<const ILusSnmpTarget *>(this));
        return true;
    }
    if (view == kTargetViewObject) {
        *out = const_cast<CLusSnmpTarget *>(this);
        return true;
    }
    return false;
}

ELurStatus CLusSnmpTarget::copy_common_from(const ILusSnmpTarget *other)
{
    if (other == nullptr)
        return kLurBadArgument;
    if (other != this) {
        ELurStatus status = set_address(other->get_address());
        if (status != kLurOk)
            return status;
    }
    m_version = other->get_version();
    m_timeout = other->get_timeout();
    m_retries = other->get_retries();
    m_max_message_size = other->get_max_message_size();
    m_local_port = other->get_local_port();
    return kLurOk;
}

ELurStatus CLusSnmpTarget::copy_common_from(const ILusSnmpTarget *other, int32_t kind_view, void **theirs)
{
    *theirs = nullptr;
    ELurStatus status = copy_common_from(other);
    if (status != kLurOk)
        return status;
    // The kind is tested only after the common fields are copied, so a mismatch returns
    // kLurBadArgument with those fields already changed.
    other->query(kind_view, theirs);
    return *theirs != nullptr ? kLurOk : kLurBadArgument;
}

void *CLusSnmpTarget::view_of_kind(const ILusSnmpTarget *other, ELusTargetKind kind, int32_t kind_view)
{
    // The kind is checked before the query, so the pointer is only cast to an interface that other
    // claims to have.
    if (other == nullptr || other->get_kind() != kind)
        return nullptr;
    void *theirs = nullptr;
    other->query(kind_view, &theirs);
    return theirs;
}

void CLusSnmpTarget::query_kind(int32_t view, void **out, int32_t kind_view, int32_t kind_alt_view,
                                const void *kind) const
{
    if (out == nullptr)
        return;
    // Common views are answered first; an unknown view writes null.
    if (query_common(view, out))
        return;
    *out = view == kind_view || view == kind_alt_view ? const_cast<void *>(kind) : nullptr;
}

ILusSnmpTarget *CLusSnmpTarget::finish_clone(CLusSnmpTarget *copy, ELurStatus *err) const
{
    if (copy == nullptr) {
        lur_set_status(err, kLurNoMemory);
        return nullptr;
    }
    // This virtual call runs the kind's own copy_from, which fills both the common and the kind's
    // fields.
    ELurStatus status = copy->copy_from(this);
    lur_set_status(err, status);
    if (status != kLurOk) {
        copy->release();
        return nullptr;
    }
    return copy;
}
