// advapi32 stand-in: every entry point that zeltrak5 binds for the SNMP
// library (25 event-log, registry, service and security-descriptor functions
// and 15 CryptoAPI functions).  The CryptoAPI's hashing subset works as on
// Windows (crypt_api.cpp): zeltrak5 makes its SNMPv3 keys with it.  Nothing
// on Linux calls the others, so each of them fails with
// ERROR_CALL_NOT_IMPLEMENTED: through SetLastError and FALSE or NULL, or as
// the result of the registry functions.  They exist so that the binding, and
// its CryptoAPI availability flag, can be exercised.
#include <windows.h>
#include <winreg.h>
#include <winsvc.h>
#include <wincrypt.h>

namespace {

BOOL not_implemented()
{
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return FALSE;
}

template <class T> T *not_implemented_handle()
{
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return nullptr;
}

LSTATUS registry_not_implemented()
{
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return ERROR_CALL_NOT_IMPLEMENTED;
}

}  // namespace

extern "C" {

// Event log and security descriptors.
BOOL WINAPI CloseEventLog(HANDLE) { return not_implemented(); }
HANDLE WINAPI OpenEventLogA(LPCSTR, LPCSTR) { return not_implemented_handle<void>(); }
BOOL WINAPI ReportEventA(HANDLE, WORD, WORD, DWORD, PSID, WORD, DWORD, LPCSTR *, LPVOID)
{
    return not_implemented();
}
BOOL WINAPI DeregisterEventSource(HANDLE) { return not_implemented(); }
HANDLE WINAPI RegisterEventSourceA(LPCSTR, LPCSTR) { return not_implemented_handle<void>(); }
BOOL WINAPI InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR, DWORD) { return not_implemented(); }
BOOL WINAPI SetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR, BOOL, PACL, BOOL) { return not_implemented(); }

// Registry.
LSTATUS WINAPI RegCloseKey(HKEY) { return registry_not_implemented(); }
LSTATUS WINAPI RegQueryValueExA(HKEY, LPCSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD) { return registry_not_implemented(); }
LSTATUS WINAPI RegOpenKeyExA(HKEY, LPCSTR, DWORD, REGSAM, PHKEY) { return registry_not_implemented(); }
LSTATUS WINAPI RegCreateKeyA(HKEY, LPCSTR, PHKEY) { return registry_not_implemented(); }
LSTATUS WINAPI RegCreateKeyExA(HKEY, LPCSTR, DWORD, LPSTR, DWORD, REGSAM, const LPSECURITY_ATTRIBUTES, PHKEY,
                               LPDWORD)
{
    return registry_not_implemented();
}
LSTATUS WINAPI RegDeleteKeyA(HKEY, LPCSTR) { return registry_not_implemented(); }
LSTATUS WINAPI RegQueryInfoKeyA(HKEY, LPSTR, LPDWORD, LPDWORD, LPDWORD, LPDWORD, LPDWORD, LPDWORD, LPDWORD,
                                LPDWORD, LPDWORD, PFILETIME)
{
    return registry_not_implemented();
}
LSTATUS WINAPI RegSetValueExA(HKEY, LPCSTR, DWORD, DWORD, const BYTE *, DWORD) { return registry_not_implemented(); }

// Services.
BOOL WINAPI CloseServiceHandle(SC_HANDLE) { return not_implemented(); }
BOOL WINAPI ControlService(SC_HANDLE, DWORD, LPSERVICE_STATUS) { return not_implemented(); }
SC_HANDLE WINAPI CreateServiceA(SC_HANDLE, LPCSTR, LPCSTR, DWORD, DWORD, DWORD, DWORD, LPCSTR, LPCSTR, LPDWORD,
                                LPCSTR, LPCSTR, LPCSTR)
{
    return not_implemented_handle<SC_HANDLE__>();
}
BOOL WINAPI DeleteService(SC_HANDLE) { return not_implemented(); }
SC_HANDLE WINAPI OpenSCManagerA(LPCSTR, LPCSTR, DWORD) { return not_implemented_handle<SC_HANDLE__>(); }
SC_HANDLE WINAPI OpenServiceA(SC_HANDLE, LPCSTR, DWORD) { return not_implemented_handle<SC_HANDLE__>(); }
BOOL WINAPI QueryServiceStatus(SC_HANDLE, LPSERVICE_STATUS) { return not_implemented(); }
SERVICE_STATUS_HANDLE WINAPI RegisterServiceCtrlHandlerA(LPCSTR, LPHANDLER_FUNCTION)
{
    return not_implemented_handle<SERVICE_STATUS_HANDLE__>();
}
BOOL WINAPI SetServiceStatus(SERVICE_STATUS_HANDLE, LPSERVICE_STATUS) { return not_implemented(); }
BOOL WINAPI StartServiceCtrlDispatcherA(const SERVICE_TABLE_ENTRYA *) { return not_implemented(); }

// CryptoAPI: the key functions.  The hashing subset and random bytes are in
// crypt_api.cpp.
BOOL WINAPI CryptDeriveKey(HCRYPTPROV, ALG_ID, HCRYPTHASH, DWORD, HCRYPTKEY *) { return not_implemented(); }
BOOL WINAPI CryptGetUserKey(HCRYPTPROV, DWORD, HCRYPTKEY *) { return not_implemented(); }
BOOL WINAPI CryptGenKey(HCRYPTPROV, ALG_ID, DWORD, HCRYPTKEY *) { return not_implemented(); }
BOOL WINAPI CryptEncrypt(HCRYPTKEY, HCRYPTHASH, BOOL, DWORD, BYTE *, DWORD *, DWORD) { return not_implemented(); }
BOOL WINAPI CryptImportKey(HCRYPTPROV, const BYTE *, DWORD, HCRYPTKEY, DWORD, HCRYPTKEY *) { return not_implemented(); }
BOOL WINAPI CryptSetKeyParam(HCRYPTKEY, DWORD, const BYTE *, DWORD) { return not_implemented(); }
BOOL WINAPI CryptDecrypt(HCRYPTKEY, HCRYPTHASH, BOOL, DWORD, BYTE *, DWORD *) { return not_implemented(); }
BOOL WINAPI CryptDestroyKey(HCRYPTKEY) { return not_implemented(); }

__attribute__((visibility("default"))) BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

}  // extern "C"
