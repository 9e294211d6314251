/*
 * Binds the entry points of advapi32 at run time into function-pointer variables. load takes the
 * library lock, loads the module and hands it to set_api, which walks a required table and then an
 * optional CryptoAPI table. The module handle is published only after both tables are done, so a
 * caller that sees it without the lock also sees the pointers and the CryptoAPI flag. Callers run
 * load first, and check has_crypt_api before using a Crypt pointer.
 */
#include "NLurAdvapiAPI.h"

#include "LurBindingStatics.h"
#include "LurProcTable.h"
#include "LusLibraryLock.h"

namespace NLurAdvapiAPI {

// These start as null by constant initialisation, before any dynamic initialiser runs. Each
// variable needs its row in one of the tables below, or it stays null even after a successful
// load.
PFN_CloseEventLog p_CloseEventLog = nullptr;
PFN_OpenEventLogA p_OpenEventLogA = nullptr;
PFN_ReportEventA p_ReportEventA = nullptr;
PFN_RegCloseKey p_RegCloseKey = nullptr;
PFN_RegQueryValueExA p_RegQueryValueExA = nullptr;
PFN_RegOpenKeyExA p_RegOpenKeyExA = nullptr;
PFN_CloseServiceHandle p_CloseServiceHandle = nullptr;
PFN_ControlService p_ControlService = nullptr;
PFN_CreateServiceA p_CreateServiceA = nullptr;
PFN_DeleteService p_DeleteService = nullptr;
PFN_DeregisterEventSource p_DeregisterEventSource = nullptr;
PFN_InitializeSecurityDescriptor p_InitializeSecurityDescriptor = nullptr;
PFN_OpenSCManagerA p_OpenSCManagerA = nullptr;
PFN_OpenServiceA p_OpenServiceA = nullptr;
PFN_QueryServiceStatus p_QueryServiceStatus = nullptr;
PFN_RegCreateKeyA p_RegCreateKeyA = nullptr;
PFN_RegCreateKeyExA p_RegCreateKeyExA = nullptr;
PFN_RegDeleteKeyA p_RegDeleteKeyA = nullptr;
PFN_RegQueryInfoKeyA p_RegQueryInfoKeyA = nullptr;
PFN_RegSetValueExA p_RegSetValueExA = nullptr;
PFN_RegisterEventSourceA p_RegisterEventSourceA = nullptr;
PFN_RegisterServiceCtrlHandlerA p_RegisterServiceCtrlHandlerA = nullptr;
PFN_SetSecurityDescriptorDacl p_SetSecurityDescriptorDacl = nullptr;
PFN_SetServiceStatus p_SetServiceStatus = nullptr;
PFN_StartServiceCtrlDispatcherA p_StartServiceCtrlDispatcherA = nullptr;
PFN_CryptAcquireContextA p_CryptAcquireContextA = nullptr;
PFN_CryptCreateHash p_CryptCreateHash = nullptr;
PFN_CryptHashData p_CryptHashData = nullptr;
PFN_CryptGetHashParam p_CryptGetHashParam = nullptr;
PFN_CryptDeriveKey p_CryptDeriveKey = nullptr;
PFN_CryptGetUserKey p_CryptGetUserKey = nullptr;
PFN_CryptGenKey p_CryptGenKey = nullptr;
PFN_CryptEncrypt p_CryptEncrypt = nullptr;
PFN_CryptImportKey p_CryptImportKey = nullptr;
PFN_CryptSetKeyParam p_CryptSetKeyParam = nullptr;
PFN_CryptDecrypt p_CryptDecrypt = nullptr;
PFN_CryptGenRandom p_CryptGenRandom = nullptr;
PFN_CryptDestroyKey p_CryptDestroyKey = nullptr;
PFN_CryptDestroyHash p_CryptDestroyHash = nullptr;
PFN_CryptReleaseContext p_CryptReleaseContext = nullptr;

namespace {

// Written during binding, before the module handle is published, so it needs no atomic of its own
// for callers that have seen load return true.
bool g_has_crypt_api = false;

// The row macro derives both the requested export name and the p_ variable from one token, so the
// two cannot drift apart. One missing export from this table fails the whole binding.
const LurProcEntry kRequired[] = {
    LUR_PROC_ENTRY(CloseEventLog),
    LUR_PROC_ENTRY(OpenEventLogA),
    LUR_PROC_ENTRY(ReportEventA),
    LUR_PROC_ENTRY(RegCloseKey),
    LUR_PROC_ENTRY(RegQueryValueExA),
    LUR_PROC_ENTRY(RegOpenKeyExA),
    LUR_PROC_ENTRY(CloseServiceHandle),
    LUR_PROC_ENTRY(ControlService),
    LUR_PROC_ENTRY(CreateServiceA),
    LUR_PROC_ENTRY(DeleteService),
    LUR_PROC_ENTRY(DeregisterEventSource),
    LUR_PROC_ENTRY(InitializeSecurityDescriptor),
    LUR_PROC_ENTRY(OpenSCManagerA),
    LUR_PROC_ENTRY(OpenServiceA),
    LUR_PROC_ENTRY(QueryServiceStatus),
    LUR_PROC_ENTRY(RegCreateKeyA),
    LUR_PROC_ENTRY(RegCreateKeyExA),
    LUR_PROC_ENTRY(RegDeleteKeyA),
    LUR_PROC_ENTRY(RegQueryInfoKeyA),
    LUR_PROC_ENTRY(RegSetValueExA),
    LUR_PROC_ENTRY(RegisterEventSourceA),
    LUR_PROC_ENTRY(RegisterServiceCtrlHandlerA),
    LUR_PROC_ENTRY(SetSecurityDescriptorDacl),
    LUR_PROC_ENTRY(SetServiceStatus),
    LUR_PROC_ENTRY(StartServiceCtrlDispatcherA),
};

// Kept apart from the required rows because a missing export here still lets the binding succeed,
// with the CryptoAPI flag off.
const LurProcEntry kCrypt[] = {
    LUR_PROC_ENTRY(CryptAcquireContextA),
    LUR_PROC_ENTRY(CryptCreateHash),
    LUR_PROC_ENTRY(CryptHashData),
    LUR_PROC_ENTRY(CryptGetHashParam),
    LUR_PROC_ENTRY(CryptDeriveKey),
    LUR_PROC_ENTRY(CryptGetUserKey),
    LUR_PROC_ENTRY(CryptGenKey),
    LUR_PROC_ENTRY(CryptEncrypt),
    LUR_PROC_ENTRY(CryptImportKey),
    LUR_PROC_ENTRY(CryptSetKeyParam),
    LUR_PROC_ENTRY(CryptDecrypt),
    LUR_PROC_ENTRY(CryptGenRandom),
    LUR_PROC_ENTRY(CryptDestroyKey),
    LUR_PROC_ENTRY(CryptDestroyHash),
    LUR_PROC_ENTRY(CryptReleaseContext),
};

// Undoes a partial binding. load frees the module after a failure, so a pointer left set could
// lead into unloaded code. It returns false so that set_api can return its result directly.
bool fail_binding()
{
    lur_clear_procs(kRequired, sizeof(kRequired) / sizeof(kRequired[0]));
    lur_clear_procs(kCrypt, sizeof(kCrypt) / sizeof(kCrypt[0]));
    g_has_crypt_api = false;
    return false;
}

}  // namespace

bool set_api(HMODULE module)
{
    if (module == nullptr)
        return false;
    for (const LurProcEntry &entry : kRequired) {
        FARPROC proc = GetProcAddress(module, entry.name);
        if (proc == nullptr)
            return fail_binding();
        entry.store(proc);
    }
    for (const LurProcEntry &entry : kCrypt) {
        FARPROC proc = GetProcAddress(module, entry.name);
        if (proc == nullptr) {
            // Read at once, before another system call can overwrite the thread's last error.
            DWORD error = GetLastError();
            // Only a plainly absent export counts as a library without CryptoAPI; another error
            // fails the binding. Crypt rows stored before the missing one keep their values, so a
            // non-null Crypt pointer alone does not mean the set is complete.
            if (error == ERROR_MOD_NOT_FOUND || error == ERROR_PROC_NOT_FOUND) {
                g_has_crypt_api = false;
                return true;
            }
            return fail_binding();
        }
        entry.store(proc);
    }
    g_has_crypt_api = true;
    return true;
}

bool load()
{
    if (g_lur_advapi_module.get() != nullptr)
        return true;
    // The check above avoids the lock once bound. The one below is needed because another thread
    // may have finished binding while this one waited.
    CLurLockGuard guard(lus_library_lock);
    if (g_lur_advapi_module.get() != nullptr)
        return true;
    HMODULE module = lur_load_library("advapi32.dll", 0);
    if (module == nullptr)
        return false;
    if (!set_api(module)) {
        // No handle has been published yet, so this load is released here and a later call tries
        // again from the start.
        lur_free_library(module, 0);
        return false;
    }
    // Must stay last: it makes the lock-free check at the top succeed. The holder now owns the
    // module and frees it at unload.
    g_lur_advapi_module.set(module);
    return true;
}

bool has_crypt_api() { return g_has_crypt_api; }

}  // namespace NLurAdvapiAPI
