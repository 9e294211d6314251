/*
 * Implements a value that carries no data beyond its type tag, so copying, comparing and clearing
 * come down to that tag.
 */
#include "CLusExceptionValue.h"

#include <new>

#include "ILusValueVisitor.h"

ELurStatus CLusExceptionValue::accept(ILusValueVisitor *visitor)
{
    if (visitor == nullptr)
        return kLurBadArgument;
    return visitor->visit_exception(this);
}

ILusSnmpValue *CLusExceptionValue::clone(ELurStatus *status) const
{
    // The tag goes through the constructor because it cannot be set afterwards.
    return finish_clone(new (std::nothrow) CLusExceptionValue(m_tag), this, status);
}

ELurStatus CLusExceptionValue::assign(const ILusSnmpValue *other)
{
    // m_tag is const, so only a value of the same tag can be assigned, and then nothing is left to
    // copy.
    if (other == nullptr || other->get_type() != m_tag)
        return kLurBadArgument;
    return kLurOk;
}

void CLusExceptionValue::clear() {}

ELusSmiType CLusExceptionValue::get_type() const
{
    return m_tag;
}

bool CLusExceptionValue::equals(const ILusSnmpValue *other) const
{
    if (other == nullptr)
        return false;
    void *view = nullptr;
    // view stays null unless other answers to kLusIdException, so a value of another class
    // compares unequal.
    other->query(kLusIdException, &view);
    const CLusExceptionValue *exception = static_cast<const CLusExceptionValue *>(view);
    return exception != nullptr && exception->m_tag == m_tag;
}

void CLusExceptionValue::query(uint32_t id, void **out) const
{
    if (out != nullptr && id == kLusIdException)
        *out = const_cast<CLusExceptionValue *>(this);
    else
        CLusSnmpValue::query(id, out);
}
