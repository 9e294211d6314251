// Starting the Net-SNMP library once per process, and stopping it at unload.
//
// The library's own init_snmp is not used: besides what a request needs, it
// sets the process's character-type locale, loads MIB modules named by the
// host's environment, and (in a build with TLS) scans the configuration
// folders for certificates and makes a "cert_indexes" folder in the
// persistent folder.  No library setting switches the certificate scan off,
// but it runs only when the certificate subsystem was started first, so the
// start below makes the same calls in the same order and leaves out the
// locale, the certificate subsystem and the MIB loading.  Everything it makes
// is state-less for requests (settings, callbacks, transports, security
// models); what requests learn is kept per request (LusNetSnmpBracket.cpp).
#include "LusNetSnmp.h"

#include <string.h>

#include "LusV3Platform.h"

namespace {

// Whether the library is started; guarded by the request lock.
bool s_started = false;
ELurStatus s_start_status = kLurOk;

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
    uint32_t level = level_of(message->priority);
    // The TLS transport's start looks for certificates only when the
    // certificate subsystem runs; it says so when it does not.
    static const char kNoCertificates[] = "cant load certs without container";
    if (length == sizeof(kNoCertificates) - 1 && memcmp(message->msg, kNoCertificates, length) == 0)
        level = 8;
    lus_v3_log(level, "net-snmp: %.*s", static_cast<int>(length), message->msg);
    return SNMP_ERR_NOERROR;
}

// What the library must know before it starts: no configuration file, no
// persistent file read or written, its log to our logger.
void prepare_start()
{
    snmp_enable_calllog();
    snmp_register_callback(SNMP_CALLBACK_LIBRARY, SNMP_CALLBACK_LOGGING, log_to_snmp_logger, nullptr);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_CONFIG_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
}

// init_snmp's steps without the locale, the certificate subsystem and the
// MIB loading.
void start_library()
{
    // The application type names the section of configuration handlers.
    if (netsnmp_ds_get_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_APPTYPE) == nullptr)
        netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_APPTYPE, "");
    // The library's internal start (request and message ids, its built-in
    // MIB roots, the transport domains, default targets) runs from the first
    // session initialisation.
    netsnmp_session unused;
    snmp_sess_init(&unused);
    snmp_debug_init();
    netsnmp_container_init_list();
    init_callbacks();
    init_snmp_logging();
    snmp_init_statistics();
#ifndef NETSNMP_DISABLE_MIB_LOADING
    register_mib_handlers();
#endif
    init_snmp_transport();
    init_snmpv3("");
    init_snmp_alarm();
    init_snmp_enum("");
    init_vacm();
    read_premib_configs();
    read_configs();
}

// Stops the library when zeltrak5 unloads (no request runs any more).
struct StopAtUnload {
    ~StopAtUnload() { lus_netsnmp_stop(); }
} s_stop_at_unload;

}  // namespace

ELurStatus lus_netsnmp_start()
{
    if (s_started)
        return s_start_status;
    bool has_crypto = false;
    ELurStatus bound = lus_v3_bind_system_libraries(&has_crypto);
    if (bound != kLurOk && bound != kLurNoSystemLibrary)
        return bound;
    // Without advapi32 or its cryptography the library still runs: requests
    // at noAuthNoPriv work, and whatever needs a key fails when the key is
    // made.
    prepare_start();
    start_library();
    s_started = true;
    s_start_status = (bound == kLurOk && has_crypto) ? kLurOk : kLurNoSystemLibrary;
    return s_start_status;
}

void lus_netsnmp_stop()
{
    if (!s_started)
        return;
    s_started = false;
    snmp_shutdown("");
}
