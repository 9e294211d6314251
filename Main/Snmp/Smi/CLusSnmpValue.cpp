/*
 * Gives value classes working fallbacks, so a concrete class overrides just the operations its
 * syntax has. The convenience forms are built on virtual primitives: to_text runs write_text,
 * to_bytes runs write_bytes and through it get_bytes, and the two "from" setters unpack a byte
 * string into set_text or set_bytes. Overriding a primitive therefore brings its convenience form
 * to life.
 */
#include "CLusSnmpValue.h"

#include "CLurByteString.h"

CLusSnmpValue::~CLusSnmpValue() {}

ELurStatus CLusSnmpValue::initialize()
{
    return kLurOk;
}

ILusSnmpValue *CLusSnmpValue::finish_clone(CLusSnmpValue *copy, const ILusSnmpValue *source,
                                           ELurStatus *status)
{
    if (copy == nullptr) {
        lur_set_status(status, kLurNoMemory);
        return nullptr;
    }
    // initialize is virtual, so it runs here on the complete object; a call from the base
    // constructor would not reach a derived override. It precedes assign, which may write into
    // storage allocated there.
    ELurStatus result = copy->initialize();
    if (result == kLurOk)
        result = copy->assign(source);
    if (result != kLurOk) {
        // The caller receives only null, so a half-built copy must be freed here or it would leak.
        copy->release();
        lur_set_status(status, result);
        return nullptr;
    }
    lur_set_status(status, kLurOk);
    return copy;
}

ELurStatus CLusSnmpValue::accept(ILusValueVisitor *)
{
    return kLurNotSupported;
}

void CLusSnmpValue::release()
{
    // Needs an object made with new; the virtual destructor lets this base pointer destroy the
    // whole derived object.
    delete this;
}

void CLusSnmpValue::query(uint32_t id, void **out) const
{
    if (out == nullptr)
        return;
    CLusSnmpValue *self = const_cast<CLusSnmpValue *>(this);
    // With a virtual base the two views can have different addresses, so the caller must read *out
    // back as exactly the type the id names.
    if (id == kLusIdSnmpValue)
        *out = static_cast<ILusSnmpValue *>(self);
    else if (id == kLusIdValueBase)
        *out = self;
    else
        *out = nullptr;
}

ILusOid *CLusSnmpValue::as_oid() const
{
    return nullptr;
}

bool CLusSnmpValue::is_valid() const
{
    return true;
}

int32_t CLusSnmpValue::get_int(ELurStatus *status) const
{
    lur_set_status(status, kLurNotSupported);
    return -1;
}

uint32_t CLusSnmpValue::get_uint(ELurStatus *status) const
{
    lur_set_status(status, kLurNotSupported);
    return 0xFFFFFFFFu;
}

ILurByteString *CLusSnmpValue::to_text(ELurStatus *status) const
{
    ILurByteString *text = lur_create_byte_string(nullptr, 0, status);
    if (text == nullptr)
        return nullptr;
    // Replaces the creation status, so a non-null result does not by itself mean success.
    lur_set_status(status, write_text(text));
    return text;
}

ELurStatus CLusSnmpValue::write_text(ILurByteString *) const
{
    return kLurNotSupported;
}

const unsigned char *CLusSnmpValue::get_bytes(size_t *, ELurStatus *status) const
{
    lur_set_status(status, kLurNotSupported);
    return nullptr;
}

ILurByteString *CLusSnmpValue::to_bytes(ELurStatus *status) const
{
    ILurByteString *bytes = lur_create_byte_string(nullptr, 0, status);
    if (bytes == nullptr)
        return nullptr;
    lur_set_status(status, write_bytes(bytes));
    return bytes;
}

ELurStatus CLusSnmpValue::write_bytes(ILurByteString *out) const
{
    if (out == nullptr)
        return kLurBadArgument;
    size_t length = 0;
    ELurStatus status = kLurOk;
    const unsigned char *bytes = get_bytes(&length, &status);
    // Leaves out untouched on failure, so to_bytes on a class without bytes hands back an empty
    // string with kLurNotSupported.
    if (status != kLurOk)
        return status;
    return out->assign(reinterpret_cast<const char *>(bytes), length);
}

uint16_t CLusSnmpValue::get_port(ELurStatus *status) const
{
    lur_set_status(status, kLurNotSupported);
    // 65535 is also a real port number, so only the status tells failure from a value.
    return 0xFFFFu;
}

uint32_t CLusSnmpValue::get_high(ELurStatus *status) const
{
    lur_set_status(status, kLurNotSupported);
    return 0xFFFFFFFFu;
}

uint32_t CLusSnmpValue::get_low(ELurStatus *status) const
{
    lur_set_status(status, kLurNotSupported);
    return 0xFFFFFFFFu;
}

ELurStatus CLusSnmpValue::set_int(int32_t)
{
    return kLurNotSupported;
}

ELurStatus CLusSnmpValue::set_uint(uint32_t)
{
    return kLurNotSupported;
}

ELurStatus CLusSnmpValue::set_text(const char *)
{
    return kLurNotSupported;
}

ELurStatus CLusSnmpValue::set_text_from(const ILurByteString *text)
{
    if (text == nullptr)
        return kLurBadArgument;
    // No length is passed, so the text ends at its first zero byte, unlike in set_bytes_from.
    return set_text(text->data());
}

ELurStatus CLusSnmpValue::set_bytes(const void *, size_t)
{
    return kLurNotSupported;
}

ELurStatus CLusSnmpValue::set_bytes_from(const ILurByteString *bytes)
{
    if (bytes == nullptr)
        return kLurBadArgument;
    return set_bytes(bytes->data(), bytes->length());
}

ELurStatus CLusSnmpValue::set_port(uint16_t)
{
    return kLurNotSupported;
}

ELurStatus CLusSnmpValue::set_high(uint32_t)
{
    return kLurNotSupported;
}

ELurStatus CLusSnmpValue::set_low(uint32_t)
{
    return kLurNotSupported;
}

size_t CLusSnmpValue::get_length() const
{
    return 0;
}

size_t CLusSnmpValue::get_index_length(bool) const
{
    // Ignores implied: a length of 4 gives 4 either way. A syntax that writes a length
    // sub-identifier must override this to answer 5 when not implied.
    return get_length();
}

uint32_t CLusSnmpValue::get_subid(size_t, ELurStatus *status) const
{
    lur_set_status(status, kLurNotSupported);
    return 0xFFFFFFFFu;
}

ELurStatus CLusSnmpValue::append_to_index(ILusOid *, bool) const
{
    return kLurNotSupported;
}

ELurStatus CLusSnmpValue::to_index(ILusOid *, bool) const
{
    return kLurNotSupported;
}

ELurStatus CLusSnmpValue::from_index(const ILusOid *, bool, uint32_t)
{
    return kLurNotSupported;
}
