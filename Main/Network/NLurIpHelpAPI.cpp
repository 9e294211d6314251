/*
 * Resolves the IP Helper functions at run time into process-wide pointers. On first use, load
 * takes the lock, loads the DLL, lets set_api fill the pointers from one table, and records the
 * module last, because a recorded module is what later load calls and is_loaded take as proof of a
 * finished binding.
 */
#include "NLurIpHelpAPI.h"

#include "LurBindingStatics.h"
#include "LurLog.h"
#include "LurProcTable.h"

namespace NLurIpHelpAPI {

PFN_GetBestInterfaceEx p_GetBestInterfaceEx = nullptr;
PFN_GetAdaptersInfo p_GetAdaptersInfo = nullptr;
PFN_GetAdaptersAddresses p_GetAdaptersAddresses = nullptr;
PFN_GetIpForwardTable p_GetIpForwardTable = nullptr;
PFN_GetNumberOfInterfaces p_GetNumberOfInterfaces = nullptr;
PFN_GetIfTable p_GetIfTable = nullptr;
PFN_GetIpAddrTable p_GetIpAddrTable = nullptr;

namespace {

const LurProcEntry kOptional[] = {
    LUR_PROC_ENTRY(GetBestInterfaceEx),
    LUR_PROC_ENTRY(GetAdaptersInfo),
    LUR_PROC_ENTRY(GetAdaptersAddresses),
    LUR_PROC_ENTRY(GetIpForwardTable),
    LUR_PROC_ENTRY(GetNumberOfInterfaces),
    LUR_PROC_ENTRY(GetIfTable),
    LUR_PROC_ENTRY(GetIpAddrTable),
};

}  // namespace

ELurStatus set_api(HMODULE module)
{
    CLurTraceScope trace(lur_socket_log(), "NLurIpHelpAPI::set_api");
    for (const LurProcEntry &entry : kOptional) {
        FARPROC proc = GetProcAddress(module, entry.name);
        if (proc == nullptr) {
            // Read before the print call, which may itself change the thread's last error.
            DWORD error = GetLastError();
            lur_socket_log().get()->print(kError,
                                          "[NLurIpHelpAPI::set_api] fail GetProcAddress \"%s\": GetLastError()=%d",
                                          entry.name, static_cast<int>(error));
        }
        // Runs for a missing name too: storing null keeps the caller's null test valid, and the
        // loop goes on to the next name.
        entry.store(proc);
    }
    return kLurOk;
}

ELurStatus load()
{
    if (g_lur_iphelp_module.get() != nullptr)
        return kLurOk;
    CLurLockGuard guard(g_lur_iphelp_lock);
    // Another thread may have finished binding while this one waited for the lock.
    if (g_lur_iphelp_module.get() != nullptr)
        return kLurOk;
    HMODULE module = lur_load_library("iphlpapi.dll", 0);
    if (module == nullptr)
        return kLurNoSystemLibrary;
    set_api(module);
    g_lur_iphelp_module.set(module);
    return kLurOk;
}

bool is_loaded() { return g_lur_iphelp_module.get() != nullptr; }

}  // namespace NLurIpHelpAPI
