// Linux stand-in for <winreg.h>: the registry functions that the SNMP
// library's Windows code binds from advapi32.  The advapi32 stand-in answers
// every call with ERROR_CALL_NOT_IMPLEMENTED.
#pragma once
#include <windows.h>

#ifndef WINADVAPI
// Declares registry access as open or create a key, query or set its values, then close it. Unlike
// the BOOL functions of the other headers, these return the error code itself, with 0 for success,
// so a plain truth test reads the result backwards.
#define WINADVAPI __attribute__((visibility("default")))
#endif

typedef LONG LSTATUS;
typedef DWORD ACCESS_MASK;
typedef ACCESS_MASK REGSAM;
// Only pointed to here; the layout belongs to <winbase.h>.
typedef struct _FILETIME *PFILETIME;

// The cast through LONG sign-extends the constant to 0xFFFFFFFF80000000, the 64-bit value that
// Windows uses for this root key. Without it the upper half would be zero.
#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
// A combined mask: it contains KEY_QUERY_VALUE, as KEY_WRITE contains KEY_SET_VALUE.
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_MULTI_SZ 7
#define REG_OPTION_NON_VOLATILE 0
#define REG_CREATED_NEW_KEY 1
#define REG_OPENED_EXISTING_KEY 2


#ifdef __cplusplus
extern "C" {
#endif
WINADVAPI LSTATUS WINAPI RegCloseKey(HKEY hKey);
// lpcbData goes in as the buffer size in bytes and comes back as the data size. String data may be
// stored without a terminator, so do not rely on one.
WINADVAPI LSTATUS WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                                          LPBYTE lpData, LPDWORD lpcbData);
WINADVAPI LSTATUS WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                                       PHKEY phkResult);
WINADVAPI LSTATUS WINAPI RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);
// The const applies to the pointer, not to the structure behind it. lpdwDisposition tells a new
// key from an existing one through the REG_CREATED_NEW_KEY and REG_OPENED_EXISTING_KEY values.
WINADVAPI LSTATUS WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass,
                                         DWORD dwOptions, REGSAM samDesired,
                                         const LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                                         LPDWORD lpdwDisposition);
WINADVAPI LSTATUS WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey);
WINADVAPI LSTATUS WINAPI RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved,
                                          LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen,
                                          LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen,
                                          LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                                          PFILETIME lpftLastWriteTime);
// For strings cbData includes the terminator, so "abc" as REG_SZ is 4 bytes.
WINADVAPI LSTATUS WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                                        const BYTE *lpData, DWORD cbData);
#ifdef __cplusplus
}
#endif
