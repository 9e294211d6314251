// Library statuses as our status codes, and the log line of a library
// failure.
#include "LusV3ErrorMaps.h"

#include <stdlib.h>

#include "ELurStatus.h"
#include "ILusVarBind.h"
#include "LusV3Platform.h"

namespace {

// Turns the Net-SNMP library's synchronous statuses, SNMPERR_* codes and error-status values into
// our own codes, and logs a library failure. A failed exchange is mapped by its synchronous status
// first; only when that gives -1 does the caller look up the session's library code. The maps keep
// no state, and each has a fallback for values it does not list.
const uint32_t kLogError = 1;   // kError of the logging framework

// The highest error-status an agent sends that we keep as it is
// (inconsistentName); higher ones are not SNMP error-status values.
const int kLastErrorStatus = 18;

}  // namespace

int lus_map_synch_status(int synch_status)
{
    switch (synch_status) {
    case STAT_SUCCESS:
        return kLurOk;
    case STAT_TIMEOUT:
        return kLurTimeout;
    default:
        return kLurFailed;
    }
}

int lus_map_snmp_error(int snmp_error)
{
    // The groups decide more than the code reported: a broadcast passes over an agent whose
    // request ends in kLurTimeout, kLurReceiveFailed, kLurSecurityFailure or kLurDecodeError, and
    // gives up on other failures. Moving a code to another group can change which agents' answers
    // the caller gets.
    switch (snmp_error) {
    case SNMPERR_SUCCESS:
        return kLurOk;

    case SNMPERR_BAD_ADDRESS:
    case SNMPERR_BAD_SESSION:
    case SNMPERR_TOO_LONG:
    case SNMPERR_BAD_VERSION:
    case SNMPERR_BAD_CONTEXT:
    case SNMPERR_NOAUTH_DESPRIV:
    case SNMPERR_UNKNOWN_PDU:
    case SNMPERR_BAD_SEC_NAME:
    case SNMPERR_BAD_SEC_LEVEL:
    case SNMPERR_USM_ENCRYPTIONERROR:
    case SNMPERR_BAD_NAME:
    case SNMPERR_VALUE:
    case SNMPERR_UNKNOWN_OBJID:
    case SNMPERR_NULL_PDU:
    case SNMPERR_NO_VARS:
    case SNMPERR_VAR_TYPE:
        return kLurBadArgument;

    case SNMPERR_MALLOC:
        return kLurNoMemory;

    case LUS_SNMPERR_CRYPTO_UNAVAILABLE:
        return kLurNoSystemLibrary;

    case SNMPERR_TIMEOUT:
        return kLurTimeout;

    case SNMPERR_BAD_RECVFROM:
    case SNMPERR_UNKNOWN_ENG_ID:
        return kLurReceiveFailed;

    case SNMPERR_BAD_SENDTO:
        return kLurSendFailed;

    case SNMPERR_UNKNOWN_SEC_MODEL:
    case SNMPERR_UNKNOWN_USER_NAME:
    case SNMPERR_UNSUPPORTED_SEC_LEVEL:
    case SNMPERR_AUTHENTICATION_FAILURE:
    case SNMPERR_NOT_IN_TIME_WINDOW:
    case SNMPERR_DECRYPTION_ERR:
    case SNMPERR_USM_GENERICERROR:
    case SNMPERR_USM_UNKNOWNSECURITYNAME:
    case SNMPERR_USM_UNSUPPORTEDSECURITYLEVEL:
    case SNMPERR_USM_AUTHENTICATIONFAILURE:
        return kLurSecurityFailure;

    case SNMPERR_BAD_ASN1_BUILD:
    case SNMPERR_BAD_PARSE:
    case SNMPERR_ASN_PARSE_ERR:
    case SNMPERR_INVALID_MSG:
    case SNMPERR_SC_GENERAL_FAILURE:
    case SNMPERR_UNKNOWN_REPORT:
    case SNMPERR_USM_PARSEERROR:
    case SNMPERR_USM_UNKNOWNENGINEID:
    case SNMPERR_USM_NOTINTIMEWINDOW:
    case SNMPERR_USM_DECRYPTIONERROR:
    case SNMPERR_PROTOCOL:
        return kLurDecodeError;

    // Codes without a group land here, for example SNMPERR_ABORT, which the discovery callback
    // sets on a disconnect.
    default:
        return kLurLibraryError;
    }
}

int lus_map_error_status(int error_status)
{
    // 0 and 18 pass unchanged; -1 and 19 both become kLusVarBindOtherStatus.
    if (error_status >= 0 && error_status <= kLastErrorStatus)
        return error_status;
    return kLusVarBindOtherStatus;
}

void lus_log_session_error(netsnmp_session *session, const char *name)
{
    if (name == nullptr)
        name = "";
    int system_error = 0;
    int library_error = 0;
    char *text = nullptr;
    // The library reads the session without testing it.
    if (session != nullptr)
        snmp_error(session, &system_error, &library_error, &text);
    if (system_error != 0 && library_error != 0 && text != nullptr && text[0] != '\0')
        lus_v3_log(kLogError, "%s(): ErrNo = %d, SnmpErrNo = %d, %s", name, system_error, library_error, text);
    else
        lus_v3_log(kLogError, "%s(): unknown", name);
    // snmp_error allocates the text for its caller, who must free it. With a null session the text
    // is still null, which free accepts.
    free(text);
}
