// Starting and stopping the Net-SNMP library around every SNMPv3 request.
//
// The library keeps its state in process-wide variables and is meant to be
// started once per process.  Here it is started before each request and
// stopped after it, under one process-wide lock held for the whole request,
// so that every request begins from the library's load-time state: no engine
// ID, time window, user or session survives into the next request, on this
// thread or another.
#include "LusNetSnmp.h"

#include <string.h>

#include "LusV3Platform.h"

namespace {

// Whether init_snmp ran since the last snmp_shutdown; guarded by the request
// lock.
bool s_started = false;

uint32_t level_of(int priority)
{
    if (priority <= LOG_ERR)
        return 1;       // kError
    if (priority == LOG_WARNING)
        return 2;       // kWarn
    if (priority <= LOG_INFO)
        return 4;       // kInfo
    return 8;           // kDebug
}

// The library's log lines go to the "snmp" logger instead of the standard
// error stream.  The library frees a logging callback's own argument when it
// shuts down, so none is registered.
int log_to_snmp_logger(int, int, void *server_arg, void *)
{
    const snmp_log_message *message = static_cast<const snmp_log_message *>(server_arg);
    if (message == nullptr || message->msg == nullptr)
        return SNMP_ERR_NOERROR;
    size_t length = strlen(message->msg);
    while (length > 0 && (message->msg[length - 1] == '\n' || message->msg[length - 1] == '\r'))
        --length;
    lus_v3_log(level_of(message->priority), "net-snmp: %.*s", static_cast<int>(length), message->msg);
    return SNMP_ERR_NOERROR;
}

// What the library must know before it starts.  The stop drops the log
// handlers and the text settings (the boolean ones stay), so every start sets
// all of them again.
void prepare_start()
{
    snmp_enable_calllog();
    snmp_register_callback(SNMP_CALLBACK_LIBRARY, SNMP_CALLBACK_LOGGING, log_to_snmp_logger, nullptr);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_CONFIG_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
#ifndef NETSNMP_DISABLE_MIB_LOADING
    // The distribution's library loads MIB modules at start; with no folder
    // and no module list it loads none and reports none missing.
    netsnmp_set_mib_directory("");
    netsnmp_setenv("MIBS", "", 1);
#endif
}

}  // namespace

ELurStatus lus_netsnmp_start()
{
    bool has_crypto = false;
    ELurStatus bound = lus_v3_bind_system_libraries(&has_crypto);
    if (bound != kLurOk && bound != kLurNoSystemLibrary)
        return bound;
    // Without advapi32 or its cryptography the library still runs: requests
    // at noAuthNoPriv work, and whatever needs a key fails when the key is
    // made.
    prepare_start();
    init_snmp("");
    s_started = true;
    return (bound == kLurOk && has_crypto) ? kLurOk : kLurNoSystemLibrary;
}

void lus_netsnmp_stop()
{
    if (!s_started)
        return;
    s_started = false;
    snmp_shutdown("");
}

CLusNetSnmpBracket::CLusNetSnmpBracket()
{
    lus_v3_request_lock_enter();
    m_start = lus_netsnmp_start();
}

CLusNetSnmpBracket::~CLusNetSnmpBracket()
{
    lus_netsnmp_stop();
    lus_v3_request_lock_leave();
}
