/*
 * Loads a Winsock DLL on demand and fills process-wide function pointers from two tables, one
 * required and one optional. The startup functions, load and has_addrinfo all go through
 * bind_winsock, which binds under a lock and records the module only once set_api has succeeded.
 * That recorded module is the shared sign that the required pointers can be called, and cleanup
 * and is_loaded test it without binding anything.
 */
#include "NLurSocketAPI.h"

#include "LurBindingStatics.h"
#include "LurLog.h"
#include "LurProcTable.h"

namespace NLurSocketAPI {

PFN_WSAStartup p_WSAStartup = nullptr;
PFN_WSACleanup p_WSACleanup = nullptr;
PFN_WSAGetLastError p_WSAGetLastError = nullptr;
PFN_socket p_socket = nullptr;
PFN_bind p_bind = nullptr;
PFN_htons p_htons = nullptr;
PFN_ntohs p_ntohs = nullptr;
PFN_getsockname p_getsockname = nullptr;
PFN_gethostname p_gethostname = nullptr;
PFN_gethostbyname p_gethostbyname = nullptr;
PFN_getsockopt p_getsockopt = nullptr;
PFN_setsockopt p_setsockopt = nullptr;
PFN_inet_addr p_inet_addr = nullptr;
PFN_inet_ntoa p_inet_ntoa = nullptr;
PFN_sendto p_sendto = nullptr;
PFN_recvfrom p_recvfrom = nullptr;
PFN_select p_select = nullptr;
PFN_closesocket p_closesocket = nullptr;
PFN_gethostbyaddr p_gethostbyaddr = nullptr;
PFN_getservbyname p_getservbyname = nullptr;
PFN_htonl p_htonl = nullptr;
PFN_ntohl p_ntohl = nullptr;
PFN_connect p_connect = nullptr;
PFN_listen p_listen = nullptr;
PFN_ioctlsocket p_ioctlsocket = nullptr;
PFN_recv p_recv = nullptr;
PFN_send p_send = nullptr;
PFN_accept p_accept = nullptr;
PFN___WSAFDIsSet p___WSAFDIsSet = nullptr;
PFN_getaddrinfo p_getaddrinfo = nullptr;
PFN_getnameinfo p_getnameinfo = nullptr;
PFN_freeaddrinfo p_freeaddrinfo = nullptr;

namespace {

// True only when all three optional entries were found in one set_api run.
bool g_has_addrinfo = false;

const LurProcEntry kRequired[] = {
    LUR_PROC_ENTRY(WSAStartup),  LUR_PROC_ENTRY(WSACleanup),    LUR_PROC_ENTRY(WSAGetLastError),
    LUR_PROC_ENTRY(socket),      LUR_PROC_ENTRY(bind),          LUR_PROC_ENTRY(htons),
    LUR_PROC_ENTRY(ntohs),       LUR_PROC_ENTRY(getsockname),   LUR_PROC_ENTRY(gethostname),
    LUR_PROC_ENTRY(gethostbyname), LUR_PROC_ENTRY(getsockopt),  LUR_PROC_ENTRY(setsockopt),
    LUR_PROC_ENTRY(inet_addr),   LUR_PROC_ENTRY(inet_ntoa),     LUR_PROC_ENTRY(sendto),
    LUR_PROC_ENTRY(recvfrom),    LUR_PROC_ENTRY(select),        LUR_PROC_ENTRY(closesocket),
    LUR_PROC_ENTRY(gethostbyaddr), LUR_PROC_ENTRY(getservbyname), LUR_PROC_ENTRY(htonl),
    LUR_PROC_ENTRY(ntohl),       LUR_PROC_ENTRY(connect),       LUR_PROC_ENTRY(listen),
    LUR_PROC_ENTRY(ioctlsocket), LUR_PROC_ENTRY(recv),          LUR_PROC_ENTRY(send),
    LUR_PROC_ENTRY(accept),      LUR_PROC_ENTRY(__WSAFDIsSet),
};

// Order matters when a name is missing: the entries before it stay bound. If getnameinfo is
// absent, p_getaddrinfo is already set while the flag is false, so test has_addrinfo rather than a
// single pointer.
const LurProcEntry kOptional[] = {
    LUR_PROC_ENTRY(getaddrinfo),
    LUR_PROC_ENTRY(getnameinfo),
    LUR_PROC_ENTRY(freeaddrinfo),
};

const size_t kRequiredCount = sizeof(kRequired) / sizeof(kRequired[0]);
const size_t kOptionalCount = sizeof(kOptional) / sizeof(kOptional[0]);

// A failed binding leaves nothing half-bound behind.
ELurStatus fail_binding(const char *name, DWORD error)
{
    lur_socket_log().get()->print(kError, "[NLurSocketAPI::set_api] fail GetProcAddress \"%s\": GetLastError()=%d",
                                  name, static_cast<int>(error));
    // Clears both tables, since the failure may come from an optional entry after every required
    // one was stored.
    lur_clear_procs(kRequired, kRequiredCount);
    lur_clear_procs(kOptional, kOptionalCount);
    g_has_addrinfo = false;
    return kLurFailed;
}

ELurStatus bind_winsock()
{
    if (g_lur_winsock_module.get() != nullptr)
        return kLurOk;
    CLurLockGuard guard(g_lur_winsock_lock);
    // Repeated under the lock, as another thread may have bound Winsock between the first test and
    // here.
    if (g_lur_winsock_module.get() != nullptr)
        return kLurOk;
    HMODULE module = lur_load_library("ws2_32.dll", 0);
    // Tried only when ws2_32.dll does not load; a ws2_32.dll that loads but fails in set_api ends
    // the attempt without this fallback.
    if (module == nullptr)
        module = lur_load_library("wsock32.dll", 0);
    if (module == nullptr)
        return kLurNoSystemLibrary;
    ELurStatus status = set_api(module);
    if (status != kLurOk) {
        // set_api has already nulled the pointers, so none is left pointing into the freed module.
        lur_free_library(module, 0);
        return status;
    }
    // Must come after set_api: the unlocked test at the top returns kLurOk as soon as this is
    // non-null, and callers then use the pointers.
    g_lur_winsock_module.set(module);
    return kLurOk;
}

ELurStatus start(WORD version, const char *failure_line)
{
    ELurStatus status = bind_winsock();
    if (status != kLurOk)
        return status;
    WSADATA data;
    // Binding came first, so this required pointer is non-null here.
    if (p_WSAStartup(version, &data) != 0) {
        lur_socket_log().get()->print(kError, failure_line, p_WSAGetLastError());
        return kLurFailed;
    }
    return kLurOk;
}

}  // namespace

ELurStatus set_api(HMODULE module)
{
    CLurTraceScope trace(lur_socket_log(), "NLurSocketAPI::set_api");
    for (size_t i = 0; i < kRequiredCount; ++i) {
        FARPROC proc = GetProcAddress(module, kRequired[i].name);
        if (proc == nullptr)
            return fail_binding(kRequired[i].name, GetLastError());
        kRequired[i].store(proc);
    }
    for (size_t i = 0; i < kOptionalCount; ++i) {
        FARPROC proc = GetProcAddress(module, kOptional[i].name);
        if (proc == nullptr) {
            DWORD error = GetLastError();
            // These two codes mean the system simply lacks the function, which still counts as a
            // successful binding; the remaining optional names are not tried. Other errors undo
            // the whole binding, required entries included.
            if (error == ERROR_MOD_NOT_FOUND || error == ERROR_PROC_NOT_FOUND) {
                g_has_addrinfo = false;
                return kLurOk;
            }
            return fail_binding(kOptional[i].name, error);
        }
        kOptional[i].store(proc);
    }
    g_has_addrinfo = true;
    return kLurOk;
}

ELurStatus load() { return bind_winsock(); }

bool has_addrinfo()
{
    // The flag means nothing until set_api has run, so the first caller triggers the binding.
    if (bind_winsock() != kLurOk)
        return false;
    return g_has_addrinfo;
}

ELurStatus startup_1_1() { return start(MAKEWORD(1, 1), "fail WSAStartup(1.1). WSAGetLastError()=%d"); }

ELurStatus startup_2_2() { return start(MAKEWORD(2, 2), "fail WSAStartup(2.2). WSAGetLastError()=%d"); }

void cleanup()
{
    // A recorded module implies p_WSACleanup was found, as it is a required entry.
    if (g_lur_winsock_module.get() != nullptr)
        p_WSACleanup();
}

bool is_loaded() { return g_lur_winsock_module.get() != nullptr; }

}  // namespace NLurSocketAPI
