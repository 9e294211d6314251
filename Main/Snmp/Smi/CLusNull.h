// CLusNull: the NULL value; no content, no text, no index form.
#pragma once
#include "CLusSnmpValue.h"

class CLusNull : public CLusSnmpValue {
public:
    ELurStatus accept(ILusValueVisitor *visitor) override;
    ILusSnmpValue *clone(ELurStatus *status) const override;
    ELurStatus assign(const ILusSnmpValue *other) override;
    void clear() override;
    ELusSmiType get_type() const override;
    bool equals(const ILusSnmpValue *other) const override;
    void query(uint32_t id, void **out) const override;

protected:
    ~CLusNull() override {}
};
