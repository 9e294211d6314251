// Linux stand-in for <windows.h>: only the subset of the Windows API that the
// product code uses, with Windows types and values.
#pragma once
#include <stdint.h>

typedef int BOOL;
typedef int LONG;
typedef unsigned int ULONG;
typedef unsigned int DWORD;
typedef void *LPVOID;
typedef void *HANDLE;
typedef struct HINSTANCE__ *HINSTANCE;
typedef HINSTANCE HMODULE;

#define TRUE 1
#define FALSE 0
#define WINAPI

#ifdef __cplusplus
extern "C" {
#endif
// The loader calls DllMain by name, so a module's definition must be visible.
__attribute__((visibility("default"))) BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID);
#ifdef __cplusplus
}
#endif
