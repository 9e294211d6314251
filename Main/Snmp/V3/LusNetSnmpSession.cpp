// Library sessions on our transports: opening with our own engine-ID probe
// and key localisation, and the synchronous request with our own wait loop
// on the socket's timed receive.
#include "LusNetSnmpTransport.h"

#include <stdlib.h>
#include <string.h>

#include "LusUsmKeys.h"
#include "LusV3Platform.h"

namespace {

bool same_oid(const oid *a, size_t a_length, const oid *b, size_t b_length)
{
    return a != nullptr && a_length == b_length && snmp_oid_compare(a, a_length, b, b_length) == 0;
}

// The hash of the session's authentication protocol; 0 for none we know.
ELusUsmHash hash_of(const netsnmp_session *session)
{
    const size_t length = sizeof(usmHMACMD5AuthProtocol) / sizeof(oid);
    if (same_oid(session->securityAuthProto, session->securityAuthProtoLen, usmHMACMD5AuthProtocol, length))
        return kLusUsmHashMD5;
    if (same_oid(session->securityAuthProto, session->securityAuthProtoLen, usmHMACSHA1AuthProtocol,
                 sizeof(usmHMACSHA1AuthProtocol) / sizeof(oid)))
        return kLusUsmHashSHA1;
    return static_cast<ELusUsmHash>(0);
}

int snmp_error_of(ELurStatus status)
{
    return status == kLurNoSystemLibrary ? LUS_SNMPERR_CRYPTO_UNAVAILABLE : SNMPERR_GENERR;
}

// Localised keys for a session whose engine ID is known, held until the
// library has copied them into its user table.
struct LocalKeys {
    unsigned char auth[kLusUsmMaxKeyLength];
    size_t auth_length = 0;
    unsigned char priv[kLusUsmMaxKeyLength];
    size_t priv_length = 0;
};

void forget_local_keys(netsnmp_session *session)
{
    session->securityAuthLocalKey = nullptr;
    session->securityAuthLocalKeyLen = 0;
    session->securityPrivLocalKey = nullptr;
    session->securityPrivLocalKeyLen = 0;
}

// One master key localised with the session's engine ID into room, pointed
// at by the session's local-key field; a key of length 0 stays unset.
ELurStatus localise_key(ELusUsmHash hash, const netsnmp_session *session, const u_char *ku, size_t ku_length,
                        unsigned char *room, size_t *length, u_char **field, size_t *field_length)
{
    if (ku_length == 0)
        return kLurOk;
    *length = kLusUsmMaxKeyLength;
    ELurStatus status = lus_usm_localize_key(hash, ku, ku_length, session->securityEngineID,
                                             session->securityEngineIDLen, room, length);
    if (status != kLurOk)
        return status;
    *field = room;
    *field_length = *length;
    return kLurOk;
}

// Localises the session's master keys with its engine ID and points the
// session's local-key fields at them; answers a library error code.
int localise(netsnmp_session *session, LocalKeys *keys)
{
    forget_local_keys(session);
    if ((session->securityAuthKeyLen == 0 && session->securityPrivKeyLen == 0) ||
        session->securityEngineIDLen == 0)
        return SNMPERR_SUCCESS;
    ELusUsmHash hash = hash_of(session);
    if (hash == 0)
        return SNMPERR_UNSUPPORTED_SEC_LEVEL;
    ELurStatus status = localise_key(hash, session, session->securityAuthKey, session->securityAuthKeyLen,
                                     keys->auth, &keys->auth_length, &session->securityAuthLocalKey,
                                     &session->securityAuthLocalKeyLen);
    if (status == kLurOk)
        status = localise_key(hash, session, session->securityPrivKey, session->securityPrivKeyLen, keys->priv,
                              &keys->priv_length, &session->securityPrivLocalKey,
                              &session->securityPrivLocalKeyLen);
    if (status != kLurOk) {
        forget_local_keys(session);
        return snmp_error_of(status);
    }
    return SNMPERR_SUCCESS;
}

// The engine-ID probe on an opened session; afterwards the session holds the
// agent's engine ID, or answers the library error code that explains why
// not.
int probe_engine_id(void *sessp, netsnmp_session *session)
{
    netsnmp_pdu *probe = lus_build_probe_pdu();
    if (probe == nullptr)
        return SNMPERR_MALLOC;
    netsnmp_pdu *response = nullptr;
    int status = lus_sess_synch_response(sessp, probe, &response);
    if (response != nullptr)
        snmp_free_pdu(response);
    if (session->securityEngineIDLen != 0)
        return SNMPERR_SUCCESS;
    if (status == STAT_TIMEOUT)
        return SNMPERR_TIMEOUT;
    if (session->s_snmp_errno == SNMPERR_BAD_RECVFROM || session->s_snmp_errno == SNMPERR_BAD_SENDTO)
        return session->s_snmp_errno;
    return SNMPERR_UNKNOWN_ENG_ID;
}

int64_t now_ms()
{
    struct timeval now;
    netsnmp_get_monotonic_clock(&now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

}  // namespace

netsnmp_pdu *lus_build_probe_pdu()
{
    netsnmp_pdu *pdu = snmp_pdu_create(SNMP_MSG_GET);
    if (pdu == nullptr)
        return nullptr;
    pdu->version = SNMP_VERSION_3;
    pdu->securityName = lus_copy_text("", 0);
    pdu->securityNameLen = 0;
    pdu->securityLevel = SNMP_SEC_LEVEL_NOAUTH;
    pdu->securityModel = SNMP_SEC_MODEL_USM;
    if (pdu->securityName == nullptr) {
        snmp_free_pdu(pdu);
        return nullptr;
    }
    // The probe travels as the empty user, which the library's user table
    // must hold.
    if (usm_get_user(nullptr, 0, pdu->securityName) == nullptr) {
        struct usmUser *user = usm_create_user();
        if (user != nullptr) {
            user->name = lus_copy_text("", 0);
            user->secName = lus_copy_text("", 0);
            user->userStorageType = ST_READONLY;
        }
        if (user == nullptr || user->name == nullptr || user->secName == nullptr) {
            if (user != nullptr)
                usm_free_user(user);
            snmp_free_pdu(pdu);
            return nullptr;
        }
        usm_add_user(user);
    }
    return pdu;
}

void *lus_session_open(netsnmp_session *settings, bool discover_engine_id)
{
    if (settings == nullptr)
        return nullptr;
    settings->s_snmp_errno = SNMPERR_SUCCESS;
    settings->s_errno = 0;
    netsnmp_transport *transport = lus_transport_create(settings->peername);
    if (transport == nullptr) {
        settings->s_snmp_errno = SNMPERR_BAD_ADDRESS;
        return nullptr;
    }

    // With the engine ID known, the library enters the user while it opens
    // the session; it takes the localised keys from the session record.
    LocalKeys keys;
    int localised = localise(settings, &keys);
    if (localised != SNMPERR_SUCCESS) {
        forget_local_keys(settings);
        transport->f_close(transport);
        netsnmp_transport_free(transport);
        settings->s_snmp_errno = localised;
        return nullptr;
    }
    const u_long flags = settings->flags;
    settings->flags |= SNMP_FLAGS_DONT_PROBE;
    void *sessp = snmp_sess_add(settings, transport, nullptr, nullptr);
    settings->flags = flags;
    forget_local_keys(settings);
    if (sessp == nullptr) {
        if (settings->s_snmp_errno == SNMPERR_SUCCESS)
            settings->s_snmp_errno = SNMPERR_GENERR;
        return nullptr;
    }
    netsnmp_session *session = snmp_sess_session(sessp);
    // The copy the library made points at our stack; the library's own probe
    // (which would wait with select()) must never run.
    forget_local_keys(session);
    session->flags |= SNMP_FLAGS_DONT_PROBE;

    if (discover_engine_id && session->securityEngineIDLen == 0) {
        int probed = probe_engine_id(sessp, session);
        if (probed == SNMPERR_SUCCESS) {
            session->s_snmp_errno = SNMPERR_SUCCESS;
            probed = localise(session, &keys);
            if (probed == SNMPERR_SUCCESS && usm_create_user_from_session(session) != SNMPERR_SUCCESS)
                probed = SNMPERR_GENERR;
            forget_local_keys(session);
        }
        if (probed != SNMPERR_SUCCESS) {
            settings->s_snmp_errno = probed;
            settings->s_errno = session->s_errno;
            snmp_sess_close(sessp);
            return nullptr;
        }
    }
    return sessp;
}

int lus_synch_input(int operation, netsnmp_session *session, int reqid, netsnmp_pdu *pdu, void *magic)
{
    struct synch_state *state = static_cast<struct synch_state *>(magic);
    if (state == nullptr || session == nullptr)
        return 1;
    if (reqid != state->reqid && pdu != nullptr && pdu->command != SNMP_MSG_REPORT)
        return 0;
    state->waiting = 0;
    if (operation == NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE && pdu != nullptr) {
        if (pdu->command == SNMP_MSG_REPORT) {
            int report = snmpv3_get_report_type(pdu);
            // The library resends after a notInTimeWindow report, now with
            // the agent's time: keep waiting for that answer.
            if (report == SNMPERR_NOT_IN_TIME_WINDOW)
                state->waiting = 1;
            state->pdu = nullptr;
            state->status = STAT_ERROR;
            session->s_snmp_errno = report;
        } else if (pdu->command == SNMP_MSG_RESPONSE) {
            state->pdu = snmp_clone_pdu(pdu);
            state->status = state->pdu != nullptr ? STAT_SUCCESS : STAT_ERROR;
            session->s_snmp_errno = state->pdu != nullptr ? SNMPERR_SUCCESS : SNMPERR_MALLOC;
        } else {
            state->status = STAT_ERROR;
            session->s_snmp_errno = SNMPERR_PROTOCOL;
            return 0;
        }
    } else if (operation == NETSNMP_CALLBACK_OP_TIMED_OUT) {
        state->pdu = nullptr;
        state->status = STAT_TIMEOUT;
        session->s_snmp_errno = SNMPERR_TIMEOUT;
    } else if (operation == NETSNMP_CALLBACK_OP_SEC_ERROR) {
        state->pdu = nullptr;
        if (state->status == STAT_SUCCESS) {
            state->status = STAT_ERROR;
            session->s_snmp_errno = SNMPERR_GENERR;
        }
    } else if (operation == NETSNMP_CALLBACK_OP_DISCONNECT) {
        state->pdu = nullptr;
        state->status = STAT_ERROR;
        session->s_snmp_errno = SNMPERR_ABORT;
    }
    return 1;
}

int lus_sess_synch_response_cb(void *sessp, netsnmp_pdu *pdu, netsnmp_pdu **response, snmp_callback callback)
{
    if (response != nullptr)
        *response = nullptr;
    netsnmp_session *session = snmp_sess_session(sessp);
    netsnmp_transport *transport = snmp_sess_transport(sessp);
    if (session == nullptr || transport == nullptr) {
        if (pdu != nullptr)
            snmp_free_pdu(pdu);
        return STAT_ERROR;
    }

    struct synch_state state;
    memset(&state, 0, sizeof(state));
    snmp_callback saved_callback = session->callback;
    void *saved_magic = session->callback_magic;
    session->callback = callback != nullptr ? callback : lus_synch_input;
    session->callback_magic = &state;

    // Inside a bracket the datagrams the library sends are kept and sent
    // outside the request lock, with the wait.
    CLusNetSnmpBracket *inside = CLusNetSnmpBracket::current();
    lus_transport_defer_sends(transport, inside != nullptr);
    if (snmp_sess_send(sessp, pdu) == 0) {
        snmp_free_pdu(pdu);
        state.status = STAT_ERROR;
    } else {
        state.waiting = 1;
        state.reqid = pdu->reqid;
    }

    // The library's time-outs end the wait (every try waits the session's
    // time-out, then the callback hears of the time-out).  The deadline and
    // the round count only guard against a wait the library never ends.
    const int64_t try_ms = session->timeout > 0 ? session->timeout / 1000 : 1000;
    const int64_t tries = (session->retries > 0 ? session->retries : 0) + 2;
    const int64_t deadline = now_ms() + 2 * tries * try_ms + 2000;
    const int kMaxRounds = 100000;
    netsnmp_large_fd_set fdset;
    netsnmp_large_fd_set_init(&fdset, FD_SETSIZE);
    for (int round = 0; state.waiting && round < kMaxRounds; ++round) {
        int numfds = 0;
        int block = NETSNMP_SNMPBLOCK;
        struct timeval timeout;
        timerclear(&timeout);
        NETSNMP_LARGE_FD_ZERO(&fdset);
        snmp_sess_select_info2_flags(sessp, &numfds, &fdset, &timeout, &block, NETSNMP_SELECT_NOALARMS);
        const int64_t now = now_ms();
        if (block == 1 || now > deadline) {
            // Nothing outstanding that could still end the wait.
            state.status = STAT_TIMEOUT;
            session->s_snmp_errno = SNMPERR_TIMEOUT;
            state.waiting = 0;
            break;
        }
        int64_t wait_ms = static_cast<int64_t>(timeout.tv_sec) * 1000 + (timeout.tv_usec + 999) / 1000;
        if (wait_ms > deadline - now)
            wait_ms = deadline - now;
        int32_t received = 0;
        // The send and the wait happen outside the library: other threads'
        // requests work in it meanwhile.
        if (inside != nullptr)
            inside->pause();
        ELurStatus sent = lus_transport_flush(transport);
        ELurStatus status =
            sent == kLurOk ? lus_transport_wait(transport, static_cast<int32_t>(wait_ms), &received) : sent;
        if (inside != nullptr)
            inside->resume();
        if (sent != kLurOk) {
            session->s_snmp_errno = SNMPERR_BAD_SENDTO;
            state.status = STAT_ERROR;
            state.waiting = 0;
            break;
        }
        if (received == 1) {
            netsnmp_large_fd_setfd(transport->sock, &fdset);
            snmp_sess_read2(sessp, &fdset);
        } else if (status == kLurTimeout) {
            snmp_sess_timeout(sessp);
        } else {
            // The failure of the receive itself, kept as the library's
            // "Failure in recvfrom".
            session->s_snmp_errno = SNMPERR_BAD_RECVFROM;
            state.status = STAT_ERROR;
            state.waiting = 0;
        }
    }
    if (state.waiting) {
        state.status = STAT_TIMEOUT;
        session->s_snmp_errno = SNMPERR_TIMEOUT;
    }
    netsnmp_large_fd_set_cleanup(&fdset);
    // A datagram still kept (the wait ended at once) goes now.
    if (lus_transport_flush(transport) != kLurOk && state.status == STAT_SUCCESS) {
        state.status = STAT_ERROR;
        session->s_snmp_errno = SNMPERR_BAD_SENDTO;
    }
    lus_transport_defer_sends(transport, false);

    session->callback = saved_callback;
    session->callback_magic = saved_magic;
    if (response != nullptr)
        *response = state.pdu;
    else if (state.pdu != nullptr)
        snmp_free_pdu(state.pdu);
    return state.status;
}

int lus_sess_synch_response(void *sessp, netsnmp_pdu *pdu, netsnmp_pdu **response)
{
    return lus_sess_synch_response_cb(sessp, pdu, response, nullptr);
}

void lus_sess_set_broadcast(void *sessp)
{
    netsnmp_transport *transport = snmp_sess_transport(sessp);
    if (transport != nullptr)
        lus_transport_set_broadcast(transport);
}

const char *lus_pdu_sender(const netsnmp_pdu *pdu, size_t *length)
{
    if (length != nullptr)
        *length = 0;
    if (pdu == nullptr || pdu->transport_data == nullptr || pdu->transport_data_length <= 0)
        return nullptr;
    const char *text = static_cast<const char *>(pdu->transport_data);
    size_t n = strnlen(text, static_cast<size_t>(pdu->transport_data_length));
    if (length != nullptr)
        *length = n;
    return text;
}
