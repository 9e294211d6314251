// The numeric syntaxes: INTEGER, Gauge32 with Counter32 and TimeTicks, and
// Counter64.  Their text forms are decimal; the 32-bit ones index as one
// sub-identifier, Counter64 has no index form.
#pragma once
#include "CLusSnmpValue.h"

// Signed 32-bit number. It overrides get_int and set_int but not the unsigned accessors, which
// stay with the base class. In an index it travels as the unsigned sub-identifier with the same
// bits.
class CLusInteger : public CLusSnmpValue {
public:
    CLusInteger() : m_value(0) {}

    ELurStatus accept(ILusValueVisitor *visitor) override;
    ILusSnmpValue *clone(ELurStatus *status) const override;
    ELurStatus assign(const ILusSnmpValue *other) override;
    void clear() override;
    ELusSmiType get_type() const override;
    bool equals(const ILusSnmpValue *other) const override;
    void query(uint32_t id, void **out) const override;
    int32_t get_int(ELurStatus *status) const override;
    ELurStatus write_text(ILurByteString *out) const override;
    ELurStatus set_int(int32_t value) override;
    ELurStatus set_text(const char *text) override;
    size_t get_length() const override;
    ELurStatus append_to_index(ILusOid *oid, bool implied) const override;
    ELurStatus to_index(ILusOid *oid, bool implied) const override;
    ELurStatus from_index(const ILusOid *oid, bool implied, uint32_t count) override;

protected:
    // Protected, so that outside code cannot delete a value and has to use release.
    ~CLusInteger() override {}

    int32_t m_value;
};

// Unsigned 32-bit number and the base of the other two unsigned 32-bit types. A derived class has
// to override accept, clone, get_type and query; assign and equals then adapt by themselves
// through the virtual get_type.
class CLusGauge32 : public CLusSnmpValue {
public:
    CLusGauge32() : m_value(0) {}

    ELurStatus accept(ILusValueVisitor *visitor) override;
    ILusSnmpValue *clone(ELurStatus *status) const override;
    ELurStatus assign(const ILusSnmpValue *other) override;
    void clear() override;
    ELusSmiType get_type() const override;
    bool equals(const ILusSnmpValue *other) const override;
    void query(uint32_t id, void **out) const override;
    uint32_t get_uint(ELurStatus *status) const override;
    ELurStatus write_text(ILurByteString *out) const override;
    ELurStatus set_uint(uint32_t value) override;
    ELurStatus set_text(const char *text) override;
    size_t get_length() const override;
    ELurStatus append_to_index(ILusOid *oid, bool implied) const override;
    ELurStatus to_index(ILusOid *oid, bool implied) const override;
    ELurStatus from_index(const ILusOid *oid, bool implied, uint32_t count) override;

protected:
    ~CLusGauge32() override {}

    // Full range 0 to 4294967295. from_index writes here directly, so the old number does not
    // survive a failed read.
    uint32_t m_value;
};

// Same number and conversions as CLusGauge32 under another type and query id. Nothing makes it
// count upwards: set_uint takes any number.
class CLusCounter32 : public CLusGauge32 {
public:
    ELurStatus accept(ILusValueVisitor *visitor) override;
    ILusSnmpValue *clone(ELurStatus *status) const override;
    ELusSmiType get_type() const override;
    void query(uint32_t id, void **out) const override;

protected:
    ~CLusCounter32() override {}
};

// Shares the gauge's storage too; its text is the bare number, not a formatted duration.
class CLusTimeTicks : public CLusGauge32 {
public:
    ELurStatus accept(ILusValueVisitor *visitor) override;
    ILusSnmpValue *clone(ELurStatus *status) const override;
    ELusSmiType get_type() const override;
    void query(uint32_t id, void **out) const override;

protected:
    ~CLusTimeTicks() override {}
};

// Kept as two 32-bit halves, which get_high and get_low expose. It declares no index overrides, so
// index calls go to the base class.
class CLusCounter64 : public CLusSnmpValue {
public:
    CLusCounter64() : m_high(0), m_low(0) {}

    ELurStatus accept(ILusValueVisitor *visitor) override;
    ILusSnmpValue *clone(ELurStatus *status) const override;
    ELurStatus assign(const ILusSnmpValue *other) override;
    void clear() override;
    ELusSmiType get_type() const override;
    bool equals(const ILusSnmpValue *other) const override;
    void query(uint32_t id, void **out) const override;
    uint32_t get_uint(ELurStatus *status) const override;
    uint32_t get_high(ELurStatus *status) const override;
    uint32_t get_low(ELurStatus *status) const override;
    ELurStatus write_text(ILurByteString *out) const override;
    ELurStatus set_uint(uint32_t value) override;
    ELurStatus set_text(const char *text) override;
    ELurStatus set_high(uint32_t high) override;
    ELurStatus set_low(uint32_t low) override;
    size_t get_length() const override;

protected:
    ~CLusCounter64() override {}

    // Upper 32 bits; the number is m_high * 4294967296 + m_low. set_uint and clear zero this half,
    // set_low does not touch it.
    uint32_t m_high;
    uint32_t m_low;
};
