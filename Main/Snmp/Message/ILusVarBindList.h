// ILusVarBindList: the ordered bindings of a PDU, each owned by the list.
// Indexes are 0-based unless said otherwise; null is never stored.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "ELurStatus.h"

class ILusOid;
class ILusSnmpValue;
class ILusVarBind;

class ILusVarBindList {
public:
    virtual void release() = 0;                                                     // 0
    virtual ILusVarBindList *clone(ELurStatus *err = nullptr) const = 0;            // 1
    virtual bool equals(const ILusVarBindList *other) const = 0;                    // 2
    virtual size_t count() const = 0;                                               // 3
    // kLurBadArgument for a null name; on kLurNoMemory both parts stay with
    // the caller.
    virtual ELurStatus add_back(ILusOid *name, ILusSnmpValue *value) = 0;           // 4
    virtual ELurStatus add_item_back(ILusVarBind *varbind) = 0;                     // 5
    virtual ELurStatus add_front(ILusOid *name, ILusSnmpValue *value) = 0;          // 6
    virtual ELurStatus add_item_front(ILusVarBind *varbind) = 0;                    // 7
    // Hands the binding to out, or releases it when out is null.
    virtual ELurStatus remove_at(size_t index, ILusVarBind **out) = 0;              // 8
    virtual bool pop_front_parts(ILusOid **name, ILusSnmpValue **value) = 0;        // 9
    virtual ILusVarBind *pop_front() = 0;                                           // 10
    virtual ILusVarBind *get_at(size_t index) const = 0;                            // 11: lent
    // Deep copies of up to n bindings from first; kLurBadArgument when first
    // is not below the count.
    virtual ILusVarBindList *copy_range(size_t first, size_t n,
                                        ELurStatus *err = nullptr) const = 0;       // 12
    // Moves the first min(n, count) bindings into a new list.  When memory
    // runs out, null and kLurNoMemory with this list intact.
    virtual ILusVarBindList *take_front(size_t n, ELurStatus *err = nullptr) = 0;   // 13
    // The binding at the 1-based index gets status, every other one 100; an
    // index outside 1..count gives every binding 100.
    virtual void set_status_at(int32_t status, intptr_t index) = 0;                 // 14
    virtual void set_status_all(int32_t status) = 0;                                // 15

protected:
    ~ILusVarBindList() {}
};

// An empty list; null and kLurNoMemory.
ILusVarBindList *lus_create_varbind_list(ELurStatus *err = nullptr);
// The second form: the list through an out-parameter, the status as result.
ELurStatus lus_create_varbind_list_into(ILusVarBindList **out);
