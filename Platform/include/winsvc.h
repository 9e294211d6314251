// Linux stand-in for <winsvc.h>: the service-control functions that the SNMP
// library's Windows code binds from advapi32.  The advapi32 stand-in answers
// every call with ERROR_CALL_NOT_IMPLEMENTED.
#pragma once
#include <windows.h>

#ifndef WINADVAPI
// The guard keeps a definition that an earlier header has already made. Default visibility leaves
// these functions exported even when a module is built with hidden symbols, which lookup by name
// at run time depends on.
#define WINADVAPI __attribute__((visibility("default")))
#endif

// One type serves two roles: OpenSCManagerA returns the manager handle, and CreateServiceA and
// OpenServiceA take it and return a service handle of the same type. The compiler therefore can't
// catch the two being swapped.
DECLARE_HANDLE(SC_HANDLE);
typedef SC_HANDLE *LPSC_HANDLE;
// This handle comes from RegisterServiceCtrlHandlerA and goes to SetServiceStatus; it is not one
// for CloseServiceHandle.
DECLARE_HANDLE(SERVICE_STATUS_HANDLE);

// The record travels both ways: ControlService and QueryServiceStatus take it as output,
// SetServiceStatus as input.
typedef struct _SERVICE_STATUS {
    DWORD dwServiceType;
    DWORD dwCurrentState;
    DWORD dwControlsAccepted;
    DWORD dwWin32ExitCode;
    DWORD dwServiceSpecificExitCode;
    DWORD dwCheckPoint;
    DWORD dwWaitHint;
} SERVICE_STATUS, *LPSERVICE_STATUS;

typedef void (WINAPI *LPSERVICE_MAIN_FUNCTIONA)(DWORD dwNumServicesArgs, LPSTR *lpServiceArgVectors);
typedef void (WINAPI *LPHANDLER_FUNCTION)(DWORD dwControl);

// The dispatcher gets no count, so the table must end with an entry whose two members are null.
typedef struct _SERVICE_TABLE_ENTRYA {
    LPSTR lpServiceName;
    LPSERVICE_MAIN_FUNCTIONA lpServiceProc;
} SERVICE_TABLE_ENTRYA, *LPSERVICE_TABLE_ENTRYA;

#define SC_MANAGER_ALL_ACCESS 0xF003F
#define SERVICE_ALL_ACCESS 0xF01FF
#define SERVICE_WIN32_OWN_PROCESS 0x00000010
// States are plain numbers, not flags: SERVICE_STOP_PENDING (3) equals SERVICE_STOPPED |
// SERVICE_START_PENDING, so compare with == and never with &.
#define SERVICE_STOPPED 0x00000001
#define SERVICE_START_PENDING 0x00000002
#define SERVICE_STOP_PENDING 0x00000003
#define SERVICE_RUNNING 0x00000004
#define SERVICE_CONTROL_STOP 0x00000001
#define SERVICE_CONTROL_INTERROGATE 0x00000004
#define SERVICE_DEMAND_START 0x00000003
#define SERVICE_ERROR_NORMAL 0x00000001

#ifdef __cplusplus
extern "C" {
#endif
WINADVAPI BOOL WINAPI CloseServiceHandle(SC_HANDLE hSCObject);
WINADVAPI BOOL WINAPI ControlService(SC_HANDLE hService, DWORD dwControl, LPSERVICE_STATUS lpServiceStatus);
WINADVAPI SC_HANDLE WINAPI CreateServiceA(SC_HANDLE hSCManager, LPCSTR lpServiceName, LPCSTR lpDisplayName,
                                          DWORD dwDesiredAccess, DWORD dwServiceType, DWORD dwStartType,
                                          DWORD dwErrorControl, LPCSTR lpBinaryPathName,
                                          LPCSTR lpLoadOrderGroup, LPDWORD lpdwTagId, LPCSTR lpDependencies,
                                          LPCSTR lpServiceStartName, LPCSTR lpPassword);
WINADVAPI BOOL WINAPI DeleteService(SC_HANDLE hService);
WINADVAPI SC_HANDLE WINAPI OpenSCManagerA(LPCSTR lpMachineName, LPCSTR lpDatabaseName, DWORD dwDesiredAccess);
WINADVAPI SC_HANDLE WINAPI OpenServiceA(SC_HANDLE hSCManager, LPCSTR lpServiceName, DWORD dwDesiredAccess);
WINADVAPI BOOL WINAPI QueryServiceStatus(SC_HANDLE hService, LPSERVICE_STATUS lpServiceStatus);
WINADVAPI SERVICE_STATUS_HANDLE WINAPI RegisterServiceCtrlHandlerA(LPCSTR lpServiceName,
                                                                  LPHANDLER_FUNCTION lpHandlerProc);
WINADVAPI BOOL WINAPI SetServiceStatus(SERVICE_STATUS_HANDLE hServiceStatus, LPSERVICE_STATUS lpServiceStatus);
WINADVAPI BOOL WINAPI StartServiceCtrlDispatcherA(const SERVICE_TABLE_ENTRYA *lpServiceStartTable);
#ifdef __cplusplus
}
#endif
