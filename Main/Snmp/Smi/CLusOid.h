// CLusOid: the object identifier, both ILusOid and the OBJECT IDENTIFIER value.
//
// The text is dotted decimal without a trailing dot; the count of
// sub-identifiers is cached and kNotCounted after a wholesale change of the
// text, counted again on demand.  Appending or erasing sub-identifiers keeps a
// counted count exact without a rescan.
#pragma once
#include "CLurText.h"
#include "CLusSnmpValue.h"
#include "ILusOid.h"

class CLusOid : public ILusOid, public CLusSnmpValue {
public:
    static const size_t kNotCounted = static_cast<size_t>(-1);

    CLusOid() : m_count(0) {}

    // A text that is empty or dot-separated decimal components without sign,
    // blank or leading zero.
    static bool is_valid_text(const char *text, size_t length);

    // ILusSnmpValue
    ELurStatus accept(ILusValueVisitor *visitor) override;
    ILusSnmpValue *clone(ELurStatus *status) const override;
    ELurStatus assign(const ILusSnmpValue *other) override;
    void clear() override;
    ELusSmiType get_type() const override;
    bool equals(const ILusSnmpValue *other) const override;
    ILusOid *as_oid() const override;
    void query(uint32_t id, void **out) const override;
    bool is_valid() const override;
    uint32_t get_uint(ELurStatus *status) const override;
    ELurStatus write_text(ILurByteString *out) const override;
    const unsigned char *get_bytes(size_t *length, ELurStatus *status) const override;
    ELurStatus set_uint(uint32_t value) override;
    ELurStatus set_text(const char *text) override;
    ELurStatus set_bytes(const void *data, size_t length) override;
    size_t get_length() const override;
    size_t get_index_length(bool implied) const override;
    uint32_t get_subid(size_t position, ELurStatus *status) const override;
    ELurStatus append_to_index(ILusOid *oid, bool implied) const override;
    ELurStatus to_index(ILusOid *oid, bool implied) const override;
    ELurStatus from_index(const ILusOid *oid, bool implied, uint32_t count) override;

    // ILusOid
    ILusOid *clone_oid(ELurStatus *status) const override;
    ELusOidRelation compare_text(const char *text, ELurStatus *status) const override;
    ELusOidRelation compare(const ILusOid *other, ELurStatus *status) const override;
    ELurStatus remove_prefix_text(const char *text) override;
    ELurStatus remove_prefix(const ILusOid *other) override;
    ELurStatus append_text(const char *text) override;
    ELurStatus append_subid(uint32_t subid) override;
    ELurStatus append_oid(const ILusOid *other) override;
    ELurStatus append_index_text(const char *text, ELusSmiType tag, bool implied) override;
    ELurStatus append_index(const ILusSnmpValue *value, bool implied) override;
    ILusOid *take_front(size_t count, ELurStatus *status) override;
    ELurStatus take_front_into(ILusOid *destination, size_t count) override;
    uint32_t take_first_subid(ELurStatus *status) override;
    ILurByteString *take_front_text(size_t count, ELurStatus *status) override;
    ELurStatus take_front_text_into(ILurByteString *destination, size_t count) override;
    ILusSnmpValue *take_index(ELusSmiType tag, ELurStatus *status, bool implied,
                              uint32_t count) override;
    ELurStatus take_index_into(ILusSnmpValue *value, bool implied, uint32_t count) override;
    ELurStatus erase(size_t first, size_t count) override;
    ILusSnmpValue *get_index(ELusSmiType tag, ELurStatus *status, bool implied) const override;
    ELurStatus get_index_into(ILusSnmpValue *value, bool implied) const override;
    ELurStatus set_from_index(const ILusSnmpValue *value, bool implied) override;

    const CLurText &text() const { return m_text; }

protected:
    ~CLusOid() override {}

private:
    // Appends n bytes, after a dot when dot is set; kLurNoMemory with the
    // text unchanged when it cannot grow.
    ELurStatus append_raw(bool dot, const char *bytes, size_t n);
    // Replaces the text; kLurNoMemory (and the empty OID) when it cannot.
    ELurStatus replace_text(const char *bytes, size_t n);
    // Offset of the first character of part i, or CLurText::npos.
    size_t part_start(size_t i) const;
    // The length of the text that holds the first count parts.
    size_t front_length(size_t count) const;

    CLurText m_text;
    mutable size_t m_count;
};
