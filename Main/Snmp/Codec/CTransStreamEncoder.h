// CTransStreamEncoder: writes a packet as an SNMPv1 or SNMPv2c message in
// BER, backwards from the end of a buffer of the target's maximum message
// size, so that the finished message is the buffer's tail and goes out
// without a further copy.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "CBerWriter.h"
#include "CLusTranslatorBase.h"

class CTransStreamEncoder final : public CLusEncoderBase {
public:
    CTransStreamEncoder() {}

    // Target visits: the community, then the version.
    ELurStatus visit_community_target(ILusCommunityTarget *target) override;
    ELurStatus visit_usm_target(ILusUsmTarget *target) override;

    ELurStatus visit_packet(ILusSnmpPacket *packet) override;
    ELurStatus visit_pdu(ILusPdu *pdu) override;
    ELurStatus visit_varbind_list(ILusVarBindList *list) override;
    ELurStatus visit_varbind(ILusVarBind *varbind) override;
    ELurStatus visit_pdu_header(ILusPdu *pdu) override;
    ELurStatus visit_trap_v1_header(ILusPdu *pdu) override;

    // Value visits: one element per value.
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
    // An OBJECT IDENTIFIER element from a dotted text of n bytes; memo (or
    // null) is the last OID of its kind, which may share its first parts.
    ELurStatus put_oid_text(const char *text, size_t n, CBerOidMemo *memo);
    ELurStatus put_oid(ILusOid *oid, CBerOidMemo *memo);
    void put_integer(uint8_t tag, int32_t value);
    void put_unsigned(uint8_t tag, uint32_t value);
    // Bytes under a tag, the value's own bytes for the octet-string family.
    ELurStatus put_value_bytes(ILusSnmpValue *value);
    ELurStatus overflow_status() const { return m_writer.overflow() ? kLurRequestTooBig : kLurOk; }

    CBerWriter m_writer;
    CBerOidMemo m_last_name;    // the binding names
    CBerOidMemo m_last_value;   // the OID values
};
