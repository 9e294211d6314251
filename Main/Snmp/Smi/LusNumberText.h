// Decimal and hexadecimal conversions of the value family, written out so
// that every build gives the same results whatever the width of long or the
// C runtime's printf and scanf do with 64-bit numbers and overflow.
#pragma once
#include <stddef.h>
#include <stdint.h>

// Buffer sizes that always suffice for the formatters below.
const size_t kLusUint32Digits = 10;
const size_t kLusInt32Chars = 11;
const size_t kLusUint64Digits = 20;

// Each formatter writes into out without a terminating NUL and answers the
// number of characters written.
size_t lus_format_uint32(uint32_t value, char *out);
size_t lus_format_int32(int32_t value, char *out);
size_t lus_format_uint64(uint64_t value, char *out);
// Lower-case hexadecimal, at least min_digits digits (zero-padded).
size_t lus_format_hex(uint32_t value, size_t min_digits, char *out);

// Reads a number the way atol does: leading white space, an optional sign,
// then decimal digits up to the first other character, modulo 2^32.  No
// digits give 0; nothing is ever refused.
uint32_t lus_parse_atol32(const char *text);

// Decimal digits from p up to end or the first non-digit, modulo 2^32.
uint32_t lus_read_decimal32(const char *p, const char *end);

// One conversion of a scanf-style pattern.  Both skip white space first and
// advance *p past what they read; false, *p unchanged, when no digit is there.
//   decimal: an optional sign and decimal digits ("%d"); the magnitude
//            saturates at 0xFFFFFFFF so that an oversized number never passes
//            a range test, and a negative number gives its value modulo 2^32.
//   hex:     an optional sign, an optional 0x prefix, hexadecimal digits
//            ("%x"), modulo 2^32; width 0 is unlimited, else at most width
//            characters after the white space are taken ("%2x").
bool lus_scan_decimal(const char **p, uint32_t *value);
bool lus_scan_hex(const char **p, size_t width, uint32_t *value);
// A literal pattern character: must be exactly the next character.
bool lus_scan_literal(const char **p, char ch);
