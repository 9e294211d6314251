// Conversions between the ANSI code page (1252, or UTF-8 on request) and wide
// text, and the lstr* helpers.  A WCHAR element holds one UTF-16 unit.
#include "Kernel32Internal.h"

#include <string.h>
#include <strings.h>

namespace lurplat {
namespace {

// Code page 1252 at 0x80..0x9F (0: undefined, mapped to the same value as
// Windows does).
const WORD kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                              0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                              0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                              0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0};

WORD cp1252_to_unit(unsigned char c) {
  // Other bytes keep their value: 0x80 gives 0x20AC, but 0x81 and 0xE9 stay as they are.
  if (c >= 0x80 && c <= 0x9F && kCp1252High[c - 0x80]) return kCp1252High[c - 0x80];
  return c;
}

// The 1252 byte of a unit, or -1.
int unit_to_cp1252(unsigned u) {
  // Units 0x80 to 0x9F are left to the table search: 0x81 maps to itself as an undefined slot,
  // while 0x80 has no byte and gives -1.
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return (int)u;
  for (int i = 0; i < 32; ++i) {
    if (kCp1252High[i] == u || (kCp1252High[i] == 0 && u == (unsigned)(0x80 + i))) return 0x80 + i;
  }
  return -1;
}

bool known_code_page(UINT cp) {
  // Every page accepted here except CP_UTF8 is converted as 1252.
  return cp == CP_ACP || cp == CP_OEMCP || cp == CP_THREAD_ACP || cp == 1252 || cp == CP_UTF8;
}

// Decodes one UTF-8 sequence; answers its length (0 for a bad sequence).
int utf8_decode(const unsigned char *p, int left, unsigned *out) {
  unsigned c = p[0];
  // The leading bits give the length: 110 is two bytes, 1110 three, 11110 four. A stray
  // continuation byte gives 0.
  int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || n > left) return 0;
  unsigned v = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  for (int i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC grows from 0x2 to 0x82 to 0x20AC. The result
    // is stored only on success, so the caller's preset value survives a bad sequence.
    v = v << 6 | (p[i] & 0x3F);
  }
  *out = v;
  return n;
}

}  // namespace
}  // namespace lurplat

using namespace lurplat;

extern "C" {

int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar) {
  (void)dwFlags;
  // A null output buffer is accepted only with size 0, which asks for the length needed.
  if (!lpMultiByteStr || cbMultiByte == 0 || cchWideChar < 0 || (cchWideChar && !lpWideCharStr) ||
      !known_code_page(CodePage)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const unsigned char *in = reinterpret_cast<const unsigned char *>(lpMultiByteStr);
  // A negative length includes the terminating NUL, which is then converted and counted too.
  int length = cbMultiByte < 0 ? (int)strlen(lpMultiByteStr) + 1 : cbMultiByte;
  int written = 0;
  for (int i = 0; i < length;) {
    unsigned units[2];
    int unit_count = 1;
    if (CodePage == CP_UTF8) {
      unsigned v = 0xFFFD;
      int used = utf8_decode(in + i, length - i, &v);
      // A bad sequence yields U+FFFD and skips one byte, so decoding resumes at the next.
      i += used ? used : 1;
      if (v >= 0x10000) {
        // Splits into a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D and 0xDE00.
        v -= 0x10000;
        units[0] = 0xD800 + (v >> 10);
        units[1] = 0xDC00 + (v & 0x3FF);
        unit_count = 2;
      } else {
        units[0] = v;
      }
    } else {
      units[0] = cp1252_to_unit(in[i++]);
    }
    for (int k = 0; k < unit_count; ++k) {
      if (cchWideChar) {
        // Checked for each unit, so a call that fails here has already filled the buffer.
        if (written == cchWideChar) {
          SetLastError(ERROR_INSUFFICIENT_BUFFER);
          return 0;
        }
        lpWideCharStr[written] = (WCHAR)units[k];
      }
      ++written;
    }
  }
  return written;
}

int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                               LPBOOL lpUsedDefaultChar) {
  (void)dwFlags;
  // UTF-8 can encode every unit or its replacement, so the default-character arguments are refused
  // for it.
  if (!lpWideCharStr || cchWideChar == 0 || cbMultiByte < 0 || (cbMultiByte && !lpMultiByteStr) ||
      !known_code_page(CodePage) || (CodePage == CP_UTF8 && (lpDefaultChar || lpUsedDefaultChar))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int length = cchWideChar;
  if (length < 0) {
    length = 0;
    while (lpWideCharStr[length]) ++length;
    ++length;
  }
  const char fallback = lpDefaultChar ? *lpDefaultChar : '?';
  if (lpUsedDefaultChar) *lpUsedDefaultChar = FALSE;
  int written = 0;
  for (int i = 0; i < length; ++i) {
    // Keeps the low 16 bits, whatever the width of WCHAR.
    unsigned u = (unsigned)lpWideCharStr[i] & 0xFFFF;
    char bytes[4];
    int n = 0;
    if (CodePage == CP_UTF8) {
      unsigned v = u;
      if (u >= 0xD800 && u < 0xDC00 && i + 1 < length) {
        unsigned low = (unsigned)lpWideCharStr[i + 1] & 0xFFFF;
        if (low >= 0xDC00 && low < 0xE000) {
          // Joins a pair and skips its second half: 0xD83D and 0xDE00 give 0x1F600.
          v = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
          ++i;
        }
      }
      // Only a surrogate without its partner still lies in this range here.
      if (v >= 0xD800 && v < 0xE000) v = 0xFFFD;
      if (v < 0x80) {
        bytes[n++] = (char)v;
      } else if (v < 0x800) {
        bytes[n++] = (char)(0xC0 | v >> 6);
        bytes[n++] = (char)(0x80 | (v & 0x3F));
      } else if (v < 0x10000) {
        // For example, 0x20AC becomes E2 82 AC.
        bytes[n++] = (char)(0xE0 | v >> 12);
        bytes[n++] = (char)(0x80 | ((v >> 6) & 0x3F));
        bytes[n++] = (char)(0x80 | (v & 0x3F));
      } else {
        bytes[n++] = (char)(0xF0 | v >> 18);
        bytes[n++] = (char)(0x80 | ((v >> 12) & 0x3F));
        bytes[n++] = (char)(0x80 | ((v >> 6) & 0x3F));
        bytes[n++] = (char)(0x80 | (v & 0x3F));
      }
    } else {
      // Units are taken singly here, so a surrogate pair yields two fallback characters.
      int b = unit_to_cp1252(u);
      if (b < 0) {
        b = (unsigned char)fallback;
        if (lpUsedDefaultChar) *lpUsedDefaultChar = TRUE;
      }
      bytes[n++] = (char)b;
    }
    if (cbMultiByte) {
      // Tests the whole character before copying, so a multibyte sequence is never cut in half.
      if (written + n > cbMultiByte) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
      }
      memcpy(lpMultiByteStr + written, bytes, (size_t)n);
    }
    written += n;
  }
  return written;
}

int WINAPI lstrlenA(LPCSTR lpString) { return lpString ? (int)strlen(lpString) : 0; }

int WINAPI lstrlenW(LPCWSTR lpString) {
  int n = 0;
  if (lpString) {
    while (lpString[n]) ++n;
  }
  return n;
}

LPSTR WINAPI lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength) {
  if (!lpString1 || !lpString2 || iMaxLength <= 0) return lpString1;
  int i = 0;
  // The limit counts the NUL: with 4, "abcdef" becomes "abc", and with 1 the result is empty.
  for (; i < iMaxLength - 1 && lpString2[i]; ++i) lpString1[i] = lpString2[i];
  lpString1[i] = '\0';
  return lpString1;
}

int WINAPI lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2) {
  // A null string sorts before any other, and two nulls are equal.
  if (!lpString1 || !lpString2) return lpString1 ? 1 : lpString2 ? -1 : 0;
  int r = strcasecmp(lpString1, lpString2);
  // strcasecmp promises only the sign, so the result is reduced to -1, 0 or 1.
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

}  // extern "C"
