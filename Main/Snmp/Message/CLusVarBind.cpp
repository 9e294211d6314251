/*
 * Implements one binding that owns a name and a value, either of which may be null, and carries an
 * integer status. The set operations take over the pointers they are given and release those they
 * replace, unless the same pointer comes back. detach passes ownership out, and the destructor
 * releases whatever is still held.
 */
#include "CLusVarBind.h"

#include <new>
#include "ILusOid.h"
#include "ILusSnmpValue.h"

namespace {

void release_value(ILusSnmpValue *value)
{
    if (value != nullptr)
        value->release();
}

// Calls release through the ILusSnmpValue base of the OID; a null name is skipped.
void release_oid(ILusOid *oid)
{
    if (oid != nullptr)
        static_cast<ILusSnmpValue *>(oid)->release();
}

}  // namespace

ILusVarBind *lus_create_varbind(ELurStatus *err)
{
    CLusVarBind *varbind = new (std::nothrow) CLusVarBind();
    lur_set_status(err, varbind != nullptr ? kLurOk : kLurNoMemory);
    return varbind;
}

CLusVarBind::CLusVarBind() : m_name(nullptr), m_value(nullptr), m_status(0) {}

CLusVarBind::~CLusVarBind()
{
    release_oid(m_name);
    release_value(m_value);
}

// Ends the object's life, so it must have come from new, and the pointer is dead afterwards.
void CLusVarBind::release()
{
    delete this;
}

// Builds the copy part by part. The status is not carried over: a binding with status 5 gives a
// clone with status 0, and equals between the two is false.
ILusVarBind *CLusVarBind::clone(ELurStatus *err) const
{
    CLusVarBind *copy = new (std::nothrow) CLusVarBind();
    if (copy == nullptr) {
        lur_set_status(err, kLurNoMemory);
        return nullptr;
    }
    ELurStatus status = kLurOk;
    if (m_name != nullptr) {
        copy->m_name = m_name->clone_oid(&status);
        if (copy->m_name == nullptr) {
            // Releasing the half-built copy also frees a name that was already cloned.
            copy->release();
            lur_set_status(err, status != kLurOk ? status : kLurNoMemory);
            return nullptr;
        }
    }
    if (m_value != nullptr) {
        copy->m_value = m_value->clone(&status);
        if (copy->m_value == nullptr) {
            copy->release();
            lur_set_status(err, status != kLurOk ? status : kLurNoMemory);
            return nullptr;
        }
    }
    lur_set_status(err, kLurOk);
    return copy;
}

bool CLusVarBind::equals(const ILusVarBind *other) const
{
    if (other == nullptr)
        return false;
    const ILusOid *other_name = other->get_oid();
    // With at least one side null, the pointers match only when both are null.
    if (m_name == nullptr || other_name == nullptr) {
        if (m_name != other_name)
            return false;
    } else if (!static_cast<const ILusSnmpValue *>(m_name)->equals(other_name)) {
        return false;
    }
    const ILusSnmpValue *other_value = other->get_value();
    if (m_value == nullptr || other_value == nullptr) {
        if (m_value != other_value)
            return false;
    } else if (!m_value->equals(other_value)) {
        return false;
    }
    return m_status == other->get_status();
}

ELurStatus CLusVarBind::set(ILusOid *name, ILusSnmpValue *value)
{
    // Given the parts it already holds, the binding keeps them.
    if (m_name != name)
        release_oid(m_name);
    // Cleared at once, so that a failure to make the NULL value below leaves an empty binding and
    // the destructor releases nothing twice. The name passed in is then not stored and stays with
    // the caller.
    m_name = nullptr;
    if (m_value != value)
        release_value(m_value);
    m_value = nullptr;
    if (value == nullptr) {
        ELurStatus status = kLurOk;
        value = lus_create_value(kSmiNull, &status);
        if (value == nullptr)
            return status != kLurOk ? status : kLurNoMemory;
    }
    m_name = name;
    m_value = value;
    return kLurOk;
}

ELurStatus CLusVarBind::set_parts(ILusOid *name, ILusSnmpValue *value)
{
    return set(name, value);
}

void CLusVarBind::detach(ILusOid **name, ILusSnmpValue **value)
{
    if (name != nullptr)
        *name = m_name;
    else
        release_oid(m_name);
    if (value != nullptr)
        *value = m_value;
    else
        release_value(m_value);
    // Both parts now belong to the caller or are gone; without this the destructor would release
    // them again.
    m_name = nullptr;
    m_value = nullptr;
}

void CLusVarBind::set_oid(ILusOid *name)
{
    if (name != m_name)
        release_oid(m_name);
    m_name = name;
}

// Unlike set, a null value is stored as a null pointer and no NULL value object is made.
void CLusVarBind::set_value(ILusSnmpValue *value)
{
    if (value != m_value)
        release_value(m_value);
    m_value = value;
}
