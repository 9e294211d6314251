// CLusVarBind: the implementation of ILusVarBind.
#pragma once
#include "ILusVarBind.h"

// Stores the two parts as plain owning pointers, which the getters lend out without giving up
// ownership.
class CLusVarBind final : public ILusVarBind {
public:
    CLusVarBind();

    void release() override;
    ILusVarBind *clone(ELurStatus *err) const override;
    bool equals(const ILusVarBind *other) const override;
    ELurStatus set(ILusOid *name, ILusSnmpValue *value) override;
    ELurStatus set_parts(ILusOid *name, ILusSnmpValue *value) override;
    void detach(ILusOid **name, ILusSnmpValue **value) override;
    void set_oid(ILusOid *name) override;
    void set_value(ILusSnmpValue *value) override;
    ILusOid *get_oid() const override { return m_name; }
    ILusSnmpValue *get_value() const override { return m_value; }
    int32_t get_status() const override { return m_status; }
    void set_status(int32_t status) override { m_status = status; }

    virtual ~CLusVarBind();

private:
    // Copying is ruled out because two bindings with the same pointers would each release them;
    // clone makes a deep copy.
    CLusVarBind(const CLusVarBind &) = delete;
    CLusVarBind &operator=(const CLusVarBind &) = delete;

    ILusOid *m_name;
    // Null until a value is stored; a successful set leaves it non-null.
    ILusSnmpValue *m_value;
    int32_t m_status;
};
