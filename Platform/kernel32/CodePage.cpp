// Code pages: the process (ANSI) code page is 1252; the C runtime's multibyte
// code page starts as 1252 and may be switched to 932 (Shift-JIS, lead bytes
// 0x81-0x9F and 0xE0-0xFC) or to another single-byte code page.
#include "Kernel32Internal.h"

#include <errno.h>
#include <mbctype.h>
#include <mbstring.h>
#include <string.h>

#include <atomic>

namespace {

// Answers the Windows code page queries and walks multibyte strings character by character. The
// Windows calls work from fixed code pages, while the _mbs functions follow one process-wide
// setting that _setmbcp changes. Each scan reads that setting once and steps with char_len, so a
// switch in another thread cannot change the rules halfway through a string.
constexpr int kAnsiCodePage = 1252;
constexpr int kOemCodePage = 437;

// Relaxed access is enough, as no other data is published along with this number.
std::atomic<int> g_mb_code_page{kAnsiCodePage};

bool is_lead_in(int code_page, unsigned int c) {
  c &= 0xFFu;
  return code_page == 932 && ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC));
}

// Trail bytes overlap ASCII: 0x5C, the backslash, is also a valid second byte. A byte can
// therefore be judged only by scanning from a character boundary.
bool is_trail_in(int code_page, unsigned int c) {
  c &= 0xFFu;
  return code_page == 932 && ((c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC));
}

bool is_single_byte(int code_page) {
  return code_page == 0 || code_page == kOemCodePage || code_page == 850 ||
         (code_page >= 1250 && code_page <= 1258);
}

// Bytes of the character at s under the current code page: a lead byte
// followed by a NUL is a character of its own, so no scan passes the end.
size_t char_len(const unsigned char *s, int code_page) {
  return (is_lead_in(code_page, s[0]) && s[1] != '\0') ? 2 : 1;
}

// The lead byte becomes the high byte: 0x82 0xA0 gives 0x82A0, the form in which callers pass a
// double-byte character to search for.
unsigned int char_at(const unsigned char *s, size_t n) { return n == 2 ? (unsigned)(s[0] << 8 | s[1]) : s[0]; }

}  // namespace

extern "C" {

UINT WINAPI GetACP(void) { return kAnsiCodePage; }

BOOL WINAPI IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar) {
  if (CodePage == CP_ACP) CodePage = kAnsiCodePage;
  else if (CodePage == CP_OEMCP) CodePage = kOemCodePage;
  return is_lead_in((int)CodePage, TestChar) ? TRUE : FALSE;
}

// FALSE for every byte, since code page 1252 has no lead bytes; _setmbcp makes no difference here.
BOOL WINAPI IsDBCSLeadByte(BYTE TestChar) { return IsDBCSLeadByteEx(CP_ACP, TestChar); }

int _setmbcp(int _CodePage) {
  int code_page = _CodePage;
  if (code_page == _MB_CP_ANSI || code_page == _MB_CP_LOCALE) code_page = kAnsiCodePage;
  else if (code_page == _MB_CP_OEM) code_page = kOemCodePage;
  // A refused code page leaves the current one in force.
  if (code_page != 932 && !is_single_byte(code_page)) {
    errno = EINVAL;
    return -1;
  }
  g_mb_code_page.store(code_page, std::memory_order_relaxed);
  return 0;
}

int _getmbcp(void) { return g_mb_code_page.load(std::memory_order_relaxed); }

int _ismbblead(unsigned int _C) { return is_lead_in(_getmbcp(), _C) ? 1 : 0; }
int _ismbbtrail(unsigned int _C) { return is_trail_in(_getmbcp(), _C) ? 1 : 0; }

size_t _mbclen(const unsigned char *_Str) { return char_len(_Str, _getmbcp()); }

// At the terminating NUL this steps one byte past it, so callers must test for the end first.
unsigned char *_mbsinc(const unsigned char *_Ptr) {
  return const_cast<unsigned char *>(_Ptr + char_len(_Ptr, _getmbcp()));
}

unsigned char *_mbschr(const unsigned char *_Str, unsigned int _C) {
  int code_page = _getmbcp();
  for (const unsigned char *p = _Str;; p += char_len(p, code_page)) {
    size_t n = char_len(p, code_page);
    // Compared before the end test, so searching for 0 finds the terminator.
    if (char_at(p, n) == _C) return const_cast<unsigned char *>(p);
    if (*p == '\0') return nullptr;
  }
}

unsigned char *_mbsrchr(const unsigned char *_Str, unsigned int _C) {
  int code_page = _getmbcp();
  const unsigned char *found = nullptr;
  for (const unsigned char *p = _Str;; p += char_len(p, code_page)) {
    size_t n = char_len(p, code_page);
    if (char_at(p, n) == _C) found = p;
    if (*p == '\0') return const_cast<unsigned char *>(found);
  }
}

unsigned char *_mbsstr(const unsigned char *_Str, const unsigned char *_Substr) {
  int code_page = _getmbcp();
  size_t sub_len = strlen(reinterpret_cast<const char *>(_Substr));
  if (sub_len == 0) return const_cast<unsigned char *>(_Str);
  for (const unsigned char *p = _Str; *p; p += char_len(p, code_page)) {
    // Matches start only at character boundaries: a backslash is not found inside 0x83 0x5C.
    if (strncmp(reinterpret_cast<const char *>(p), reinterpret_cast<const char *>(_Substr), sub_len) == 0) return const_cast<unsigned char *>(p);
  }
  return nullptr;
}

}  // extern "C"
