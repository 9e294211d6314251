// Small helpers for the value and OID tests: owning holders and text views.
#pragma once
#include <memory>
#include <string>

#include "CLurByteString.h"
#include "ILusOid.h"
#include "ILusSnmpValue.h"

// Gives the tests owning holders and turns a value's content into std::string for comparing.
// ValuePtr and OidPtr share one deleter with an overload per pointer type, and byte strings have a
// deleter of their own because they end with destroy instead of release. The make helpers return
// such holders, and the text helpers read through them or through plain pointers. An OID can go to
// bytes_of too, since it is also a value.
struct SmiRelease {
    void operator()(ILusSnmpValue *value) const
    {
        if (value != nullptr)
            value->release();
    }
    void operator()(ILusOid *oid) const
    {
        if (oid != nullptr)
            oid->release();
    }
};
using ValuePtr = std::unique_ptr<ILusSnmpValue, SmiRelease>;
using OidPtr = std::unique_ptr<ILusOid, SmiRelease>;

struct ByteStringDestroy {
    void operator()(ILurByteString *bytes) const
    {
        if (bytes != nullptr)
            bytes->destroy();
    }
};
using BytesPtr = std::unique_ptr<ILurByteString, ByteStringDestroy>;

// Failures come back as marker strings instead of stopping the test, so a failed comparison prints
// the reason. The holder destroys the byte string that to_text hands out.
inline std::string text_of(const ILusSnmpValue *value)
{
    ELurStatus status = kLurFailed;
    BytesPtr text(value->to_text(&status));
    if (text == nullptr)
        return "<no byte string>";
    if (status != kLurOk)
        return "<status " + std::to_string(status) + ">";
    return std::string(text->data() != nullptr ? text->data() : "", text->length());
}

inline std::string bytes_of(const ILusSnmpValue *value)
{
    size_t length = 0;
    const unsigned char *bytes = value->get_bytes(&length, nullptr);
    // A null pointer is paired with length 0, so nothing is read through it.
    return std::string(reinterpret_cast<const char *>(bytes), bytes != nullptr ? length : 0);
}

inline ValuePtr make_value(ELusSmiType tag)
{
    return ValuePtr(lus_create_value(tag, nullptr));
}

// An OID holding text exactly as given (no syntax check).
inline OidPtr make_oid(const char *text)
{
    OidPtr oid(lus_create_oid(nullptr));
    if (oid != nullptr)
        oid->set_text(text);
    // The holder is empty when creation failed.
    return oid;
}

inline std::string oid_text(const ILusOid *oid)
{
    return bytes_of(oid);
}

// Every tag the family knows.
const ELusSmiType kAllSmiTags[] = {
    kSmiInteger,     kSmiOctetString, kSmiNull,         kSmiObjectId,       kSmiIpAddress,
    kSmiCounter32,   kSmiGauge32,     kSmiTimeTicks,    kSmiOpaque,         kSmiCounter64,
    kSmiIpv6Address, kSmiNoSuchObject, kSmiNoSuchInstance, kSmiEndOfMibView, kSmiUdpAddress,
    kSmiIpxAddress,
};
