// Linux stand-in for the kernel part of <winbase.h>: the kernel32 functions
// that the code calls, implemented by Platform/kernel32 (kernel32.so).
#pragma once
#include <windef.h>
#include <winerror.h>

#ifdef __cplusplus
extern "C" {
#endif

// Gives callers C-linkage declarations for handles, threads, locks, heaps, modules, resources and
// text, and resolves most of them at link time. The interlocked operations are the exception: they
// are inline functions that compile into the caller. Thread and semaphore creation yield a HANDLE
// that goes to WaitForSingleObject and finally to CloseHandle, while critical sections and TLS
// slots have init and delete calls of their own. Unsuffixed names such as LoadLibrary are macros
// for the narrow A functions, so text passes as char strings.
#define WINBASEAPI __attribute__((visibility("default")))

// ---- handles and waiting ---------------------------------------------------
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
// Has the same bits as WAIT_FAILED, but this one is a timeout argument and the other a result, so
// the two must not be mixed up.
#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_ABANDONED_0 WAIT_ABANDONED
#define WAIT_FAILED 0xFFFFFFFFu
#define STATUS_PENDING 0x00000103u
// The value is 259. In the Windows API GetExitCodeThread reports it for a running thread, so a
// thread that itself exits with 259 looks as if it were still running.
#define STILL_ACTIVE STATUS_PENDING

typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

// Closing a thread handle gives up the reference only; by the Windows contract the thread itself
// runs on.
WINBASEAPI BOOL WINAPI CloseHandle(HANDLE hObject);
WINBASEAPI DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);

// ---- last error ----------------------------------------------------------------
WINBASEAPI DWORD WINAPI GetLastError(void);
// The value is kept per thread in the Windows API, and later calls may overwrite it, so read it
// directly after the call that failed.
WINBASEAPI void WINAPI SetLastError(DWORD dwErrCode);

// ---- processes and threads -------------------------------------------------
#define CREATE_SUSPENDED 0x00000004u
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF

typedef DWORD (WINAPI *PTHREAD_START_ROUTINE)(LPVOID lpThreadParameter);
typedef PTHREAD_START_ROUTINE LPTHREAD_START_ROUTINE;

// Reports failure with NULL, not INVALID_HANDLE_VALUE. With CREATE_SUSPENDED the thread does not
// run until ResumeThread is called, which leaves time to set its priority or store its handle
// first.
WINBASEAPI HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                                      LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                                      DWORD dwCreationFlags, LPDWORD lpThreadId);
WINBASEAPI DWORD WINAPI ResumeThread(HANDLE hThread);
WINBASEAPI DWORD WINAPI SuspendThread(HANDLE hThread);
// Because of noreturn the compiler may drop whatever follows a call, so an implementation must not
// come back to its caller.
WINBASEAPI __attribute__((noreturn)) void WINAPI ExitThread(DWORD dwExitCode);
WINBASEAPI BOOL WINAPI GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
WINBASEAPI BOOL WINAPI SetThreadPriority(HANDLE hThread, int nPriority);
WINBASEAPI HANDLE WINAPI GetCurrentThread(void);
WINBASEAPI HANDLE WINAPI GetCurrentProcess(void);
WINBASEAPI DWORD WINAPI GetCurrentThreadId(void);
WINBASEAPI DWORD WINAPI GetCurrentProcessId(void);
WINBASEAPI void WINAPI Sleep(DWORD dwMilliseconds);

// ---- critical sections -------------------------------------------------------
// The Windows fields, followed by room for the lock itself.  A section is
// usable from InitializeCriticalSection to DeleteCriticalSection and may be
// entered recursively by its owner.
typedef struct _RTL_CRITICAL_SECTION {
  PVOID DebugInfo;
  LONG LockCount;
  LONG RecursionCount;
  HANDLE OwningThread;
  HANDLE LockSemaphore;
  ULONG_PTR SpinCount;
  // Six pointer-sized words, 48 bytes with 64-bit pointers, which brings the structure to 88
  // bytes. Callers allocate the structure themselves, so changing this count means rebuilding them
  // together with kernel32.so.
  ULONG_PTR LurPlatLock[6];
} CRITICAL_SECTION, *PCRITICAL_SECTION, *LPCRITICAL_SECTION, RTL_CRITICAL_SECTION;

WINBASEAPI void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
WINBASEAPI BOOL WINAPI InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION lpCriticalSection,
                                                            DWORD dwSpinCount);
WINBASEAPI void WINAPI EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
// Does not block. Only a nonzero result means that the section was entered, and only then is a
// LeaveCriticalSection owed.
WINBASEAPI BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
WINBASEAPI void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
WINBASEAPI void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection);

// ---- semaphores ----------------------------------------------------------------
WINBASEAPI HANDLE WINAPI CreateSemaphoreA(LPSECURITY_ATTRIBUTES lpSemaphoreAttributes, LONG lInitialCount,
                                          LONG lMaximumCount, LPCSTR lpName);
WINBASEAPI BOOL WINAPI ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount);
#define CreateSemaphore CreateSemaphoreA

// ---- interlocked operations on 32-bit values ---------------------------------
// Sequentially consistent, as on Windows; arithmetic wraps in two's
// complement (the builtins are defined for overflow).
static __inline__ LONG InterlockedIncrement(LONG volatile *Addend) {
  // Returns the new value: 4 becomes 5 and 5 is returned. 0x7FFFFFFF wraps to -2147483648.
  return __atomic_add_fetch(Addend, 1, __ATOMIC_SEQ_CST);
}
static __inline__ LONG InterlockedDecrement(LONG volatile *Addend) {
  // Also returns the new value, so when several threads drop references, just the one that takes
  // the count from 1 to 0 sees 0.
  return __atomic_sub_fetch(Addend, 1, __ATOMIC_SEQ_CST);
}
static __inline__ LONG InterlockedExchange(LONG volatile *Target, LONG Value) {
  return __atomic_exchange_n(Target, Value, __ATOMIC_SEQ_CST);
}
static __inline__ LONG InterlockedExchangeAdd(LONG volatile *Addend, LONG Value) {
  // Returns the value from before the addition, unlike InterlockedIncrement: with 5 stored and
  // Value 3, memory holds 8 and the result is 5.
  return __atomic_fetch_add(Addend, Value, __ATOMIC_SEQ_CST);
}
static __inline__ LONG InterlockedCompareExchange(LONG volatile *Destination, LONG Exchange, LONG Comparand) {
  // On a mismatch the builtin writes the value it found into the local Comparand; on a match
  // Comparand already equals it. Either way Comparand ends as the old value. With 7 stored,
  // Comparand 7 and Exchange 9 store 9 and return 7; Comparand 4 leaves 7 in place and returns 7.
  // The 0 argument selects the strong form: a spurious failure of the weak form would return the
  // comparand and look like success.
  __atomic_compare_exchange_n(Destination, &Comparand, Exchange, 0, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return Comparand;
}
static __inline__ PVOID InterlockedExchangePointer(PVOID volatile *Target, PVOID Value) {
  return __atomic_exchange_n(Target, Value, __ATOMIC_SEQ_CST);
}
static __inline__ PVOID InterlockedCompareExchangePointer(PVOID volatile *Destination, PVOID Exchange,
                                                          PVOID Comparand) {
  // Works as in InterlockedCompareExchange, but compares addresses, not what they point to. With a
  // NULL Comparand, a NULL result tells the caller that its pointer was installed; another result
  // is the pointer that was already there.
  __atomic_compare_exchange_n(Destination, &Comparand, Exchange, 0, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return Comparand;
}

// ---- thread-local storage ----------------------------------------------------
#define TLS_OUT_OF_INDEXES 0xFFFFFFFFu
// Index 0 can be a valid slot, so test for failure against TLS_OUT_OF_INDEXES and not against
// zero.
WINBASEAPI DWORD WINAPI TlsAlloc(void);
WINBASEAPI BOOL WINAPI TlsFree(DWORD dwTlsIndex);
// NULL can mean an empty slot or an error; under the Windows contract GetLastError tells them
// apart.
WINBASEAPI LPVOID WINAPI TlsGetValue(DWORD dwTlsIndex);
WINBASEAPI BOOL WINAPI TlsSetValue(DWORD dwTlsIndex, LPVOID lpTlsValue);

// ---- heaps -----------------------------------------------------------------------
#define HEAP_NO_SERIALIZE 0x00000001u
#define HEAP_GENERATE_EXCEPTIONS 0x00000004u
#define HEAP_ZERO_MEMORY 0x00000008u
#define HEAP_REALLOC_IN_PLACE_ONLY 0x00000010u
WINBASEAPI HANDLE WINAPI HeapCreate(DWORD flOptions, SIZE_T dwInitialSize, SIZE_T dwMaximumSize);
WINBASEAPI BOOL WINAPI HeapDestroy(HANDLE hHeap);
WINBASEAPI LPVOID WINAPI HeapAlloc(HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes);
// When this returns NULL the old block stays allocated, so keep the old pointer until the result
// has been checked; overwriting it at once would leak the block.
WINBASEAPI LPVOID WINAPI HeapReAlloc(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem, SIZE_T dwBytes);
WINBASEAPI BOOL WINAPI HeapFree(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem);
WINBASEAPI SIZE_T WINAPI HeapSize(HANDLE hHeap, DWORD dwFlags, LPCVOID lpMem);
WINBASEAPI HANDLE WINAPI GetProcessHeap(void);

// ---- time ------------------------------------------------------------------------
typedef struct _SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  // Sits between month and day, so a positional initializer must supply it. Sunday is 0.
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
} SYSTEMTIME, *PSYSTEMTIME, *LPSYSTEMTIME;

// Milliseconds in 32 bits wrap after about 49.7 days. Subtract as DWORD to stay correct across the
// wrap: from 0xFFFFFFF0 to 0x00000010 gives 0x20, or 32 ms.
WINBASEAPI DWORD WINAPI GetTickCount(void);
WINBASEAPI void WINAPI GetLocalTime(LPSYSTEMTIME lpSystemTime);

// ---- modules -------------------------------------------------------------------
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3
#define DONT_RESOLVE_DLL_REFERENCES 0x00000001u
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002u
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008u

// The loader calls a module's DllMain by name, so its definition must be
// visible; each module may define one.
__attribute__((visibility("default"))) BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD fdwReason,
                                                           LPVOID lpvReserved);

WINBASEAPI HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName);
WINBASEAPI HMODULE WINAPI LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
// The result must be cast to the function's real signature before the call; in C++ FARPROC is a
// function without parameters.
WINBASEAPI FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
WINBASEAPI BOOL WINAPI FreeLibrary(HMODULE hLibModule);
// Does both steps in one call for a thread whose code lies in the module: after a plain
// FreeLibrary it could return into code that is no longer mapped.
WINBASEAPI __attribute__((noreturn)) void WINAPI FreeLibraryAndExitThread(HMODULE hLibModule, DWORD dwExitCode);
WINBASEAPI DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
// Does not add a reference, unlike LoadLibraryA, so the result must not be given to FreeLibrary.
WINBASEAPI HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName);
WINBASEAPI BOOL WINAPI DisableThreadLibraryCalls(HMODULE hLibModule);
// A macro, so it also renames a class member called LoadLibrary in code that includes this header.
#define LoadLibrary LoadLibraryA
#define LoadLibraryEx LoadLibraryExA
#define GetModuleFileName GetModuleFileNameA
#define GetModuleHandle GetModuleHandleA

// ---- files and paths -------------------------------------------------------------
WINBASEAPI DWORD WINAPI GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer,
                                         LPSTR *lpFilePart);
#define GetFullPathName GetFullPathNameA

// ---- code pages and languages ----------------------------------------------------
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_UTF8 65001
WINBASEAPI UINT WINAPI GetACP(void);
WINBASEAPI BOOL WINAPI IsDBCSLeadByte(BYTE TestChar);
WINBASEAPI BOOL WINAPI IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar);
WINBASEAPI LANGID WINAPI GetUserDefaultLangID(void);

// ---- languages -------------------------------------------------------------------
#define MAKELANGID(p, s) ((WORD)((((WORD)(s)) << 10) | (WORD)(p)))
// The low 10 bits hold the primary language and the upper 6 the sublanguage. English with
// SUBLANG_ENGLISH_US is 0x09 | (1 << 10) = 0x0409, which splits back into 0x09 and 1.
#define PRIMARYLANGID(lgid) ((WORD)(lgid) & 0x3ff)
#define SUBLANGID(lgid) ((WORD)(lgid) >> 10)
#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define LANG_JAPANESE 0x11
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_SYS_DEFAULT 0x02
#define SUBLANG_ENGLISH_US 0x01

// ---- resources -------------------------------------------------------------------
// A module's resources are the compiled resource script that the build embeds
// in it (cmake/Resources.cmake); names and types are ids (MAKEINTRESOURCE) or
// strings.
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
// The id travels in the pointer's low 16 bits, so the result must not be dereferenced. Larger ids
// are cut by the WORD cast: 70000 becomes 4464.
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
WINBASEAPI HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
// Takes the type before the name, the reverse of FindResourceA. Both are LPCSTR, so the compiler
// accepts swapped arguments.
WINBASEAPI HRSRC WINAPI FindResourceExA(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage);
WINBASEAPI HRSRC WINAPI FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage);
WINBASEAPI HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo);
WINBASEAPI LPVOID WINAPI LockResource(HGLOBAL hResData);
// Takes the HRSRC from the find call, not the HGLOBAL from LoadResource. The data pointer comes
// from LockResource on that HGLOBAL.
WINBASEAPI DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo);
WINBASEAPI BOOL WINAPI FreeResource(HGLOBAL hResData);
#define FindResource FindResourceA
#define FindResourceEx FindResourceExA

// ---- wide and multibyte text -------------------------------------------------------
// WCHAR is 32 bits here; each element carries one UTF-16 unit (or a whole
// code point of the Basic Multilingual Plane).  CP_ACP is 1252.
#define MB_PRECOMPOSED 0x00000001u
#define MB_ERR_INVALID_CHARS 0x00000008u
#define WC_NO_BEST_FIT_CHARS 0x00000400u
// A cchWideChar of 0 asks for the required length. A cbMultiByte of -1 reads up to the terminator
// and counts it, so "abc" needs 4. Lengths are in elements, so multiply by sizeof(WCHAR) for
// bytes.
WINBASEAPI int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                                          LPWSTR lpWideCharStr, int cchWideChar);
WINBASEAPI int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                                          LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                                          LPBOOL lpUsedDefaultChar);
WINBASEAPI int WINAPI lstrlenA(LPCSTR lpString);
WINBASEAPI int WINAPI lstrlenW(LPCWSTR lpString);
// iMaxLength includes the terminator: 4 copies at most three characters and a zero.
WINBASEAPI LPSTR WINAPI lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength);
WINBASEAPI int WINAPI lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2);
#define lstrlen lstrlenA
#define lstrcpyn lstrcpynA
#define lstrcmpi lstrcmpiA

// ---- version -----------------------------------------------------------------------
typedef struct _OSVERSIONINFOA {
  // The caller sets this to sizeof(OSVERSIONINFOA), 148 bytes, before calling GetVersionExA.
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
} OSVERSIONINFOA, *POSVERSIONINFOA, *LPOSVERSIONINFOA;
typedef OSVERSIONINFOA OSVERSIONINFO;
typedef LPOSVERSIONINFOA LPOSVERSIONINFO;
#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2
WINBASEAPI BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA lpVersionInformation);
#define GetVersionEx GetVersionExA

#ifdef __cplusplus
}
#endif
