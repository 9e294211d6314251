// Per-thread last error, full path names, the system version and the user's
// language.
#include "Kernel32Internal.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

thread_local DWORD t_last_error = ERROR_SUCCESS;

// Appends one path component to out[0..*len), resolving "." and "..".
void append_component(char *out, size_t *len, const char *component, size_t n) {
  if (n == 0 || (n == 1 && component[0] == '.')) return;
  if (n == 2 && component[0] == '.' && component[1] == '.') {
    while (*len > 1 && out[*len - 1] != '/') --*len;
    if (*len > 1) --*len;  // drop the separator too, but keep the root
    out[*len] = '\0';
    return;
  }
  if (out[*len - 1] != '/') out[(*len)++] = '/';
  memcpy(out + *len, component, n);
  *len += n;
  out[*len] = '\0';
}

}  // namespace

extern "C" {

DWORD WINAPI GetLastError(void) { return t_last_error; }
void WINAPI SetLastError(DWORD dwErrCode) { t_last_error = dwErrCode; }

DWORD WINAPI GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR *lpFilePart) {
  if (!lpFileName || !*lpFileName) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  size_t name_len = strlen(lpFileName);
  char cwd[4096];
  bool absolute = lpFileName[0] == '/' || lpFileName[0] == '\\';
  if (!absolute && !getcwd(cwd, sizeof cwd)) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return 0;
  }
  size_t cwd_len = absolute ? 0 : strlen(cwd);
  // The result is never longer than the folder, a separator and the name.
  char *full = static_cast<char *>(malloc(cwd_len + name_len + 3));
  if (!full) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  size_t len = 1;
  full[0] = '/';
  full[1] = '\0';
  // Backslashes are separators, as on Windows.
  for (int part = absolute ? 1 : 0; part < 2; ++part) {
    const char *s = part == 0 ? cwd : lpFileName;
    while (*s) {
      while (*s == '/' || *s == '\\') ++s;
      const char *end = s;
      while (*end && *end != '/' && *end != '\\') ++end;
      append_component(full, &len, s, (size_t)(end - s));
      s = end;
    }
  }
  char last = lpFileName[name_len - 1];
  if ((last == '/' || last == '\\') && full[len - 1] != '/') {
    full[len++] = '/';
    full[len] = '\0';
  }
  DWORD result;
  if (len + 1 > nBufferLength || !lpBuffer) {
    result = (DWORD)(len + 1);  // the size needed, with the terminating NUL
  } else {
    memcpy(lpBuffer, full, len + 1);
    if (lpFilePart) {
      char *slash = strrchr(lpBuffer, '/');
      *lpFilePart = slash[1] ? slash + 1 : nullptr;
    }
    result = (DWORD)len;
  }
  free(full);
  return result;
}

BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA lpVersionInformation) {
  if (!lpVersionInformation || lpVersionInformation->dwOSVersionInfoSize < sizeof(OSVERSIONINFOA)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  // What Windows reports to a program without a compatibility manifest.
  lpVersionInformation->dwMajorVersion = 6;
  lpVersionInformation->dwMinorVersion = 2;
  lpVersionInformation->dwBuildNumber = 9200;
  lpVersionInformation->dwPlatformId = VER_PLATFORM_WIN32_NT;
  lpVersionInformation->szCSDVersion[0] = '\0';
  return TRUE;
}

LANGID WINAPI GetUserDefaultLangID(void) {
  LANGID set = lurplat::hook_user_langid();
  return set ? set : 0x0409;  // English (United States) unless a test chose another
}

}  // extern "C"
