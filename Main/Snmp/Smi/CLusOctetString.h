// CLusOctetString and CLusOpaque: zero or more bytes, any byte allowed.
//
// The buffer grows to a multiple of 128 bytes strictly greater than the need
// and never shrinks; clear keeps it, so a value refilled again and again
// reallocates only when longer content arrives.  The address classes
// (CLusAddressValues.h) build on this buffer with a fixed size.
#pragma once
#include "CLusSnmpValue.h"

class CLusOctetString : public CLusSnmpValue {
public:
    CLusOctetString();

    ELurStatus accept(ILusValueVisitor *visitor) override;
    ILusSnmpValue *clone(ELurStatus *status) const override;
    ELurStatus assign(const ILusSnmpValue *other) override;
    void clear() override;
    ELusSmiType get_type() const override;
    bool equals(const ILusSnmpValue *other) const override;
    void query(uint32_t id, void **out) const override;
    ELurStatus write_text(ILurByteString *out) const override;
    const unsigned char *get_bytes(size_t *length, ELurStatus *status) const override;
    ELurStatus set_text(const char *text) override;
    ELurStatus set_bytes(const void *data, size_t length) override;
    size_t get_length() const override;
    size_t get_index_length(bool implied) const override;
    uint32_t get_subid(size_t position, ELurStatus *status) const override;
    ELurStatus append_to_index(ILusOid *oid, bool implied) const override;
    ELurStatus to_index(ILusOid *oid, bool implied) const override;
    ELurStatus from_index(const ILusOid *oid, bool implied, uint32_t count) override;

    const unsigned char *data() const { return m_data; }
    size_t length() const { return m_length; }
    size_t capacity() const { return m_capacity; }

    // Makes room for n bytes; kLurNoMemory (content kept) when it cannot.
    ELurStatus reserve(size_t n);
    ELurStatus append_byte(unsigned char byte);
    // Replaces the content by n bytes (null data or 0 bytes empties it).
    ELurStatus copy_bytes(const void *bytes, size_t n);

protected:
    ~CLusOctetString() override;

    // The index bytes: unless implied the length, then one sub-identifier
    // per byte.
    ELurStatus append_bytes_to_index(ILusOid *oid, bool implied) const;

    unsigned char *m_data;   // owned; null until the first byte arrives
    size_t m_length;
    size_t m_capacity;
};

class CLusOpaque : public CLusOctetString {
public:
    ELurStatus accept(ILusValueVisitor *visitor) override;
    ILusSnmpValue *clone(ELurStatus *status) const override;
    ELusSmiType get_type() const override;
    void query(uint32_t id, void **out) const override;

protected:
    ~CLusOpaque() override {}
};
