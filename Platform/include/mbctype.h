// Linux stand-in for the C runtime's <mbctype.h>: the multibyte code page of
// the C runtime (1252, single-byte, by default; 932 selectable) and its
// lead-byte test.  Implemented by kernel32.so, which holds the process state.
#pragma once
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define _MB_CP_SBCS 0
#define _MB_CP_OEM (-2)
#define _MB_CP_ANSI (-3)
#define _MB_CP_LOCALE (-4)

// Selects the code page of the multibyte functions: 1252, 932, _MB_CP_SBCS
// (single-byte), _MB_CP_ANSI and _MB_CP_OEM (the process code page).  Answers
// 0, or -1 for a code page that is not supported (the current one stays).
__attribute__((visibility("default"))) int _setmbcp(int _CodePage);
__attribute__((visibility("default"))) int _getmbcp(void);
__attribute__((visibility("default"))) int _ismbblead(unsigned int _C);
__attribute__((visibility("default"))) int _ismbbtrail(unsigned int _C);

#ifdef __cplusplus
}
#endif
