/*
 * Holds the SNMP number types in plain members and converts them to and from decimal text and
 * index form. The 32-bit types leave text work to the LusNumberText helpers, while the 64-bit
 * counter parses its digits here. CLusCounter32 and CLusTimeTicks share the storage and
 * conversions of CLusGauge32 and replace only what identifies them, so the shared methods must ask
 * the virtual get_type instead of naming a type. assign and equals read the other value through
 * its getters once its type has matched.
 */
#include "CLusNumberValues.h"

#include <new>

#include "ILurByteString.h"
#include "ILusOid.h"
#include "ILusValueVisitor.h"
#include "LusNumberText.h"

namespace {

ELurStatus write_chars(ILurByteString *out, const char *text, size_t n)
{
    if (out == nullptr)
        return kLurBadArgument;
    return out->assign(text, n);
}

// The one sub-identifier of a 32-bit number's index form.
ELurStatus read_index_number(const ILusOid *oid, uint32_t *value)
{
    ELurStatus status = kLurOk;
    *value = oid->get_subid(0, &status);
    // A failed read still overwrites the target with all ones, which from_index leaves in the
    // value: 4294967295 in a gauge, -1 in an integer. Both are also ordinary values, so callers
    // must look at the status.
    if (status != kLurOk)
        *value = 0xFFFFFFFFu;
    return status;
}

} // namespace

// ---- CLusInteger ---------------------------------------------------------

ELurStatus CLusInteger::accept(ILusValueVisitor *visitor)
{
    if (visitor == nullptr)
        return kLurBadArgument;
    return visitor->visit_integer(this);
}

ILusSnmpValue *CLusInteger::clone(ELurStatus *status) const
{
    // The nothrow new gives null when memory runs out, and finish_clone receives that null
    // together with the source and the status to report.
    return finish_clone(new (std::nothrow) CLusInteger(), this, status);
}

ELurStatus CLusInteger::assign(const ILusSnmpValue *other)
{
    // The type is compared first, so get_int is asked only of a value that calls itself an
    // INTEGER; a refused source leaves m_value as it was.
    if (other == nullptr || other->get_type() != get_type())
        return kLurBadArgument;
    m_value = other->get_int(nullptr);
    return kLurOk;
}

void CLusInteger::clear()
{
    m_value = 0;
}

ELusSmiType CLusInteger::get_type() const
{
    return kSmiInteger;
}

bool CLusInteger::equals(const ILusSnmpValue *other) const
{
    return other != nullptr && other->get_type() == get_type() &&
           other->get_int(nullptr) == m_value;
}

// Hands out a typed pointer for the one id this class knows and passes other ids, and a null out,
// to the base class. No reference is added here.
void CLusInteger::query(uint32_t id, void **out) const
{
    if (out != nullptr && id == kLusIdInteger)
        *out = const_cast<CLusInteger *>(this);
    else
        CLusSnmpValue::query(id, out);
}

int32_t CLusInteger::get_int(ELurStatus *status) const
{
    lur_set_status(status, kLurOk);
    return m_value;
}

ELurStatus CLusInteger::write_text(ILurByteString *out) const
{
    char text[kLusInt32Chars];
    return write_chars(out, text, lus_format_int32(m_value, text));
}

ELurStatus CLusInteger::set_int(int32_t value)
{
    m_value = value;
    return kLurOk;
}

ELurStatus CLusInteger::set_text(const char *text)
{
    if (text == nullptr)
        return kLurBadArgument;
    m_value = static_cast<int32_t>(lus_parse_atol32(text));
    return kLurOk;
}

size_t CLusInteger::get_length() const
{
    return 1;
}

// A negative number enters the index as its 32-bit two's complement pattern: -1 becomes
// sub-identifier 4294967295, and from_index turns that back into -1. The implied flag has no
// effect, since a single sub-identifier needs no length before it.
ELurStatus CLusInteger::append_to_index(ILusOid *oid, bool) const
{
    if (oid == nullptr)
        return kLurBadArgument;
    return oid->append_subid(static_cast<uint32_t>(m_value));
}

ELurStatus CLusInteger::to_index(ILusOid *oid, bool) const
{
    if (oid == nullptr)
        return kLurBadArgument;
    return oid->set_uint(static_cast<uint32_t>(m_value));
}

// Reads sub-identifier 0 and ignores the implied flag and the count. Only a null OID leaves the
// old number in place; a failed read stores -1.
ELurStatus CLusInteger::from_index(const ILusOid *oid, bool, uint32_t)
{
    if (oid == nullptr)
        return kLurBadArgument;
    uint32_t value = 0;
    ELurStatus status = read_index_number(oid, &value);
    m_value = static_cast<int32_t>(value);
    return status;
}

// ---- CLusGauge32, CLusCounter32, CLusTimeTicks ---------------------------

ELurStatus CLusGauge32::accept(ILusValueVisitor *visitor)
{
    if (visitor == nullptr)
        return kLurBadArgument;
    return visitor->visit_gauge32(this);
}

ILusSnmpValue *CLusGauge32::clone(ELurStatus *status) const
{
    return finish_clone(new (std::nothrow) CLusGauge32(), this, status);
}

ELurStatus CLusGauge32::assign(const ILusSnmpValue *other)
{
    // get_type is virtual, so in a CLusCounter32 this test accepts another Counter32 and refuses a
    // Gauge32, although both classes run this same code.
    if (other == nullptr || other->get_type() != get_type())
        return kLurBadArgument;
    m_value = other->get_uint(nullptr);
    return kLurOk;
}

void CLusGauge32::clear()
{
    m_value = 0;
}

ELusSmiType CLusGauge32::get_type() const
{
    return kSmiGauge32;
}

// Equality needs the same type as well as the same number: a Gauge32 of 5 and a TimeTicks of 5
// differ.
bool CLusGauge32::equals(const ILusSnmpValue *other) const
{
    return other != nullptr && other->get_type() == get_type() &&
           other->get_uint(nullptr) == m_value;
}

void CLusGauge32::query(uint32_t id, void **out) const
{
    if (out != nullptr && id == kLusIdGauge32)
        *out = const_cast<CLusGauge32 *>(this);
    else
        CLusSnmpValue::query(id, out);
}

uint32_t CLusGauge32::get_uint(ELurStatus *status) const
{
    lur_set_status(status, kLurOk);
    return m_value;
}

ELurStatus CLusGauge32::write_text(ILurByteString *out) const
{
    char text[kLusUint32Digits];
    return write_chars(out, text, lus_format_uint32(m_value, text));
}

ELurStatus CLusGauge32::set_uint(uint32_t value)
{
    m_value = value;
    return kLurOk;
}

ELurStatus CLusGauge32::set_text(const char *text)
{
    if (text == nullptr)
        return kLurBadArgument;
    m_value = lus_parse_atol32(text);
    return kLurOk;
}

size_t CLusGauge32::get_length() const
{
    return 1;
}

ELurStatus CLusGauge32::append_to_index(ILusOid *oid, bool) const
{
    if (oid == nullptr)
        return kLurBadArgument;
    return oid->append_subid(m_value);
}

ELurStatus CLusGauge32::to_index(ILusOid *oid, bool) const
{
    if (oid == nullptr)
        return kLurBadArgument;
    return oid->set_uint(m_value);
}

ELurStatus CLusGauge32::from_index(const ILusOid *oid, bool, uint32_t)
{
    if (oid == nullptr)
        return kLurBadArgument;
    return read_index_number(oid, &m_value);
}

ELurStatus CLusCounter32::accept(ILusValueVisitor *visitor)
{
    if (visitor == nullptr)
        return kLurBadArgument;
    return visitor->visit_counter32(this);
}

// Overridden although the content is a gauge's, because the inherited clone would create a
// CLusGauge32 and lose the type.
ILusSnmpValue *CLusCounter32::clone(ELurStatus *status) const
{
    return finish_clone(new (std::nothrow) CLusCounter32(), this, status);
}

ELusSmiType CLusCounter32::get_type() const
{
    return kSmiCounter32;
}

// Falls back to the gauge's query, so a counter can also be viewed as a CLusGauge32 by
// kLusIdGauge32, even though assign keeps the types apart.
void CLusCounter32::query(uint32_t id, void **out) const
{
    if (out != nullptr && id == kLusIdCounter32)
        *out = const_cast<CLusCounter32 *>(this);
    else
        CLusGauge32::query(id, out);
}

ELurStatus CLusTimeTicks::accept(ILusValueVisitor *visitor)
{
    if (visitor == nullptr)
        return kLurBadArgument;
    return visitor->visit_timeticks(this);
}

ILusSnmpValue *CLusTimeTicks::clone(ELurStatus *status) const
{
    return finish_clone(new (std::nothrow) CLusTimeTicks(), this, status);
}

ELusSmiType CLusTimeTicks::get_type() const
{
    return kSmiTimeTicks;
}

void CLusTimeTicks::query(uint32_t id, void **out) const
{
    if (out != nullptr && id == kLusIdTimeTicks)
        *out = const_cast<CLusTimeTicks *>(this);
    else
        CLusGauge32::query(id, out);
}

// ---- CLusCounter64 -------------------------------------------------------

ELurStatus CLusCounter64::accept(ILusValueVisitor *visitor)
{
    if (visitor == nullptr)
        return kLurBadArgument;
    return visitor->visit_counter64(this);
}

ILusSnmpValue *CLusCounter64::clone(ELurStatus *status) const
{
    return finish_clone(new (std::nothrow) CLusCounter64(), this, status);
}

ELurStatus CLusCounter64::assign(const ILusSnmpValue *other)
{
    if (other == nullptr || other->get_type() != get_type())
        return kLurBadArgument;
    m_high = other->get_high(nullptr);
    m_low = other->get_low(nullptr);
    return kLurOk;
}

void CLusCounter64::clear()
{
    m_high = 0;
    m_low = 0;
}

ELusSmiType CLusCounter64::get_type() const
{
    return kSmiCounter64;
}

bool CLusCounter64::equals(const ILusSnmpValue *other) const
{
    return other != nullptr && other->get_type() == get_type() &&
           other->get_high(nullptr) == m_high && other->get_low(nullptr) == m_low;
}

void CLusCounter64::query(uint32_t id, void **out) const
{
    if (out != nullptr && id == kLusIdCounter64)
        *out = const_cast<CLusCounter64 *>(this);
    else
        CLusSnmpValue::query(id, out);
}

// Gives the low 32 bits only, with kLurOk whatever the high half holds: 4294967301 reads as 5.
uint32_t CLusCounter64::get_uint(ELurStatus *status) const
{
    lur_set_status(status, kLurOk);
    return m_low;
}

uint32_t CLusCounter64::get_high(ELurStatus *status) const
{
    lur_set_status(status, kLurOk);
    return m_high;
}

uint32_t CLusCounter64::get_low(ELurStatus *status) const
{
    lur_set_status(status, kLurOk);
    return m_low;
}

ELurStatus CLusCounter64::write_text(ILurByteString *out) const
{
    char text[kLusUint64Digits];
    // The high half is widened before the shift, because shifting a 32-bit number by 32 is
    // undefined. High 1 and low 5 give 4294967296 + 5 = 4294967301.
    uint64_t value = (static_cast<uint64_t>(m_high) << 32) | m_low;
    return write_chars(out, text, lus_format_uint64(value, text));
}

ELurStatus CLusCounter64::set_uint(uint32_t value)
{
    m_high = 0;
    m_low = value;
    return kLurOk;
}

// Null is refused before clear and so keeps the old number, while an empty text has no digit to
// add and gives 0.
ELurStatus CLusCounter64::set_text(const char *text)
{
    if (text == nullptr)
        return kLurBadArgument;
    // Digits only; a refused text leaves the counter 0.
    clear();
    uint64_t value = 0;
    for (const char *p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9')
            return kLurBadArgument;
        value = value * 10u + static_cast<uint64_t>(*p - '0');
    }
    // Stored only after the last character has been accepted. 4294967301 splits into high 1 and
    // low 5, the reverse of write_text.
    m_high = static_cast<uint32_t>(value >> 32);
    m_low = static_cast<uint32_t>(value);
    return kLurOk;
}

// Leaves the low half alone; a caller that replaces the whole number has to set both halves.
ELurStatus CLusCounter64::set_high(uint32_t high)
{
    m_high = high;
    return kLurOk;
}

ELurStatus CLusCounter64::set_low(uint32_t low)
{
    m_low = low;
    return kLurOk;
}

size_t CLusCounter64::get_length() const
{
    return 1;
}
