// ILusValueVisitor: how a codec reaches the concrete syntax of a value without
// asking for it.  ILusSnmpValue::accept calls the one operation that belongs
// to the value's class and passes its answer back unchanged.
//
// OCTET STRING and Opaque share visit_octet_string, the three exception values
// share visit_exception; a visitor tells them apart with get_type().
#pragma once
#include "ELurStatus.h"

class ILusOid;
class ILusSnmpValue;

class ILusValueVisitor {
public:
    virtual ELurStatus visit_oid(ILusOid *oid) = 0;                        // 0
    virtual ELurStatus visit_octet_string(ILusSnmpValue *value) = 0;       // 1
    virtual ELurStatus visit_integer(ILusSnmpValue *value) = 0;            // 2
    virtual ELurStatus visit_null(ILusSnmpValue *value) = 0;               // 3
    virtual ELurStatus visit_counter32(ILusSnmpValue *value) = 0;          // 4
    virtual ELurStatus visit_gauge32(ILusSnmpValue *value) = 0;            // 5
    virtual ELurStatus visit_timeticks(ILusSnmpValue *value) = 0;          // 6
    virtual ELurStatus visit_counter64(ILusSnmpValue *value) = 0;          // 7
    virtual ELurStatus visit_ip_address(ILusSnmpValue *value) = 0;         // 8
    virtual ELurStatus visit_ipv6_address(ILusSnmpValue *value) = 0;       // 9
    virtual ELurStatus visit_udp_address(ILusSnmpValue *value) = 0;        // 10
    virtual ELurStatus visit_ipx_address(ILusSnmpValue *value) = 0;        // 11
    virtual ELurStatus visit_exception(ILusSnmpValue *value) = 0;          // 12

protected:
    ~ILusValueVisitor() {}
};
