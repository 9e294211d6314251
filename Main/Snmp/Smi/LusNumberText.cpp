/*
 * Converts numbers to and from text by plain digit arithmetic, keeping nothing between calls. The
 * formatters produce the digits themselves and write to the caller's buffer, whose size they do
 * not check. The scanners move a local cursor and store through their pointers only on success, so
 * they can be chained along one text and a failed step leaves both cursor and value as they were.
 */
#include "LusNumberText.h"

namespace {

bool is_space(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

bool is_digit(char ch)
{
    return ch >= '0' && ch <= '9';
}

int hex_digit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

const char kHexDigits[] = "0123456789abcdef";

} // namespace

size_t lus_format_uint32(uint32_t value, char *out)
{
    char reversed[kLusUint32Digits];
    size_t n = 0;
    // The body runs before the test so that 0 still gives one digit. Digits come out lowest first:
    // 305 is stored as 5, 0, 3 and then copied backwards.
    do {
        reversed[n++] = static_cast<char>('0' + value % 10u);
        value /= 10u;
    } while (value != 0);
    for (size_t i = 0; i < n; ++i)
        out[i] = reversed[n - 1 - i];
    return n;
}

size_t lus_format_int32(int32_t value, char *out)
{
    if (value >= 0)
        return lus_format_uint32(static_cast<uint32_t>(value), out);
    out[0] = '-';
    // The magnitude in unsigned arithmetic, so that INT32_MIN is no overflow.
    uint32_t magnitude = 0u - static_cast<uint32_t>(value);
    return 1 + lus_format_uint32(magnitude, out + 1);
}

size_t lus_format_uint64(uint64_t value, char *out)
{
    char reversed[kLusUint64Digits];
    size_t n = 0;
    do {
        reversed[n++] = static_cast<char>('0' + static_cast<unsigned>(value % 10u));
        value /= 10u;
    } while (value != 0);
    for (size_t i = 0; i < n; ++i)
        out[i] = reversed[n - 1 - i];
    return n;
}

size_t lus_format_hex(uint32_t value, size_t min_digits, char *out)
{
    size_t digits = 1;
    // The limit of 8 keeps the shift at 28 or less, since shifting a 32-bit value by 32 is
    // undefined. 0x1A3 stops at 3 digits because 0x1A3 >> 12 is 0.
    while (digits < 8 && (value >> (4 * digits)) != 0)
        ++digits;
    if (digits < min_digits)
        digits = min_digits;
    for (size_t i = 0; i < digits; ++i) {
        size_t shift = 4 * (digits - 1 - i);
        // Padding beyond eight digits has no bits to read: with min_digits 10 the first two shifts
        // are 36 and 32, and both give '0'.
        out[i] = shift < 32 ? kHexDigits[(value >> shift) & 0xFu] : '0';
    }
    return digits;
}

uint32_t lus_parse_atol32(const char *text)
{
    const char *p = text;
    while (is_space(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    uint32_t value = 0;
    while (is_digit(*p)) {
        value = value * 10u + static_cast<uint32_t>(*p - '0');
        ++p;
    }
    return negative ? 0u - value : value;
}

uint32_t lus_read_decimal32(const char *p, const char *end)
{
    uint32_t value = 0;
    while (p < end && is_digit(*p)) {
        value = value * 10u + static_cast<uint32_t>(*p - '0');
        ++p;
    }
    return value;
}

bool lus_scan_decimal(const char **p, uint32_t *value)
{
    const char *s = *p;
    while (is_space(*s))
        ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') {
        negative = *s == '-';
        ++s;
    }
    if (!is_digit(*s))
        return false;
    uint64_t magnitude = 0;
    while (is_digit(*s)) {
        // Growth stops once the limit is passed, so the 64-bit product cannot overflow, while the
        // remaining digits are still consumed.
        if (magnitude <= 0xFFFFFFFFu)
            magnitude = magnitude * 10u + static_cast<uint64_t>(*s - '0');
        ++s;
    }
    if (magnitude > 0xFFFFFFFFu)
        magnitude = 0xFFFFFFFFu;
    uint32_t m = static_cast<uint32_t>(magnitude);
    *value = negative ? 0u - m : m;
    *p = s;
    return true;
}

bool lus_scan_hex(const char **p, size_t width, uint32_t *value)
{
    const char *s = *p;
    while (is_space(*s))
        ++s;
    size_t left = width != 0 ? width : static_cast<size_t>(-1);
    bool negative = false;
    // A sign is taken only if the width leaves room for a digit after it.
    if (left > 1 && (*s == '+' || *s == '-')) {
        negative = *s == '-';
        ++s;
        --left;
    }
    // The prefix counts only when a hexadecimal digit follows within the width. "0xg" therefore
    // reads as 0 with the cursor left on the x, and so does "0x1" at width 2.
    if (left > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && hex_digit(s[2]) >= 0) {
        s += 2;
        left -= 2;
    }
    if (hex_digit(*s) < 0)
        return false;
    uint32_t v = 0;
    while (left > 0 && hex_digit(*s) >= 0) {
        // Older digits are shifted out at the top, so of nine digits the last eight remain.
        v = (v << 4) | static_cast<uint32_t>(hex_digit(*s));
        ++s;
        --left;
    }
    *value = negative ? 0u - v : v;
    *p = s;
    return true;
}

bool lus_scan_literal(const char **p, char ch)
{
    if (**p != ch)
        return false;
    ++*p;
    return true;
}
