// LusV3ErrorMaps: library statuses as ELurStatus codes, and the log line of
// a library failure.
#pragma once
#include "LusNetSnmp.h"

// Status of a synchronous request: STAT_SUCCESS 0, STAT_TIMEOUT -203, any
// other -1, which tells the caller to map the session's library error code.
int lus_map_synch_status(int synch_status);
// A library error code (SNMPERR_*, -66 for missing cryptography).
int lus_map_snmp_error(int snmp_error);
// An SNMP error-status: 0 to 18 are kept, others become 100.
int lus_map_error_status(int error_status);
// "%s(): ErrNo = %d, SnmpErrNo = %d, %s" at kError on "snmp", or
// "%s(): unknown" when the session has no complete error.
void lus_log_session_error(netsnmp_session *session, const char *name);
