// NLurAdvapiAPI: the run-time binding of the advanced-services library
// ("advapi32.dll") for the SNMP library: 25 required entry points (event log,
// registry, services, security descriptors) and the 15 CryptoAPI functions,
// which are optional and together set has_crypt_api.  The binding runs under
// lus_library_lock.
#pragma once
#include <windows.h>
#include <winreg.h>
#include <winsvc.h>
#include <wincrypt.h>

namespace NLurAdvapiAPI {

// Each type is taken from the Windows SDK declaration, so calling convention and parameters follow
// the headers. decltype does not evaluate its operand, so naming the function here creates no
// import of it.
typedef decltype(&::CloseEventLog) PFN_CloseEventLog;
typedef decltype(&::OpenEventLogA) PFN_OpenEventLogA;
typedef decltype(&::ReportEventA) PFN_ReportEventA;
// The registry functions return an error code, where zero is success; most of the others here
// return a BOOL or a handle, where zero is failure.
typedef decltype(&::RegCloseKey) PFN_RegCloseKey;
typedef decltype(&::RegQueryValueExA) PFN_RegQueryValueExA;
typedef decltype(&::RegOpenKeyExA) PFN_RegOpenKeyExA;
// Closes handles from both OpenSCManagerA and the service open and create calls.
typedef decltype(&::CloseServiceHandle) PFN_CloseServiceHandle;
typedef decltype(&::ControlService) PFN_ControlService;
typedef decltype(&::CreateServiceA) PFN_CreateServiceA;
typedef decltype(&::DeleteService) PFN_DeleteService;
// Pairs with RegisterEventSourceA, while CloseEventLog pairs with OpenEventLogA.
typedef decltype(&::DeregisterEventSource) PFN_DeregisterEventSource;
typedef decltype(&::InitializeSecurityDescriptor) PFN_InitializeSecurityDescriptor;
typedef decltype(&::OpenSCManagerA) PFN_OpenSCManagerA;
typedef decltype(&::OpenServiceA) PFN_OpenServiceA;
typedef decltype(&::QueryServiceStatus) PFN_QueryServiceStatus;
typedef decltype(&::RegCreateKeyA) PFN_RegCreateKeyA;
typedef decltype(&::RegCreateKeyExA) PFN_RegCreateKeyExA;
typedef decltype(&::RegDeleteKeyA) PFN_RegDeleteKeyA;
typedef decltype(&::RegQueryInfoKeyA) PFN_RegQueryInfoKeyA;
typedef decltype(&::RegSetValueExA) PFN_RegSetValueExA;
typedef decltype(&::RegisterEventSourceA) PFN_RegisterEventSourceA;
typedef decltype(&::RegisterServiceCtrlHandlerA) PFN_RegisterServiceCtrlHandlerA;
typedef decltype(&::SetSecurityDescriptorDacl) PFN_SetSecurityDescriptorDacl;
typedef decltype(&::SetServiceStatus) PFN_SetServiceStatus;
// The call blocks its thread, which serves as the control dispatcher until the process's services
// have stopped.
typedef decltype(&::StartServiceCtrlDispatcherA) PFN_StartServiceCtrlDispatcherA;
// The provider handle obtained through this type is the one that hash and key calls work from; it
// is given back through CryptReleaseContext.
typedef decltype(&::CryptAcquireContextA) PFN_CryptAcquireContextA;
typedef decltype(&::CryptCreateHash) PFN_CryptCreateHash;
typedef decltype(&::CryptHashData) PFN_CryptHashData;
typedef decltype(&::CryptGetHashParam) PFN_CryptGetHashParam;
typedef decltype(&::CryptDeriveKey) PFN_CryptDeriveKey;
typedef decltype(&::CryptGetUserKey) PFN_CryptGetUserKey;
typedef decltype(&::CryptGenKey) PFN_CryptGenKey;
typedef decltype(&::CryptEncrypt) PFN_CryptEncrypt;
typedef decltype(&::CryptImportKey) PFN_CryptImportKey;
typedef decltype(&::CryptSetKeyParam) PFN_CryptSetKeyParam;
typedef decltype(&::CryptDecrypt) PFN_CryptDecrypt;
typedef decltype(&::CryptGenRandom) PFN_CryptGenRandom;
typedef decltype(&::CryptDestroyKey) PFN_CryptDestroyKey;
typedef decltype(&::CryptDestroyHash) PFN_CryptDestroyHash;
// Keys and hashes are destroyed before their provider context is released.
typedef decltype(&::CryptReleaseContext) PFN_CryptReleaseContext;

// Required, in binding order.
extern PFN_CloseEventLog p_CloseEventLog;
// These pointers are null until binding and null again after a failed one, so a call through them
// is valid only once load or set_api has returned true. Neither the pointers nor the calls through
// them take the library lock.
extern PFN_OpenEventLogA p_OpenEventLogA;
extern PFN_ReportEventA p_ReportEventA;
extern PFN_RegCloseKey p_RegCloseKey;
extern PFN_RegQueryValueExA p_RegQueryValueExA;
extern PFN_RegOpenKeyExA p_RegOpenKeyExA;
extern PFN_CloseServiceHandle p_CloseServiceHandle;
extern PFN_ControlService p_ControlService;
extern PFN_CreateServiceA p_CreateServiceA;
extern PFN_DeleteService p_DeleteService;
extern PFN_DeregisterEventSource p_DeregisterEventSource;
extern PFN_InitializeSecurityDescriptor p_InitializeSecurityDescriptor;
extern PFN_OpenSCManagerA p_OpenSCManagerA;
extern PFN_OpenServiceA p_OpenServiceA;
extern PFN_QueryServiceStatus p_QueryServiceStatus;
// The A suffix is part of the exported name that binding asks for, so strings passed here are in
// the ANSI code page.
extern PFN_RegCreateKeyA p_RegCreateKeyA;
extern PFN_RegCreateKeyExA p_RegCreateKeyExA;
extern PFN_RegDeleteKeyA p_RegDeleteKeyA;
extern PFN_RegQueryInfoKeyA p_RegQueryInfoKeyA;
extern PFN_RegSetValueExA p_RegSetValueExA;
extern PFN_RegisterEventSourceA p_RegisterEventSourceA;
extern PFN_RegisterServiceCtrlHandlerA p_RegisterServiceCtrlHandlerA;
extern PFN_SetSecurityDescriptorDacl p_SetSecurityDescriptorDacl;
extern PFN_SetServiceStatus p_SetServiceStatus;
extern PFN_StartServiceCtrlDispatcherA p_StartServiceCtrlDispatcherA;
// Optional: the CryptoAPI set.
extern PFN_CryptAcquireContextA p_CryptAcquireContextA;
// After a successful load, test has_crypt_api rather than a single pointer of this set. Binding
// stops at the first absent export: if CryptGenKey were missing, CryptGetUserKey and those before
// it would be set, while CryptGenKey and those after it would still be null.
extern PFN_CryptCreateHash p_CryptCreateHash;
extern PFN_CryptHashData p_CryptHashData;
extern PFN_CryptGetHashParam p_CryptGetHashParam;
extern PFN_CryptDeriveKey p_CryptDeriveKey;
extern PFN_CryptGetUserKey p_CryptGetUserKey;
extern PFN_CryptGenKey p_CryptGenKey;
extern PFN_CryptEncrypt p_CryptEncrypt;
extern PFN_CryptImportKey p_CryptImportKey;
extern PFN_CryptSetKeyParam p_CryptSetKeyParam;
extern PFN_CryptDecrypt p_CryptDecrypt;
extern PFN_CryptGenRandom p_CryptGenRandom;
extern PFN_CryptDestroyKey p_CryptDestroyKey;
extern PFN_CryptDestroyHash p_CryptDestroyHash;
// Last in the optional table, so has_crypt_api turns true only after this one is stored.
extern PFN_CryptReleaseContext p_CryptReleaseContext;

// Binds advapi32 once (under lus_library_lock); true when bound.
bool load();
// Fills the variables from a loaded module; false (every variable null
// again) when the module is null or a required entry point is missing.
bool set_api(HMODULE module);
// True when all 15 CryptoAPI entry points are bound.
bool has_crypt_api();

}  // namespace NLurAdvapiAPI
