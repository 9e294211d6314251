// ILusOid: an object identifier, held as its dotted decimal text
// ("1.3.6.1.2.1.1.2") with a cached count of sub-identifiers.
//
// An OID is also an ILusSnmpValue (syntax OBJECT IDENTIFIER, a virtual base),
// so it is freed with ILusSnmpValue::release and reads its sub-identifiers
// with ILusSnmpValue::get_length and ILusSnmpValue::get_subid.  Only the
// creation from text checks the text's syntax; every other operation stores
// what it is given.  Operations that would have to grow the text and cannot
// answer kLurNoMemory.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "ELurStatus.h"
#include "ELusSmiType.h"
#include "ILusSnmpValue.h"

class ILurByteString;

// How this OID relates to another, by the byte order of the dotted texts (the
// dot sorts below every digit: 1.10 before 1.9, 1.2 before 1.23).
enum ELusOidRelation : int32_t {
    kOidCompareFailed = -1,   // the other text was missing
    kOidEqual = 0,            // the same text
    kOidIsPrefix = 1,         // this OID is a proper prefix of the other
    kOidHasPrefix = 2,        // the other is a proper prefix of this OID
    kOidBefore = 3,           // this OID sorts before the other
    kOidAfter = 4,            // this OID sorts after the other
};

// Count argument of erase: to the end of the OID.
const size_t kLusToEnd = static_cast<size_t>(-1);

class ILusOid : public virtual ILusSnmpValue {
public:
    virtual ILusOid *clone_oid(ELurStatus *status = nullptr) const = 0;                   // 0
    virtual ELusOidRelation compare_text(const char *text,
                                         ELurStatus *status = nullptr) const = 0;          // 1
    virtual ELusOidRelation compare(const ILusOid *other,
                                    ELurStatus *status = nullptr) const = 0;               // 2
    // Removes the leading sub-identifiers equal to text; kLurBadArgument when
    // text is neither this OID nor a proper prefix of it.
    virtual ELurStatus remove_prefix_text(const char *text) = 0;                          // 3
    virtual ELurStatus remove_prefix(const ILusOid *other) = 0;                           // 4
    // Appends text after a dot, unchecked; null or empty changes nothing.
    virtual ELurStatus append_text(const char *text) = 0;                                 // 5
    virtual ELurStatus append_subid(uint32_t subid) = 0;                                  // 6
    virtual ELurStatus append_oid(const ILusOid *other) = 0;                              // 7
    // Appends the index form of a value of the tag parsed from text.
    virtual ELurStatus append_index_text(const char *text, ELusSmiType tag, bool implied) = 0; // 8
    virtual ELurStatus append_index(const ILusSnmpValue *value, bool implied) = 0;        // 9
    // Moves the first count sub-identifiers into a new OID.
    virtual ILusOid *take_front(size_t count, ELurStatus *status = nullptr) = 0;          // 10
    virtual ELurStatus take_front_into(ILusOid *destination, size_t count) = 0;           // 11
    // Removes and answers sub-identifier 0.
    virtual uint32_t take_first_subid(ELurStatus *status = nullptr) = 0;                  // 12
    // Moves the first count sub-identifiers out as text.
    virtual ILurByteString *take_front_text(size_t count, ELurStatus *status = nullptr) = 0; // 13
    virtual ELurStatus take_front_text_into(ILurByteString *destination, size_t count) = 0;   // 14
    // Reads a value of the tag from the leading index sub-identifiers and
    // removes them; count (kLusAllSubids for all) as in from_index.
    virtual ILusSnmpValue *take_index(ELusSmiType tag, ELurStatus *status, bool implied,
                                      uint32_t count) = 0;                                // 15
    virtual ELurStatus take_index_into(ILusSnmpValue *value, bool implied, uint32_t count) = 0; // 16
    // Removes count sub-identifiers (kLusToEnd for all) from position first.
    virtual ELurStatus erase(size_t first, size_t count) = 0;                             // 17
    // Reads a value of the tag from the leading sub-identifiers; this OID
    // stays unchanged.
    virtual ILusSnmpValue *get_index(ELusSmiType tag, ELurStatus *status, bool implied) const = 0; // 18
    virtual ELurStatus get_index_into(ILusSnmpValue *value, bool implied) const = 0;      // 19
    // This OID becomes exactly the value's index form.
    virtual ELurStatus set_from_index(const ILusSnmpValue *value, bool implied) = 0;      // 20

protected:
    ~ILusOid() {}
};

// A new empty OID; null and kLurNoMemory when it cannot be made.
ILusOid *lus_create_oid(ELurStatus *status = nullptr);
// A new OID holding text (null gives the empty OID); a text that is not a
// valid dotted decimal OID is refused with kLurBadArgument.
ILusOid *lus_create_oid_from_text(const char *text, ELurStatus *status = nullptr);
