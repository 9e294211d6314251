// Linux stand-in for the C runtime's text-mode files.  On Windows a stream
// opened without "b" writes "\r\n" for every "\n", and ftell counts the "\r";
// code that sizes a file by the bytes it wrote relies on that.  Here the real
// <stdio.h> is included and, for C++, fopen is bound to lurplat_fopen in
// kernel32.so, which returns such a text-mode stream.  Everything else about
// the stream is the C library's own.  No include guard: the C library may
// include <stdio.h> more than once.
#include_next <stdio.h>

#if defined(__cplusplus) && !defined(LURPLAT_STDIO_H) && !defined(LURPLAT_INSIDE_KERNEL32)
#define LURPLAT_STDIO_H
// The assembler name makes every call of fopen in this translation unit, also
// as std::fopen, a call of lurplat_fopen, whatever headers come later (a macro
// would be undone by <cstdio>).
extern "C" FILE *fopen(const char *__restrict __filename, const char *__restrict __modes) __asm__("lurplat_fopen");
#endif
