// Linux stand-in for the C runtime's <mbstring.h>: the double-byte-aware
// string functions, which never take a trail byte of the current multibyte
// code page (see <mbctype.h>) for a character of its own.
#pragma once
#include <stddef.h>
#include <mbctype.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LURPLAT_CRT __attribute__((visibility("default")))

// First / last occurrence of the character _C (a single byte, or a
// double-byte character given as lead << 8 | trail); NULL when absent.
// _C == 0 finds the terminating NUL.
LURPLAT_CRT unsigned char *_mbschr(const unsigned char *_Str, unsigned int _C);
LURPLAT_CRT unsigned char *_mbsrchr(const unsigned char *_Str, unsigned int _C);
// First occurrence of _Substr that starts on a character boundary of _Str.
LURPLAT_CRT unsigned char *_mbsstr(const unsigned char *_Str, const unsigned char *_Substr);
// The next character after _Ptr, and the character before _Pos in _Start.
LURPLAT_CRT unsigned char *_mbsinc(const unsigned char *_Ptr);
LURPLAT_CRT unsigned char *_mbsdec(const unsigned char *_Start, const unsigned char *_Pos);
// Number of characters (not bytes).
LURPLAT_CRT size_t _mbslen(const unsigned char *_Str);
// Bytes taken by the character at _Str: 2 for a lead byte followed by a
// trail byte, else 1.
LURPLAT_CRT size_t _mbclen(const unsigned char *_Str);

#undef LURPLAT_CRT

#ifdef __cplusplus
}
#endif
