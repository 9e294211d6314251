// CLusVarBindList: the implementation of ILusVarBindList, a growable array of
// owned binding pointers in message order.
#pragma once
#include "ILusVarBindList.h"

class CLusVarBindList final : public ILusVarBindList {
public:
    CLusVarBindList();

    void release() override;
    ILusVarBindList *clone(ELurStatus *err) const override;
    bool equals(const ILusVarBindList *other) const override;
    size_t count() const override { return static_cast<size_t>(m_end - m_begin); }
    ELurStatus add_back(ILusOid *name, ILusSnmpValue *value) override;
    ELurStatus add_item_back(ILusVarBind *varbind) override;
    ELurStatus add_front(ILusOid *name, ILusSnmpValue *value) override;
    ELurStatus add_item_front(ILusVarBind *varbind) override;
    ELurStatus remove_at(size_t index, ILusVarBind **out) override;
    bool pop_front_parts(ILusOid **name, ILusSnmpValue **value) override;
    ILusVarBind *pop_front() override;
    ILusVarBind *get_at(size_t index) const override;
    ILusVarBindList *copy_range(size_t first, size_t n, ELurStatus *err) const override;
    ILusVarBindList *take_front(size_t n, ELurStatus *err) override;
    void set_status_at(int32_t status, intptr_t index) override;
    void set_status_all(int32_t status) override;

    virtual ~CLusVarBindList();

    // Makes room for n bindings in all; false when memory runs out.
    bool reserve(size_t n);
    // Removes and releases the bindings from position first to the end.
    void truncate(size_t first);

private:
    CLusVarBindList(const CLusVarBindList &) = delete;
    CLusVarBindList &operator=(const CLusVarBindList &) = delete;

    ELurStatus insert(size_t position, ILusVarBind *varbind);
    ELurStatus insert_parts(size_t position, ILusOid *name, ILusSnmpValue *value);
    ILusVarBind *take_at(size_t index);

    ILusVarBind **m_begin;
    ILusVarBind **m_end;
    ILusVarBind **m_cap;
};
