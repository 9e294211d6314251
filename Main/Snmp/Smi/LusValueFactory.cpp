// The creation functions of the value family.
#include "ILusSnmpValue.h"

#include <new>

#include "CLusAddressValues.h"
#include "CLusExceptionValue.h"
#include "CLusNull.h"
#include "CLusNumberValues.h"
#include "CLusOctetString.h"
#include "CLusOid.h"

namespace {

// A new empty object of the tag's class, not yet initialised; *known tells an
// unknown tag from an allocation failure.
CLusSnmpValue *new_value_of(ELusSmiType tag, bool *known)
{
    *known = true;
    // There is no default case: a tag without a class leaves the switch and reaches the line that
    // clears *known. A new tag needs a case here before any creation function that takes a tag can
    // build it.
    switch (tag) {
    case kSmiInteger:
        return new (std::nothrow) CLusInteger();
    case kSmiOctetString:
        return new (std::nothrow) CLusOctetString();
    case kSmiNull:
        return new (std::nothrow) CLusNull();
    case kSmiObjectId:
        return new (std::nothrow) CLusOid();
    case kSmiIpAddress:
        return new (std::nothrow) CLusIpAddress();
    case kSmiCounter32:
        return new (std::nothrow) CLusCounter32();
    case kSmiGauge32:
        return new (std::nothrow) CLusGauge32();
    case kSmiTimeTicks:
        return new (std::nothrow) CLusTimeTicks();
    case kSmiOpaque:
        return new (std::nothrow) CLusOpaque();
    case kSmiCounter64:
        return new (std::nothrow) CLusCounter64();
    case kSmiIpv6Address:
        return new (std::nothrow) CLusIpv6Address();
    case kSmiNoSuchObject:
    case kSmiNoSuchInstance:
    case kSmiEndOfMibView:
        // One class serves all three exception tags, so the object has to be told which of them it
        // stands for.
        return new (std::nothrow) CLusExceptionValue(tag);
    case kSmiUdpAddress:
        return new (std::nothrow) CLusUdpAddress();
    case kSmiIpxAddress:
        return new (std::nothrow) CLusIpxAddress();
    }
    *known = false;
    return nullptr;
}

// Hands value out, or releases it and answers null when result is a failure.
ILusSnmpValue *finish(ILusSnmpValue *value, ELurStatus result, ELurStatus *status)
{
    // The reference is dropped here because the caller gets only null and could not release the
    // object itself.
    if (result != kLurOk) {
        value->release();
        lur_set_status(status, result);
        return nullptr;
    }
    lur_set_status(status, kLurOk);
    return value;
}

} // namespace

// The common first step of the creators that take a tag. They build on its result, so the value
// they fill has already been initialised successfully.
ILusSnmpValue *lus_create_value(ELusSmiType tag, ELurStatus *status)
{
    bool known = false;
    CLusSnmpValue *value = new_value_of(tag, &known);
    if (value == nullptr) {
        // Both failures arrive as null. The flag turns a recognised tag into kLurNoMemory and an
        // unrecognised one into kLurBadArgument.
        lur_set_status(status, known ? kLurNoMemory : kLurBadArgument);
        return nullptr;
    }
    return finish(value, value->initialize(), status);
}

ILusSnmpValue *lus_create_int_value(int32_t number, ELusSmiType tag, ELurStatus *status)
{
    ILusSnmpValue *value = lus_create_value(tag, status);
    // The status was already set by lus_create_value, so the precise reason is passed on
    // untouched.
    if (value == nullptr)
        return nullptr;
    // Whether the number suits the tag is left to the class's set_int; if it answers a failure,
    // finish releases the new value and reports that answer.
    return finish(value, value->set_int(number), status);
}

ILusSnmpValue *lus_create_uint_value(uint32_t number, ELusSmiType tag, ELurStatus *status)
{
    ILusSnmpValue *value = lus_create_value(tag, status);
    if (value == nullptr)
        return nullptr;
    return finish(value, value->set_uint(number), status);
}

ILusSnmpValue *lus_create_value_from_text(const char *text, ELusSmiType tag, ELurStatus *status)
{
    if (text == nullptr) {
        lur_set_status(status, kLurBadArgument);
        return nullptr;
    }
    ILusSnmpValue *value = lus_create_value(tag, status);
    if (value == nullptr)
        return nullptr;
    ELurStatus result = value->set_text(text);
    // set_text may succeed and still leave a value that is not valid, so both are asked. A failure
    // from set_text keeps its own code, and only the second test gives kLurBadArgument.
    if (result == kLurOk && !value->is_valid())
        result = kLurBadArgument;
    return finish(value, result, status);
}

ILusSnmpValue *lus_create_counter64(uint32_t high, uint32_t low, ELurStatus *status)
{
    // Built directly instead of through lus_create_value, because the two halves are set through
    // the concrete class and no tag has to be looked up.
    CLusCounter64 *value = new (std::nothrow) CLusCounter64();
    if (value == nullptr) {
        lur_set_status(status, kLurNoMemory);
        return nullptr;
    }
    value->set_high(high);
    value->set_low(low);
    lur_set_status(status, kLurOk);
    return value;
}
