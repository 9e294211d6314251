// Linux stand-in for <windef.h>: the basic Windows types with their Windows
// sizes (LLP64: LONG, ULONG and DWORD are 32 bits, pointers 64 bits).
#pragma once
#include <stddef.h>
#include <stdint.h>

// ---- calling conventions and storage classes ------------------------------
// x64 has one calling convention, so these are empty.
#define WINAPI
#define WINAPIV
#define APIENTRY
#define CALLBACK
#define PASCAL
#define __cdecl
#define __stdcall
#ifndef CONST
#define CONST const
#endif
#define VOID void

// __declspec(dllexport) marks what a module exports: on Linux that is default
// visibility (modules are built with hidden visibility).  dllimport is empty.
#define __declspec(x) __lurplat_declspec_##x
#define __lurplat_declspec_dllexport __attribute__((visibility("default")))
#define __lurplat_declspec_dllimport
#define __lurplat_declspec_noinline __attribute__((noinline))
#define __lurplat_declspec_noreturn __attribute__((noreturn))
#define __lurplat_declspec_selectany __attribute__((weak))
#define __lurplat_declspec_thread __thread
#define __lurplat_declspec_novtable

// ---- integer types ----------------------------------------------------------
typedef int BOOL;
typedef BOOL *PBOOL, *LPBOOL;
typedef unsigned char BYTE, UCHAR, BOOLEAN;
typedef BYTE *PBYTE, *LPBYTE, *PUCHAR;
typedef unsigned short WORD, USHORT;
typedef WORD *PWORD, *LPWORD, *PUSHORT;
typedef short SHORT;
typedef int INT, LONG;
typedef INT *PINT, *LPINT;
typedef LONG *PLONG, *LPLONG;
typedef unsigned int UINT, ULONG, DWORD;
typedef UINT *PUINT;
typedef ULONG *PULONG;
typedef DWORD *PDWORD, *LPDWORD;
typedef float FLOAT;
typedef int64_t LONGLONG, INT64;
typedef uint64_t ULONGLONG, UINT64, DWORD64, DWORDLONG;
typedef int32_t INT32;
typedef uint32_t UINT32, DWORD32;
// Pointer-sized integers keep the identities of Windows x64
// (ULONG_PTR == SIZE_T == size_t == uintptr_t).
typedef intptr_t INT_PTR, LONG_PTR, SSIZE_T;
typedef uintptr_t UINT_PTR, ULONG_PTR, DWORD_PTR;
typedef size_t SIZE_T;
typedef SIZE_T *PSIZE_T;
typedef ULONG_PTR *PULONG_PTR;
typedef LONG HRESULT;
typedef WORD LANGID;
typedef DWORD LCID;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM, LRESULT;

// ---- characters and strings ------------------------------------------------
typedef char CHAR;
typedef CHAR *PCHAR, *LPCH, *PCH;
typedef CHAR *LPSTR, *PSTR;
typedef const CHAR *LPCSTR, *PCSTR;
// wchar_t is 32 bits on Linux (16 on Windows); the kernel layer has no wide
// functions.
typedef wchar_t WCHAR;
typedef WCHAR *LPWSTR, *PWSTR;
typedef const WCHAR *LPCWSTR, *PCWSTR;
typedef void *PVOID, *LPVOID;
typedef const void *LPCVOID, *PCVOID;

// ---- handles ---------------------------------------------------------------
typedef void *HANDLE;
typedef HANDLE *PHANDLE, *LPHANDLE;
#define DECLARE_HANDLE(name) struct name##__ { int unused; }; typedef struct name##__ *name
DECLARE_HANDLE(HINSTANCE);
typedef HINSTANCE HMODULE;
DECLARE_HANDLE(HWND);
DECLARE_HANDLE(HKEY);
typedef HKEY *PHKEY;
typedef HANDLE HGLOBAL, HLOCAL;
DECLARE_HANDLE(HRSRC);
// The user-interface and graphics handles (user32, gdi32).
DECLARE_HANDLE(HDC);
DECLARE_HANDLE(HICON);
DECLARE_HANDLE(HMENU);
DECLARE_HANDLE(HBRUSH);
DECLARE_HANDLE(HFONT);
DECLARE_HANDLE(HBITMAP);
DECLARE_HANDLE(HPEN);
DECLARE_HANDLE(HRGN);
typedef HICON HCURSOR;
typedef void *HGDIOBJ;
typedef DWORD COLORREF;

typedef INT_PTR (WINAPI *FARPROC)();
typedef INT_PTR (WINAPI *NEARPROC)();
typedef INT_PTR (WINAPI *PROC)();

// ---- constants and small macros ----------------------------------------------
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef NULL
#define NULL 0
#endif
#define MAX_PATH 260

#define MAKEWORD(a, b) ((WORD)(((BYTE)((DWORD_PTR)(a) & 0xff)) | ((WORD)((BYTE)((DWORD_PTR)(b) & 0xff))) << 8))
#define MAKELONG(a, b) ((LONG)(((WORD)((DWORD_PTR)(a) & 0xffff)) | ((DWORD)((WORD)((DWORD_PTR)(b) & 0xffff))) << 16))
#define LOWORD(l) ((WORD)((DWORD_PTR)(l) & 0xffff))
#define HIWORD(l) ((WORD)((DWORD_PTR)(l) >> 16))
#define LOBYTE(w) ((BYTE)((DWORD_PTR)(w) & 0xff))
#define HIBYTE(w) ((BYTE)((DWORD_PTR)(w) >> 8))
#define UNREFERENCED_PARAMETER(P) (void)(P)

// ---- geometry ------------------------------------------------------------------
typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *PRECT, *LPRECT;
typedef const RECT *LPCRECT;
typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *PPOINT, *LPPOINT;
typedef struct tagSIZE {
  LONG cx;
  LONG cy;
} SIZE, *PSIZE, *LPSIZE;
