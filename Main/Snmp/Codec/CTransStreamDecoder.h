// CTransStreamDecoder: reads an SNMPv1 or SNMPv2c message in BER into a
// packet, in place from the received buffer, checking every length.  It
// reuses the target, PDU, list, bindings, names and values the packet holds
// (a value only when its syntax matches) and creates only what is missing.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "CBerReader.h"
#include "CLusTranslatorBase.h"

class CLusVarBindList;

class CTransStreamDecoder final : public CLusDecoderBase {
public:
    CTransStreamDecoder() : m_new_list(nullptr) {}

    // Target visits: the version, then the community.
    ELurStatus visit_community_target(ILusCommunityTarget *target) override;
    ELurStatus visit_usm_target(ILusUsmTarget *target) override;

    ELurStatus visit_packet(ILusSnmpPacket *packet) override;
    ELurStatus visit_pdu(ILusPdu *pdu) override;
    ELurStatus visit_varbind_list(ILusVarBindList *list) override;
    ELurStatus visit_varbind(ILusVarBind *varbind) override;
    ELurStatus visit_pdu_header(ILusPdu *pdu) override;
    ELurStatus visit_trap_v1_header(ILusPdu *pdu) override;

    // Value visits: each reads the element of the value's syntax.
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
    // An INTEGER-read element under tag.
    ELurStatus get_integer_element(uint8_t tag, int32_t *value);
    ELurStatus get_unsigned_element(uint8_t tag, uint32_t *value);
    // An element under tag whose content must be empty.
    ELurStatus get_empty_element(uint8_t tag);
    // An element under tag whose bytes become the value's.
    ELurStatus get_bytes_element(ILusSnmpValue *value);

    CBerReader m_reader;
    CLusVarBindList *m_new_list;   // the list this decoder made, if any
};
