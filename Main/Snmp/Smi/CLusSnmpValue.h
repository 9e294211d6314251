// CLusSnmpValue: the base of every value class, with the default behaviour of
// each ILusSnmpValue operation (kLurNotSupported for conversions, text and
// index forms the syntax lacks).
#pragma once
#include "ILusSnmpValue.h"

class CLusSnmpValue : public virtual ILusSnmpValue {
public:
    ELurStatus accept(ILusValueVisitor *visitor) override;
    void release() override;
    void query(uint32_t id, void **out) const override;
    ILusOid *as_oid() const override;
    bool is_valid() const override;
    int32_t get_int(ELurStatus *status) const override;
    uint32_t get_uint(ELurStatus *status) const override;
    ILurByteString *to_text(ELurStatus *status) const override;
    ELurStatus write_text(ILurByteString *out) const override;
    const unsigned char *get_bytes(size_t *length, ELurStatus *status) const override;
    ILurByteString *to_bytes(ELurStatus *status) const override;
    ELurStatus write_bytes(ILurByteString *out) const override;
    uint16_t get_port(ELurStatus *status) const override;
    uint32_t get_high(ELurStatus *status) const override;
    uint32_t get_low(ELurStatus *status) const override;
    ELurStatus set_int(int32_t value) override;
    ELurStatus set_uint(uint32_t value) override;
    ELurStatus set_text(const char *text) override;
    ELurStatus set_text_from(const ILurByteString *text) override;
    ELurStatus set_bytes(const void *data, size_t length) override;
    ELurStatus set_bytes_from(const ILurByteString *bytes) override;
    ELurStatus set_port(uint16_t port) override;
    ELurStatus set_high(uint32_t high) override;
    ELurStatus set_low(uint32_t low) override;
    size_t get_length() const override;
    size_t get_index_length(bool implied) const override;
    uint32_t get_subid(size_t position, ELurStatus *status) const override;
    ELurStatus append_to_index(ILusOid *oid, bool implied) const override;
    ELurStatus to_index(ILusOid *oid, bool implied) const override;
    ELurStatus from_index(const ILusOid *oid, bool implied, uint32_t count) override;

    virtual ~CLusSnmpValue();
    // Run once by the creation functions and by clone right after
    // construction; the fixed-size address classes allocate their bytes here.
    virtual ELurStatus initialize();

protected:
    CLusSnmpValue() {}

    // Completes a clone: initialises copy and assigns source to it.  Answers
    // copy, or null (copy released) with the failing status; a null copy is
    // an allocation failure.
    static ILusSnmpValue *finish_clone(CLusSnmpValue *copy, const ILusSnmpValue *source,
                                       ELurStatus *status);

private:
    CLusSnmpValue(const CLusSnmpValue &) = delete;
    CLusSnmpValue &operator=(const CLusSnmpValue &) = delete;
};
