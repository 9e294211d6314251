// ILusPdu: one SNMP PDU, independent of version and encoding: type, header,
// bindings and, for SNMPv1 traps, the time-stamp and the trap identity.
#pragma once
#include <stdint.h>
#include "ELurStatus.h"
#include "ILurList.h"

class ILusOid;
class ILusSnmpValue;
class ILusVarBind;
class ILusVarBindList;

enum ELusPduType : int32_t {
    kPduNone = -1,
    kPduGet = 0,
    kPduGetNext = 1,
    kPduResponse = 2,
    kPduSet = 3,
    kPduTrap = 4,       // the SNMPv1 trap; an SNMPv2 trap also reads as 4
    kPduGetBulk = 5,
    kPduInform = 6,
    kPduReport = 8,
};

class ILusPdu {
public:
    virtual void release() = 0;                                                 // 0
    // Releases list, time-stamp and trap OID; type -1, error status -1,
    // error index 0; the request id stays.
    virtual void clear() = 0;                                                   // 1
    virtual ILusPdu *clone(ELurStatus *err = nullptr) const = 0;                // 2
    virtual ELurStatus copy_from(const ILusPdu *other) = 0;                     // 3
    virtual ELurStatus copy_header_from(const ILusPdu *other) = 0;              // 4
    virtual bool equals(const ILusPdu *other) const = 0;                        // 5
    virtual ELusPduType get_type() const = 0;                                   // 6
    virtual void set_type(ELusPduType type) = 0;                                // 7
    virtual ILusVarBindList *get_varbind_list() const = 0;                      // 8: lent
    virtual void set_varbind_list(ILusVarBindList *list) = 0;                   // 9
    virtual ILusVarBindList *detach_varbind_list() = 0;                         // 10
    virtual ELurStatus add_varbind_back(ILusOid *name, ILusSnmpValue *value) = 0;   // 11
    virtual ELurStatus add_item_back(ILusVarBind *varbind) = 0;                 // 12
    virtual ELurStatus add_varbind_front(ILusOid *name, ILusSnmpValue *value) = 0;  // 13
    virtual ELurStatus add_item_front(ILusVarBind *varbind) = 0;                // 14
    virtual bool pop_front_parts(ILusOid **name, ILusSnmpValue **value) = 0;    // 15
    virtual ILusVarBind *pop_front() = 0;                                       // 16
    virtual int32_t get_request_id() const = 0;                                 // 17
    virtual int32_t get_error_status() const = 0;                               // 18
    virtual intptr_t get_error_index() const = 0;                               // 19
    virtual void set_request_id(int32_t id) = 0;                                // 20
    virtual void set_error_status(int32_t status) = 0;                          // 21
    virtual void set_error_index(intptr_t index) = 0;                           // 22
    virtual ILusSnmpValue *get_time_stamp() const = 0;                          // 23: lent
    virtual ILusOid *get_trap_oid() const = 0;                                  // 24: lent
    virtual ILusSnmpValue *detach_time_stamp() = 0;                             // 25
    virtual ILusOid *detach_trap_oid() = 0;                                     // 26
    // kLurBadArgument (nothing changed) unless a TimeTicks value.
    virtual ELurStatus set_time_stamp(ILusSnmpValue *value) = 0;                // 27
    // kLurBadArgument (nothing changed) unless an OBJECT IDENTIFIER value.
    virtual ELurStatus set_trap_oid(ILusSnmpValue *value) = 0;                  // 28

protected:
    ~ILusPdu() {}
};

// An empty PDU: type -1, request id 0, error status 0, error index 0.
ILusPdu *lus_create_pdu(ELurStatus *err = nullptr);

// A list of PDUs that owns them; freed with ILurList::destroy.
ILusPduList *lus_create_pdu_list(ELurStatus *err = nullptr);
