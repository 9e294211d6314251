// The comparison side of the refresh benchmark: a small client of Net-SNMP's
// own library, one session per thread, sending the requests a refresh
// through zeltrak5 sent.  In a file of its own because the library's headers
// do not mix with the Windows stand-in headers.
#pragma once
#include <string>
#include <vector>

// One request as zeltrak5 sent it: GET or GETNEXT and the binding names.
struct CRecordedRequest {
    bool next;
    std::vector<std::string> names;
};

struct CNetSnmpRefreshUser {
    std::string name;
    std::string auth_pass;      // HMAC-SHA
    std::string priv_pass;      // AES-128
};

// Opens one authPriv session per peer ("udp:127.0.0.10:161"), one after the
// other (the library is not thread-safe while it opens sessions and enters
// their users); false and the reason on failure.
bool lus_netsnmp_client_open(const std::vector<std::string> &peers, const CNetSnmpRefreshUser &user,
                             std::string *error);
// The requests on session i, each answered before the next; false when one
// fails.
bool lus_netsnmp_client_refresh(size_t session, const std::vector<CRecordedRequest> &requests);
// Enters every session's user into the library's user table again: a
// request of zeltrak5 leaves no user behind in it, the client's included, so
// the client's runs start with this (never while either side runs).
void lus_netsnmp_client_enter_users();
void lus_netsnmp_client_close();
