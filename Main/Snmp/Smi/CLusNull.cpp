/*
 * Implements the SNMP null value, which has no content: its type is all that assign and equals
 * look at, and clear has nothing to do.
 */
#include "CLusNull.h"

#include <new>

#include "ILusValueVisitor.h"

ELurStatus CLusNull::accept(ILusValueVisitor *visitor)
{
    if (visitor == nullptr)
        return kLurBadArgument;
    return visitor->visit_null(this);
}

ILusSnmpValue *CLusNull::clone(ELurStatus *status) const
{
    return finish_clone(new (std::nothrow) CLusNull(), this, status);
}

ELurStatus CLusNull::assign(const ILusSnmpValue *other)
{
    // Success means only that the types match; there is nothing to copy.
    if (other == nullptr || other->get_type() != get_type())
        return kLurBadArgument;
    return kLurOk;
}

void CLusNull::clear() {}

ELusSmiType CLusNull::get_type() const
{
    return kSmiNull;
}

bool CLusNull::equals(const ILusSnmpValue *other) const
{
    // Two nulls are equal by type alone, and a null pointer equals nothing.
    return other != nullptr && other->get_type() == get_type();
}

void CLusNull::query(uint32_t id, void **out) const
{
    if (out != nullptr && id == kLusIdNull)
        *out = const_cast<CLusNull *>(this);
    else
        CLusSnmpValue::query(id, out);
}
