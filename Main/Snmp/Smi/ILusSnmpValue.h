// ILusSnmpValue: one SNMP value of one SMI syntax, and the functions that make
// values.
//
// Every value is a heap object owned by whoever received it from a creation
// function, from clone or from an operation that hands one out; it is freed
// only with release.  Get operations always answer a number and report a
// failure only through their optional status out-parameter (null allowed):
// 0xFFFFFFFF (0xFFFF for a port, -1 for get_int) with kLurNotSupported when
// the syntax has no such view.
//
// The index forms are the sub-identifiers a value contributes to an instance
// OID; "implied" leaves out the length sub-identifier of the variable-length
// syntaxes (the SMI's IMPLIED index clause).  Counter64, NULL and the
// exception values have none.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "ELurStatus.h"
#include "ELusSmiType.h"

class ILurByteString;
class ILusOid;
class ILusValueVisitor;

// Identifiers understood by ILusSnmpValue::query and the view each hands out
// (always a pointer of the type named here, stored through the void **).
enum ELusValueId : uint32_t {
    kLusIdSnmpValue = 0xFF00u,          // ILusSnmpValue *, every value
    kLusIdValueBase = 0xF000FF00u,      // CLusSnmpValue *, every value
    kLusIdOid = 0x00000006u,            // ILusOid *, OBJECT IDENTIFIER
    kLusIdOidClass = 0xF0000006u,       // CLusOid *
    kLusIdOctetString = 0xF0000004u,    // CLusOctetString *, the octet-string family
    kLusIdOpaque = 0xF0000044u,         // CLusOpaque *
    kLusIdInteger = 0xF0000002u,        // CLusInteger *
    kLusIdNull = 0xF0000005u,           // CLusNull *
    kLusIdGauge32 = 0xF0000042u,        // CLusGauge32 *, also Counter32 and TimeTicks
    kLusIdCounter32 = 0xF0000041u,      // CLusCounter32 *
    kLusIdTimeTicks = 0xF0000043u,      // CLusTimeTicks *
    kLusIdCounter64 = 0xF0000046u,      // CLusCounter64 *
    kLusIdIpAddress = 0xF0000040u,      // CLusIpAddress * (not the IPv4-with-port value)
    kLusIdIpv6Address = 0xF0000048u,    // CLusIpv6Address *
    kLusIdUdpAddress = 0xF000FF02u,     // CLusUdpAddress *
    kLusIdIpxAddress = 0xF000FF03u,     // CLusIpxAddress *
    kLusIdException = 0xF000FF01u,      // CLusExceptionValue *
};

// Count argument of from_index and of the OID's take_index: every remaining
// sub-identifier.
const uint32_t kLusAllSubids = 0xFFFFFFFFu;

class ILusSnmpValue {
public:
    // Calls the visitor operation of this value's class with this value (the
    // OID passes its ILusOid) and answers what the visitor answered.
    virtual ELurStatus accept(ILusValueVisitor *visitor) = 0;                        // 0
    virtual void release() = 0;                                                      // 1
    // A new value of the same class and content; null and the status on failure.
    virtual ILusSnmpValue *clone(ELurStatus *status = nullptr) const = 0;            // 2
    // Copies other's content; kLurBadArgument for null or another syntax.
    virtual ELurStatus assign(const ILusSnmpValue *other) = 0;                       // 3
    virtual void clear() = 0;                                                        // 4
    virtual ELusSmiType get_type() const = 0;                                        // 5
    // False for null or another syntax (OCTET STRING and Opaque differ too).
    virtual bool equals(const ILusSnmpValue *other) const = 0;                       // 6
    // This value's ILusOid for an OBJECT IDENTIFIER, else null.
    virtual ILusOid *as_oid() const = 0;                                             // 7
    // Stores the view named by id (ELusValueId) in *out, null when this value
    // has no such view; nothing when out is null.
    virtual void query(uint32_t id, void **out) const = 0;                           // 8
    virtual bool is_valid() const = 0;                                               // 9
    virtual int32_t get_int(ELurStatus *status = nullptr) const = 0;                 // 10
    virtual uint32_t get_uint(ELurStatus *status = nullptr) const = 0;               // 11
    // The text form in a new byte string, handed out even when writing the
    // text failed (status then says why); null only when it cannot be made.
    virtual ILurByteString *to_text(ELurStatus *status = nullptr) const = 0;         // 12
    virtual ELurStatus write_text(ILurByteString *out) const = 0;                    // 13
    // The bytes held (the octet-string family) or the dotted text (the OID);
    // lent, valid until the value changes.
    virtual const unsigned char *get_bytes(size_t *length,
                                           ELurStatus *status = nullptr) const = 0;  // 14
    virtual ILurByteString *to_bytes(ELurStatus *status = nullptr) const = 0;        // 15
    virtual ELurStatus write_bytes(ILurByteString *out) const = 0;                   // 16
    virtual uint16_t get_port(ELurStatus *status = nullptr) const = 0;               // 17
    virtual uint32_t get_high(ELurStatus *status = nullptr) const = 0;               // 18
    virtual uint32_t get_low(ELurStatus *status = nullptr) const = 0;                // 19
    virtual ELurStatus set_int(int32_t value) = 0;                                   // 20
    virtual ELurStatus set_uint(uint32_t value) = 0;                                 // 21
    // Parses a text of the syntax's text form.
    virtual ELurStatus set_text(const char *text) = 0;                               // 22
    virtual ELurStatus set_text_from(const ILurByteString *text) = 0;                // 23
    virtual ELurStatus set_bytes(const void *data, size_t length) = 0;               // 24
    virtual ELurStatus set_bytes_from(const ILurByteString *bytes) = 0;              // 25
    virtual ELurStatus set_port(uint16_t port) = 0;                                  // 26
    virtual ELurStatus set_high(uint32_t high) = 0;                                  // 27
    virtual ELurStatus set_low(uint32_t low) = 0;                                    // 28
    virtual size_t get_length() const = 0;                                           // 29
    // How many sub-identifiers the index form writes.
    virtual size_t get_index_length(bool implied) const = 0;                         // 30
    virtual uint32_t get_subid(size_t position, ELurStatus *status = nullptr) const = 0; // 31
    // Appends the index form to oid.
    virtual ELurStatus append_to_index(ILusOid *oid, bool implied) const = 0;        // 32
    // Makes oid exactly the index form.
    virtual ELurStatus to_index(ILusOid *oid, bool implied) const = 0;               // 33
    // Rebuilds this value from the leading sub-identifiers of oid, which stays
    // unchanged; count (kLusAllSubids for all) matters only to implied forms
    // of variable length.
    virtual ELurStatus from_index(const ILusOid *oid, bool implied, uint32_t count) = 0; // 34

protected:
    ~ILusSnmpValue() {}
};

// Creation functions: the status out-parameter (null allowed) receives 0 or
// the failure; the caller owns the value and frees it with release.

// An empty value of the tag's class; kLurBadArgument for an unknown tag.
ILusSnmpValue *lus_create_value(ELusSmiType tag, ELurStatus *status = nullptr);
// lus_create_value, then set_int (only INTEGER accepts it).
ILusSnmpValue *lus_create_int_value(int32_t value, ELusSmiType tag, ELurStatus *status = nullptr);
// lus_create_value, then set_uint.
ILusSnmpValue *lus_create_uint_value(uint32_t value, ELusSmiType tag, ELurStatus *status = nullptr);
// lus_create_value, then set_text; a value that is not valid afterwards is
// refused with kLurBadArgument.
ILusSnmpValue *lus_create_value_from_text(const char *text, ELusSmiType tag,
                                          ELurStatus *status = nullptr);
// A Counter64 of high * 2^32 + low.
ILusSnmpValue *lus_create_counter64(uint32_t high, uint32_t low, ELurStatus *status = nullptr);
