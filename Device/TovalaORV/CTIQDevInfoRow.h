// CTIQDevInfoRow: the values of one row of a table walk, column by column,
// as the device-information reader takes them off a row PDU.
//
// A row is readable only when it holds a binding for every column and each
// binding's name is its column followed by a dot and an instance.  In a
// lockstep walk a column that ends early moves into whatever object follows
// it; such a binding belongs to no row of the table and is never read.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "CLurText.h"

class ILusPdu;
class ILusSnmpValue;

// One row of an OID-to-code table: the whole dotted text and its code.
struct TIQOidCode {
    const char *oid;
    int32_t code;
};

class CTIQDevInfoRow final {
public:
    static constexpr size_t kMaxColumns = 16;

    CTIQDevInfoRow();
    ~CTIQDevInfoRow();

    // Takes count bindings off the front of row, binding i for columns[i].
    // False (nothing kept) when the row is not readable.
    bool take(ILusPdu *row, const char *const *columns, size_t count);
    void clear();

    // The column's value as a signed number (-1 without one) and as an
    // unsigned one (0xFFFFFFFF without one).
    int32_t get_int(size_t column) const;
    uint32_t get_uint(size_t column) const;
    // The value's text form, up to its first zero byte, into a fixed field
    // (cut to the field less one byte, NUL-terminated, rest zero).
    void get_text(size_t column, char *field, size_t fieldSize) const;
    // The code of the value's dotted OID text in table (0 when the value is
    // no OID or its text is not in the table).
    int32_t get_code(size_t column, const TIQOidCode *table, size_t rows) const;
    // The first octets of an OCTET STRING value into out (max bytes); the
    // bytes that the value lacks are zero.  Other syntaxes give all zeros.
    void get_octets(size_t column, unsigned char *out, size_t max) const;

    // The instance: the name's text after the column and its dot.
    const char *instance(size_t column) const;
    // The instance's first sub-identifier; false when the instance does not
    // start with a number that fits 32 bits unsigned.
    bool first_subid(size_t column, uint32_t *subid) const;

private:
    CTIQDevInfoRow(const CTIQDevInfoRow &) = delete;
    CTIQDevInfoRow &operator=(const CTIQDevInfoRow &) = delete;

    const ILusSnmpValue *value(size_t column) const;

    size_t m_count;
    ILusSnmpValue *m_values[kMaxColumns];
    CLurText m_instances[kMaxColumns];
};
