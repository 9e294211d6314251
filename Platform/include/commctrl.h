// Linux stand-in for <commctrl.h>: of the common controls only the
// property-sheet wizard (<prsht.h>) and the initialisation calls are used.
#pragma once
#include <windows.h>
#include <prsht.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tagINITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;
#define ICC_STANDARD_CLASSES 0x00004000
#define ICC_WIN95_CLASSES 0x000000FF

__attribute__((visibility("default"))) void WINAPI InitCommonControls(void);
__attribute__((visibility("default"))) BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX *picce);

#ifdef __cplusplus
}
#endif
