// Test hooks of the Linux platform layer (exported by kernel32.so).  They let
// tests provoke the failures that Windows may give: a missing system library
// or entry point, an exhausted private heap and a tick count about to wrap.
// Product code never calls them.  Each hook stays in effect until it is
// changed or lurplat_reset_hooks() is called.
#pragma once
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LURPLAT_TEST_API __attribute__((visibility("default")))

// LoadLibraryA/LoadLibraryExA of this module fail with ERROR_MOD_NOT_FOUND
// (126).  The name is the Windows file name without folder ("ws2_32.dll"),
// compared case-insensitively; ".dll" may be left out.
LURPLAT_TEST_API void lurplat_hide_module(const char *windows_name);
// GetProcAddress of this entry point of this module fails with
// ERROR_PROC_NOT_FOUND (127).  Several entry points may be hidden.
LURPLAT_TEST_API void lurplat_hide_proc(const char *windows_name, const char *proc_name);
// After `successes` more successful allocations from private heaps
// (HeapCreate'd, not the process heap), every HeapAlloc and HeapReAlloc answers
// NULL until the hook is reset.  A negative count switches the hook off.
LURPLAT_TEST_API void lurplat_fail_heap_alloc_after(int successes);
// Added to every GetTickCount/GetTickCount64 result, so a test can put the
// 32-bit tick count just before its wrap.
LURPLAT_TEST_API void lurplat_set_tick_offset(DWORD offset);
// GetUserDefaultLangID answers this language from now on (0: the default,
// 0x0409, again).
LURPLAT_TEST_API void lurplat_set_user_default_langid(LANGID language);
// Undoes all of the above.
LURPLAT_TEST_API void lurplat_reset_hooks(void);

#undef LURPLAT_TEST_API

#ifdef __cplusplus
}
#endif
