// LusNetSnmp: the Net-SNMP library (the distribution's stock libsnmp, or the
// Windows cross-build) run on the system's own networking.
//
// The library opens no socket of its own: every session sits on a transport
// of ours that sends and receives through an ILurDataGramSocket to an
// ILurNetworkAddress, and waiting is done by our own loop on the socket's
// timed receive instead of the library's select().  Each received PDU
// carries the sender's address text in its transport data.  The library's
// own engine-ID probe (which waits with select()) is never run: sessions are
// opened with the do-not-probe flag and the probe is made here, through the
// same loop.  Keys are made and localised by our own code (LusUsmKeys.h).
//
// The only file of product code that includes the library's headers; the
// others include this one.
#pragma once
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <net-snmp/library/large_fd_set.h>

#include <stddef.h>
#include <stdint.h>
#include "ELurStatus.h"

class ILurNetworkAddress;

// ---------------------------------------------------------------------------
// Library start (once per process) and stop (at unload).

// Starts the library's process-wide parts once: no MIB, no configuration,
// certificate or persistent file, its log to the "snmp" logger, the system
// libraries bound.  A started library is left as it is.  kLurOk; the Winsock
// binding's status; kLurNoSystemLibrary when advapi32 or its CryptoAPI entry
// points are missing (the library then still runs, but nothing that needs a
// key can be made).  Call it under the request lock (CLusNetSnmpBracket does).
ELurStatus lus_netsnmp_start();
// snmp_shutdown: closes every session left and frees the library's state;
// run when zeltrak5 unloads.  A later start starts the library again.
void lus_netsnmp_stop();

// One SNMPv3 request's hold on the library.
//
// The library keeps its users (usmUserList) and its engine time windows in
// process-wide tables, and it has no locks of its own.  A request therefore
// works inside the library only under the process-wide request lock, and its
// own entries stay in those tables only while it holds the lock: every exit
// from the library (the end of the request, or pause() for a wait on the
// network) takes the request's users and time windows out into the bracket,
// and every entry (the constructor, resume()) puts them back.  No other
// request ever finds them, so two requests for the same user name and engine
// ID with different keys never mix, and each request starts from the state
// the library had after its start.
class CLusNetSnmpBracket {
public:
    // Takes the request lock, starts the library when it is not started.
    CLusNetSnmpBracket();
    // Frees the request's entries and releases the lock.
    ~CLusNetSnmpBracket();
    CLusNetSnmpBracket(const CLusNetSnmpBracket &) = delete;
    CLusNetSnmpBracket &operator=(const CLusNetSnmpBracket &) = delete;
    ELurStatus start_status() const { return m_start; }

    // Leaves the library for a wait: the request's entries go out of the
    // library's tables and the lock is released.  resume() takes the lock
    // again and puts them back.  Nothing of the library may be used between
    // the two.
    void pause();
    void resume();
    // Keeps the time window of this engine ID over every exit (the users'
    // engine IDs are kept without being named).
    void keep_engine(const u_char *engine_id, size_t length);
    // Starts with a copy of the time window other holds for the engine ID.
    void adopt_time(const CLusNetSnmpBracket &other, const u_char *engine_id, size_t length);

    // The bracket that holds the library on the calling thread; null when
    // the thread works without one.  Brackets do not nest on a thread.
    static CLusNetSnmpBracket *current();

private:
    struct Window {
        u_char engine_id[32];
        size_t length;
        bool known;         // the library had a record at the last exit
        u_int boots;
        u_int time;
        time_t received;
        u_int authenticated;
    };
    void take_out();
    void put_back();
    static void restore(const Window &window);
    Window *window_of(const u_char *engine_id, size_t length, bool add);

    ELurStatus m_start;
    struct usmUser **m_users;   // taken out of the library's list; owned
    size_t m_user_count;
    size_t m_user_room;
    Window *m_windows;
    size_t m_window_count;
    size_t m_window_room;
    bool m_inside;              // holds the lock, entries in the tables
};

// ---------------------------------------------------------------------------
// Transports.
//
// A peer text names the protocol and the address:
//   "10.1.2.3", "10.1.2.3:161"                     UDP over IPv4
//   "udp6:[fe80::1%2]", "udp6:[fe80::1%2]:161"     UDP over IPv6
//   "ipx:00000000:0a0b0c0d0e0f", ".../36879"       IPX
// Without a port the library's default applies (161, IPX socket 36879).

// A transport to the peer with its own bound socket of the peer's family;
// null for an unknown protocol, an address that does not parse (0.0.0.0
// included; 255.255.255.255 is the broadcast address) or a socket that
// cannot be made.  Closing it (the library does so with the session) frees
// the socket and the address; a second close does nothing.
netsnmp_transport *lus_transport_create(const char *peer_text);
// The transport's peer, lent; null for a closed transport.
const ILurNetworkAddress *lus_transport_peer(const netsnmp_transport *transport);
// Switches broadcast on for the transport's socket.
ELurStatus lus_transport_set_broadcast(netsnmp_transport *transport);

// ---------------------------------------------------------------------------
// Sessions.

// Opens a library session for settings (filled from snmp_sess_init) on a new
// transport for settings->peername.  The settings' keys are master keys
// (Ku, securityAuthKey / securityPrivKey); they are localised here once the
// engine ID is known and the user is entered into the library's user table.
// With discover_engine_id and no engine ID in the settings, the agent's
// engine ID is probed first (retries + 1 tries of the settings' time-out).
// Null on failure, with settings->s_snmp_errno (and s_errno) telling why:
// SNMPERR_BAD_ADDRESS for a peer without transport, SNMPERR_TIMEOUT for a
// probe without answer, SNMPERR_UNKNOWN_ENG_ID for an answer without engine
// ID, -66 (LUS_SNMPERR_CRYPTO_UNAVAILABLE) when a key cannot be localised for
// want of the platform's cryptography.
// The opened session keeps the do-not-probe flag: the library itself never
// probes.  Close it with snmp_sess_close.
void *lus_session_open(netsnmp_session *settings, bool discover_engine_id);

// The library error code for missing platform cryptography.
const int LUS_SNMPERR_CRYPTO_UNAVAILABLE = -66;

// The engine-ID probe: a GET without variables, noAuthNoPriv, for the empty
// user (entered into the library's user table if it is not there).  Null
// when no PDU can be made.
netsnmp_pdu *lus_build_probe_pdu();

// ---------------------------------------------------------------------------
// Synchronous requests, with our own wait loop.

// Sends pdu on the session and waits until the callback clears the wait
// state's waiting flag, reading every datagram through the transport's timed
// receive and running the library's time-out handling (resends, then the
// callback with NETSNMP_CALLBACK_OP_TIMED_OUT).  The callback receives a
// struct synch_state* as its magic; null stands for lus_synch_input.  The
// PDU belongs to the library from the call on (freed here when the send
// fails).  Answers the wait state's status (STAT_SUCCESS, STAT_ERROR,
// STAT_TIMEOUT); *response is the state's PDU (owned by the caller) or null.
int lus_sess_synch_response_cb(void *sessp, netsnmp_pdu *pdu, netsnmp_pdu **response,
                               snmp_callback callback);
int lus_sess_synch_response(void *sessp, netsnmp_pdu *pdu, netsnmp_pdu **response);
// The per-message callback of a plain synchronous request: a RESPONSE is
// cloned into the state (STAT_SUCCESS); a REPORT ends the wait with
// STAT_ERROR and the report's error as the session's error, except a
// notInTimeWindow report, after which the library resends; a time-out gives
// STAT_TIMEOUT.
int lus_synch_input(int operation, netsnmp_session *session, int reqid, netsnmp_pdu *pdu,
                    void *magic);
// Turns broadcast on for the session's transport socket.
void lus_sess_set_broadcast(void *sessp);

// A NUL-terminated heap copy (malloc) of length bytes of text, for the
// library's records, which free it with free(); null when memory runs out.
char *lus_copy_text(const char *text, size_t length);

// The sender text of a received PDU (its address without port), and its
// length without the NUL; null and 0 for a PDU that was not received.
const char *lus_pdu_sender(const netsnmp_pdu *pdu, size_t *length);
