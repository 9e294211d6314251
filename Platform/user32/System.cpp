// System metrics and parameters of a 1024 x 768 screen at 96 pixels per
// inch, device contexts of windows (gdi32's headless ones), icons, and
// wsprintf.
#include "User32Internal.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

namespace {

// Answers the metric, parameter, icon and string calls of user32 from fixed values, keeping no
// state between calls. Device contexts come from gdi32 and a module's icons from its resources,
// while the two printf-style calls share one bounded formatter. The limit below counts bytes,
// terminator included.
constexpr int kFormatLimit = 1024;

void message_font(LOGFONTA *lf) {
  memset(lf, 0, sizeof *lf);
  lf->lfHeight = -11;
  lf->lfWeight = FW_NORMAL;
  lf->lfCharSet = DEFAULT_CHARSET;
  strcpy(lf->lfFaceName, "MS Shell Dlg");
}

}  // namespace

extern "C" {

int WINAPI GetSystemMetrics(int nIndex) {
  switch (nIndex) {
    case SM_CXSCREEN: return 1024;
    case SM_CYSCREEN: return 768;
    default: return 0;
  }
}

BOOL WINAPI SystemParametersInfoA(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni) {
  (void)fWinIni;
  if (uiAction != SPI_GETNONCLIENTMETRICS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  NONCLIENTMETRICSA *m = static_cast<NONCLIENTMETRICSA *>(pvParam);
  const UINT without_padding = (UINT)offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth);
  // Both known sizes of the structure are accepted, with and without its last field. A uiParam of
  // 0 skips the cross-check; any other value must equal cbSize.
  if (!m || (m->cbSize != sizeof *m && m->cbSize != without_padding) || (uiParam && uiParam != m->cbSize)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  UINT size = m->cbSize;
  NONCLIENTMETRICSA full;
  memset(&full, 0, sizeof full);
  full.cbSize = size;
  full.iBorderWidth = 1;
  full.iScrollWidth = full.iScrollHeight = 16;
  full.iCaptionWidth = full.iCaptionHeight = 18;
  full.iSmCaptionWidth = full.iSmCaptionHeight = 15;
  full.iMenuWidth = full.iMenuHeight = 18;
  message_font(&full.lfCaptionFont);
  full.lfCaptionFont.lfWeight = FW_BOLD;
  message_font(&full.lfSmCaptionFont);
  message_font(&full.lfMenuFont);
  message_font(&full.lfStatusFont);
  message_font(&full.lfMessageFont);
  // Copying only size bytes of the full local structure keeps a caller with the shorter one from
  // being written past its end.
  memcpy(m, &full, size);
  return TRUE;
}

HDC WINAPI GetDC(HWND hWnd) {
  if (hWnd && !IsWindow(hWnd)) return nullptr;
  // Each call makes a new context, so it must be paired with ReleaseDC, which deletes it.
  return CreateCompatibleDC(nullptr);
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC) {
  (void)hWnd;
  return DeleteDC(hDC) ? 1 : 0;
}

// System icons have fixed handles (shared, as LoadIcon gives them); a
// module's icon is named by its icon group resource.
HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
  if (!hInstance) {
    WORD id = IS_INTRESOURCE(lpIconName) ? (WORD)(ULONG_PTR)lpIconName : 0;
    if (id < 32512 || id > 32517) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    // Id 32512 (0x7F00) becomes handle 0x27F00.
    return (HICON)(ULONG_PTR)(0x20000 + id);
  }
  HRSRC group = FindResourceA(hInstance, lpIconName, RT_GROUP_ICON);
  return group ? (HICON)LockResource(LoadResource(hInstance, group)) : nullptr;
}

BOOL WINAPI DestroyIcon(HICON hIcon) { return hIcon != nullptr; }

// At most 1024 bytes are written, the terminating 0 included; a cut result
// answers 1024, as Wine does.
int WINAPI wvsprintfA(LPSTR buffer, LPCSTR format, va_list arglist) {
  if (!buffer || !format) return 0;
  int n = vsnprintf(buffer, kFormatLimit, format, arglist);
  if (n < 0) {
    buffer[0] = '\0';
    return 0;
  }
  // A result of 1023 characters fits and answers 1023; a longer one is stored as 1023 characters
  // and the terminator.
  return n >= kFormatLimit ? kFormatLimit : n;
}

int WINAPIV wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  int n = wvsprintfA(buffer, format, args);
  va_end(args);
  return n;
}

LPSTR WINAPI CharUpperA(LPSTR lpsz) {
  // A value below 65536 is a character, not a pointer: 'a' (0x61) answers 0x41, and null is not
  // dereferenced.
  if (IS_INTRESOURCE(lpsz)) return (LPSTR)(ULONG_PTR)(BYTE)toupper((int)(ULONG_PTR)lpsz);
  for (char *p = lpsz; *p; ++p) *p = (char)toupper((unsigned char)*p);
  return lpsz;
}

// Stays on the terminator, so a loop cannot step past the end.
LPSTR WINAPI CharNextA(LPCSTR lpsz) { return (LPSTR)(*lpsz ? lpsz + 1 : lpsz); }

}  // extern "C"
