// Test hooks of the user-interface stand-ins (user32.so, gdi32.so).  Product
// code never calls them; tests reach them by linking the stand-ins, which
// export these names.  The stand-in user32 draws nothing, so what a person
// would hear or see is counted here instead.
#pragma once
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LURPLAT_UI_TEST_API __attribute__((visibility("default")))

// user32: the number of MessageBeep calls since the last reset, and the type
// of the last one (0xFFFFFFFF for the simple beep).
LURPLAT_UI_TEST_API LONG lurplat_beep_count(void);
LURPLAT_UI_TEST_API UINT lurplat_last_beep_type(void);
LURPLAT_UI_TEST_API void lurplat_reset_beeps(void);
// user32: the number of live windows of the process (created and not yet
// destroyed).
LURPLAT_UI_TEST_API LONG lurplat_live_window_count(void);

// gdi32: the number of font objects created and not yet deleted.
LURPLAT_UI_TEST_API LONG lurplat_live_font_count(void);

#undef LURPLAT_UI_TEST_API

#ifdef __cplusplus
}
#endif
