// v3RequestBuilder: turns a user-based target into an opened library session
// and an own PDU into a library request PDU, for one exchange.
#pragma once
#include "ILusPacketVisitor.h"
#include "ILusValueVisitor.h"
#include "LusNetSnmp.h"

class ILusSnmpTarget;
class ILusUsmTarget;

class v3RequestBuilder : public ILusPacketVisitor, public ILusValueVisitor {
public:
    // probe: build the engine-ID probe instead of the own PDU's content, and
    // open the session without engine-ID discovery.
    explicit v3RequestBuilder(bool probe = false);
    virtual ~v3RequestBuilder();
    v3RequestBuilder(const v3RequestBuilder &) = delete;
    v3RequestBuilder &operator=(const v3RequestBuilder &) = delete;

    // The target's accept (opens the session), then visit_pdu.
    ELurStatus build(ILusPdu *pdu, ILusSnmpTarget *target);

    // The opened single-session handle (snmp_sess_*), null before build.
    void *session_handle() const { return m_session; }
    netsnmp_session *session() const;
    // The library request PDU; the caller takes it with take_request_pdu
    // when it hands it to the library.
    netsnmp_pdu *request_pdu() const { return m_pdu; }
    netsnmp_pdu *take_request_pdu();

    // Own security levels 0 / 1 / 2 as library levels 1 / 2 / 3; -1 else.
    static int map_security_level(int level);
    // The peer text of the target's address (see LusNetSnmp.h), into buffer
    // of size bytes.  kLurBadArgument for a missing address or an unknown
    // protocol, kLurNoMemory when it does not fit.
    static ELurStatus make_peer_text(const ILusSnmpTarget *target, char *buffer, size_t size);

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
    ELurStatus set_usm_keys(ILusUsmTarget *target, netsnmp_session *settings);
    ELurStatus add_variable(char type, ILusSnmpValue *value);

    void *m_session;        // snmp_sess_* handle, closed by the destructor
    netsnmp_pdu *m_pdu;     // freed by the destructor while still held
    oid m_oid[128];
    size_t m_oid_length;
    bool m_probe;
};
