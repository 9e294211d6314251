// v3ResponseReader: copies a library response PDU into the own PDU, its
// varbinds and values, and the target.
#pragma once
#include "ILusPacketVisitor.h"
#include "ILusValueVisitor.h"
#include "LusNetSnmp.h"

class ILusSnmpTarget;

class v3ResponseReader : public ILusPacketVisitor, public ILusValueVisitor {
public:
    v3ResponseReader();
    virtual ~v3ResponseReader();
    v3ResponseReader(const v3ResponseReader &) = delete;
    v3ResponseReader &operator=(const v3ResponseReader &) = delete;

    // Takes ownership of response (freed by the destructor, also on failure)
    // and reads it into pdu and target, which stay the caller's.
    // A binding that cannot be read (a library type without own syntax:
    // kLurNoSystemLibrary; an allocation: kLurNoMemory) ends the reading of
    // the bindings, but the PDU's type and header are still read, and the
    // first failing status is the answer.  The list then holds the bindings
    // read, the failing one, and the own ones after it up to the response's
    // count (unchanged); it never holds more than the response.
    ELurStatus read_response(netsnmp_pdu *response, ILusPdu *pdu, ILusSnmpTarget *target);

    // Library version 0 / 1 / 3 as own 0 / 1 / 2; -1 else.
    static int map_version(long version);
    // Library level 1 / 2 / 3 as own 0 / 1 / 2; -1 else.
    static int map_security_level(int level);
    // Library command as own PDU type; -1 for an unknown one.
    static int map_pdu_type(int command);

    ELurStatus visit_community_target(ILusCommunityTarget *target) override;
    ELurStatus visit_usm_target(ILusUsmTarget *target) override;
    ELurStatus visit_packet(ILusSnmpPacket *packet) override;
    ELurStatus visit_pdu(ILusPdu *pdu) override;
    ELurStatus visit_varbind_list(ILusVarBindList *list) override;
    ELurStatus visit_varbind(ILusVarBind *varbind) override;

    ELurStatus visit_oid(ILusOid *oid) override;
    ELurStatus visit_octet_string(ILusSnmpValue *value) override;
    ELurStatus visit_integer(ILusSnmpValue *value) override;
    ELurStatus visit_null(ILusSnmpValue *value) override;
    ELurStatus visit_counter32(ILusSnmpValue *value) override;
    ELurStatus visit_gauge32(ILusSnmpValue *value) override;
    ELurStatus visit_timeticks(ILusSnmpValue *value) override;
    ELurStatus visit_counter64(ILusSnmpValue *value) override;
    ELurStatus visit_ip_address(ILusSnmpValue *value) override;
    ELurStatus visit_ipv6_address(ILusSnmpValue *value) override;
    ELurStatus visit_udp_address(ILusSnmpValue *value) override;
    ELurStatus visit_ipx_address(ILusSnmpValue *value) override;
    ELurStatus visit_exception(ILusSnmpValue *value) override;

private:
    ELurStatus read_pdu_header(ILusPdu *pdu);

    netsnmp_pdu *m_response;
    size_t m_index;
    netsnmp_variable_list *m_current;
};
