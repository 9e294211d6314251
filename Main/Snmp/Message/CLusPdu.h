// CLusPdu: the implementation of ILusPdu.
#pragma once
#include "ILusPdu.h"

// Owns its list, time stamp and trap OID and releases them in the destructor. Copying by
// constructor or assignment is deleted, because two PDUs holding the same pointers would release
// them twice; clone and copy_from make deep copies instead.
class CLusPdu final : public ILusPdu {
public:
    CLusPdu();

    void release() override;
    void clear() override;
    ILusPdu *clone(ELurStatus *err) const override;
    ELurStatus copy_from(const ILusPdu *other) override;
    ELurStatus copy_header_from(const ILusPdu *other) override;
    bool equals(const ILusPdu *other) const override;
    ELusPduType get_type() const override { return m_type; }
    void set_type(ELusPduType type) override { m_type = type; }
    // Lent, and null until a list is set or a first binding is added; this getter does not create
    // one.
    ILusVarBindList *get_varbind_list() const override { return m_list; }
    void set_varbind_list(ILusVarBindList *list) override;
    // The caller must release the result; the next add starts a new list.
    ILusVarBindList *detach_varbind_list() override;
    ELurStatus add_varbind_back(ILusOid *name, ILusSnmpValue *value) override;
    ELurStatus add_item_back(ILusVarBind *varbind) override;
    ELurStatus add_varbind_front(ILusOid *name, ILusSnmpValue *value) override;
    ELurStatus add_item_front(ILusVarBind *varbind) override;
    bool pop_front_parts(ILusOid **name, ILusSnmpValue **value) override;
    ILusVarBind *pop_front() override;
    int32_t get_request_id() const override { return m_request_id; }
    int32_t get_error_status() const override { return m_error_status; }
    intptr_t get_error_index() const override { return m_error_index; }
    void set_request_id(int32_t id) override { m_request_id = id; }
    void set_error_status(int32_t status) override { m_error_status = status; }
    void set_error_index(intptr_t index) override { m_error_index = index; }
    // Lent; use detach_time_stamp to keep the value beyond this PDU.
    ILusSnmpValue *get_time_stamp() const override { return m_time_stamp; }
    ILusOid *get_trap_oid() const override { return m_trap_oid; }
    ILusSnmpValue *detach_time_stamp() override;
    ILusOid *detach_trap_oid() override;
    ELurStatus set_time_stamp(ILusSnmpValue *value) override;
    ELurStatus set_trap_oid(ILusSnmpValue *value) override;

    virtual ~CLusPdu();

private:
    CLusPdu(const CLusPdu &) = delete;
    CLusPdu &operator=(const CLusPdu &) = delete;

    // The list, made on demand; null when it cannot be made.
    ILusVarBindList *list();

    // Decides which header fields equals compares.
    ELusPduType m_type;
    // Owned, may be null.
    ILusVarBindList *m_list;
    int32_t m_request_id;
    // 0 in a new PDU, -1 after clear.
    int32_t m_error_status;
    intptr_t m_error_index;
    // Owned, may be null; set_time_stamp admits only kSmiTimeTicks.
    ILusSnmpValue *m_time_stamp;
    // Owned, may be null; released through its ILusSnmpValue base.
    ILusOid *m_trap_oid;
};
