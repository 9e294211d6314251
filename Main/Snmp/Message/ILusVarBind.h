// ILusVarBind: one variable binding, a name OID and a value, with the
// per-binding status an answer gives it.
//
// Ownership: set operations adopt what they are given and release what they
// replace; detach hands the parts back; get operations lend.
#pragma once
#include <stdint.h>
#include "ELurStatus.h"

class ILusOid;
class ILusSnmpValue;

// The status a binding holds when its answer's error index points elsewhere.
const int32_t kLusVarBindOtherStatus = 100;

class ILusVarBind {
public:
    virtual void release() = 0;                                             // 0
    // Clones name and value; the clone's status is 0.
    virtual ILusVarBind *clone(ELurStatus *err = nullptr) const = 0;        // 1
    virtual bool equals(const ILusVarBind *other) const = 0;                // 2
    // Releases both parts held, then adopts both; a null value becomes NULL.
    virtual ELurStatus set(ILusOid *name, ILusSnmpValue *value) = 0;        // 3
    // The second entry of set: the same operation.
    virtual ELurStatus set_parts(ILusOid *name, ILusSnmpValue *value) = 0;  // 4
    // Hands each part out; a null out-parameter releases that part.
    virtual void detach(ILusOid **name, ILusSnmpValue **value) = 0;         // 5
    virtual void set_oid(ILusOid *name) = 0;                                // 6
    virtual void set_value(ILusSnmpValue *value) = 0;                       // 7
    virtual ILusOid *get_oid() const = 0;                                   // 8: lent
    virtual ILusSnmpValue *get_value() const = 0;                           // 9: lent
    virtual int32_t get_status() const = 0;                                 // 10
    virtual void set_status(int32_t status) = 0;                            // 11

protected:
    ~ILusVarBind() {}
};

// An empty binding (no name, no value, status 0); null and kLurNoMemory.
ILusVarBind *lus_create_varbind(ELurStatus *err = nullptr);
