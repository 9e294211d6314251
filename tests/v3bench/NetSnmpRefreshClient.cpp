/*
 * Keeps a list of Net-SNMP single-session handles, one per peer, and replays recorded GET and
 * GETNEXT requests over them, waiting for each response. Opening appends to the list in peer
 * order, so a refresh picks its session by position, and threads that use different positions
 * share no session. The list has no lock: opening, entering the users again and closing must not
 * overlap a refresh. Closing empties the list, after which every index is refused.
 */
#include "NetSnmpRefreshClient.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <string.h>

namespace {

std::vector<void *> g_sessions;

}  // namespace

bool lus_netsnmp_client_open(const std::vector<std::string> &peers, const CNetSnmpRefreshUser &user,
                             std::string *error)
{
    for (const std::string &peer : peers) {
        netsnmp_session settings;
        snmp_sess_init(&settings);
        settings.version = SNMP_VERSION_3;
        // The casts only suit the library's non-const fields; snmp_sess_open makes its own copy of
        // the settings, so the strings need not outlive this pass.
        settings.peername = const_cast<char *>(peer.c_str());
        settings.securityName = const_cast<char *>(user.name.c_str());
        settings.securityNameLen = user.name.size();
        settings.securityLevel = SNMP_SEC_LEVEL_AUTHPRIV;
        settings.securityAuthProto = usmHMACSHA1AuthProtocol;
        settings.securityAuthProtoLen = USM_AUTH_PROTO_SHA_LEN;
        settings.securityPrivProto = usmAESPrivProtocol;
        settings.securityPrivProtoLen = USM_PRIV_PROTO_AES_LEN;
        // generate_Ku reads each length as the room in the key buffer and writes back the bytes it
        // made, 20 with SHA-1.
        settings.securityAuthKeyLen = USM_AUTH_KU_LEN;
        settings.securityPrivKeyLen = USM_PRIV_KU_LEN;
        settings.timeout = 1000000;
        settings.retries = 1;
        if (generate_Ku(settings.securityAuthProto, settings.securityAuthProtoLen,
                        reinterpret_cast<const u_char *>(user.auth_pass.c_str()), user.auth_pass.size(),
                        settings.securityAuthKey, &settings.securityAuthKeyLen) != SNMPERR_SUCCESS ||
            generate_Ku(settings.securityAuthProto, settings.securityAuthProtoLen,
                        reinterpret_cast<const u_char *>(user.priv_pass.c_str()), user.priv_pass.size(),
                        settings.securityPrivKey, &settings.securityPrivKeyLen) != SNMPERR_SUCCESS) {
            *error = "generate_Ku failed";
            return false;
        }
        void *session = snmp_sess_open(&settings);
        // On a failure the sessions opened so far stay in the list until the close call.
        if (session == nullptr) {
            *error = "snmp_sess_open " + peer + " failed: " + snmp_api_errstring(settings.s_snmp_errno);
            return false;
        }
        g_sessions.push_back(session);
    }
    return true;
}

bool lus_netsnmp_client_refresh(size_t index, const std::vector<CRecordedRequest> &requests)
{
    if (index >= g_sessions.size())
        return false;
    void *session = g_sessions[index];
    for (const CRecordedRequest &request : requests) {
        netsnmp_pdu *pdu = snmp_pdu_create(request.next ? SNMP_MSG_GETNEXT : SNMP_MSG_GET);
        if (pdu == nullptr)
            return false;
        for (const std::string &name : request.names) {
            oid parsed[MAX_OID_LEN];
            size_t length = MAX_OID_LEN;
            if (read_objid(name.c_str(), parsed, &length) == 0) {
                // Until it is sent, the PDU belongs to this function; snmp_sess_synch_response
                // below takes it over.
                snmp_free_pdu(pdu);
                return false;
            }
            snmp_add_null_var(pdu, parsed, length);
        }
        netsnmp_pdu *response = nullptr;
        int status = snmp_sess_synch_response(session, pdu, &response);
        if (response != nullptr)
            snmp_free_pdu(response);
        if (status != STAT_SUCCESS)
            return false;
    }
    return true;
}

void lus_netsnmp_client_enter_users()
{
    for (void *session : g_sessions) {
        netsnmp_session *settings = snmp_sess_session(session);
        // With this flag set, usm_create_user_from_session returns at once and enters nobody.
        settings->flags &= ~SNMP_FLAGS_USER_CREATED;
        usm_create_user_from_session(settings);
    }
}

void lus_netsnmp_client_close()
{
    for (void *session : g_sessions)
        snmp_sess_close(session);
    g_sessions.clear();
}
