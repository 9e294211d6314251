// Linux stand-in for <windows.h>: only the subset of the Windows API that the
// product code uses, with Windows types and values.  The kernel services are
// implemented by kernel32.so (Platform/kernel32); other stand-in modules add
// their declarations in headers of their own or in marked blocks below.
#pragma once
#include <windef.h>
#include <winerror.h>
#include <winbase.h>
#include <wingdi.h>
#include <winuser.h>

// ---- declarations added by the other stand-in modules ---------------------
// (one marked block per module, below this line)

// ---- advapi32 stand-in (Platform/advapi32): event log and security
// descriptors, which Windows declares through <windows.h>; the registry,
// services and CryptoAPI are in <winreg.h>, <winsvc.h> and <wincrypt.h>.
#ifndef WINADVAPI
#define WINADVAPI __attribute__((visibility("default")))
#endif
typedef PVOID PSID;
typedef PVOID PSECURITY_DESCRIPTOR;
typedef struct _ACL *PACL;
#define SECURITY_DESCRIPTOR_REVISION 1
#define EVENTLOG_SUCCESS 0x0000
#define EVENTLOG_ERROR_TYPE 0x0001
#define EVENTLOG_WARNING_TYPE 0x0002
#define EVENTLOG_INFORMATION_TYPE 0x0004
#ifdef __cplusplus
extern "C" {
#endif
WINADVAPI BOOL WINAPI CloseEventLog(HANDLE hEventLog);
WINADVAPI HANDLE WINAPI OpenEventLogA(LPCSTR lpUNCServerName, LPCSTR lpSourceName);
WINADVAPI BOOL WINAPI ReportEventA(HANDLE hEventLog, WORD wType, WORD wCategory, DWORD dwEventID, PSID lpUserSid,
                                   WORD wNumStrings, DWORD dwDataSize, LPCSTR *lpStrings, LPVOID lpRawData);
WINADVAPI BOOL WINAPI DeregisterEventSource(HANDLE hEventLog);
WINADVAPI HANDLE WINAPI RegisterEventSourceA(LPCSTR lpUNCServerName, LPCSTR lpSourceName);
WINADVAPI BOOL WINAPI InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR pSecurityDescriptor, DWORD dwRevision);
WINADVAPI BOOL WINAPI SetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR pSecurityDescriptor, BOOL bDaclPresent,
                                                PACL pDacl, BOOL bDaclDefaulted);
#ifdef __cplusplus
}
#endif
// ---- end of the advapi32 block
