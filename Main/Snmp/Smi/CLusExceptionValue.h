// CLusExceptionValue: noSuchObject, noSuchInstance or endOfMibView, told apart
// by the tag fixed at construction.
#pragma once
#include "CLusSnmpValue.h"

// The tag is the whole value: clear leaves it alone, and assign accepts only a value that already
// has it.
class CLusExceptionValue : public CLusSnmpValue {
public:
    // Takes the tag unchecked; is_exception_tag can test it beforehand.
    explicit CLusExceptionValue(ELusSmiType tag) : m_tag(tag) {}

    ELurStatus accept(ILusValueVisitor *visitor) override;
    ILusSnmpValue *clone(ELurStatus *status) const override;
    ELurStatus assign(const ILusSnmpValue *other) override;
    void clear() override;
    ELusSmiType get_type() const override;
    bool equals(const ILusSnmpValue *other) const override;
    void query(uint32_t id, void **out) const override;

    static bool is_exception_tag(ELusSmiType tag)
    {
        return tag == kSmiNoSuchObject || tag == kSmiNoSuchInstance || tag == kSmiEndOfMibView;
    }

protected:
    ~CLusExceptionValue() override {}

    // Const, so one object keeps its tag for life; another exception needs another object.
    const ELusSmiType m_tag;
};
