#include "CBerSubidReader.h"

#include <string.h>
#include <new>

namespace {

// The number of leading bytes that a and b have in common, up to n.
size_t common_prefix(const char *a, const char *b, size_t n)
{
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t x;
        uint64_t y;
        memcpy(&x, a + i, 8);
        memcpy(&y, b + i, 8);
        if (x != y)
            return i + static_cast<size_t>(__builtin_ctzll(x ^ y)) / 8;   // little-endian
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

uint32_t read_part(const char *p, const char *end)
{
    uint32_t value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
        value = value * 10u + static_cast<uint32_t>(*p - '0');
    return value;
}

// The careful way, for texts with characters other than digits and dots.
size_t read_careful(const char *text, size_t n, uint32_t *subids)
{
    size_t count = 0;
    const char *end = text + n;
    for (const char *p = text;;) {
        const char *dot = static_cast<const char *>(memchr(p, '.', static_cast<size_t>(end - p)));
        subids[count++] = read_part(p, dot != nullptr ? dot : end);
        if (dot == nullptr)
            return count;
        p = dot + 1;
    }
}

// Reads text[start, n) as parts first, first + 1, ...; answers the number of
// parts in all, or 0 when a character other than a digit or a dot is there.
// The loop has no branch on the characters: names mix digits and dots too
// irregularly for a branch predictor.
size_t read_fast(const char *text, size_t start, size_t n, size_t first, uint32_t *subids, uint8_t *ends)
{
    // Digits and dots only, checked apart so that the compiler can do it
    // many bytes at a time.
    uint32_t other = 0;
    for (size_t i = start; i < n; ++i) {
        uint32_t c = static_cast<unsigned char>(text[i]);
        other |= (c - '0' >= 10u) & (c != '.');
    }
    if (other != 0)
        return 0;
    size_t count = first;
    uint32_t value = 0;
    for (size_t i = start; i < n; ++i) {
        uint32_t c = static_cast<unsigned char>(text[i]);
        uint32_t is_dot = c == '.';
        subids[count] = value;
        ends[count] = static_cast<uint8_t>(i);
        count += is_dot;
        value = (value * 10u + (c - '0')) & (is_dot - 1u);   // a dot starts the next part at 0
    }
    subids[count] = value;
    ends[count] = static_cast<uint8_t>(n);
    return count + 1;
}

}  // namespace

CBerSubidReader::CBerSubidReader()
    : m_text(nullptr), m_length(0), m_count(0), m_kept(false), m_large(nullptr), m_large_size(0)
{
}

CBerSubidReader::~CBerSubidReader()
{
    delete[] m_large;
}

const uint32_t *CBerSubidReader::read(const char *text, size_t n, size_t *count)
{
    if (n < kKept) {
        size_t first = 0;
        size_t start = 0;
        if (m_kept) {
            size_t same = common_prefix(text, m_text, n < m_length ? n : m_length);
            // A part is the same when its dot lies inside the common prefix.
            while (first < m_count && m_ends[first] < same)
                ++first;
            start = first != 0 ? m_ends[first - 1] + 1 : 0;
        }
        size_t parts = read_fast(text, start, n, first, m_subids, m_ends);
        if (parts != 0) {
            m_text = text;
            m_length = n;
            m_count = parts;
            m_kept = true;
            *count = parts;
            return m_subids;
        }
        m_kept = false;
        *count = read_careful(text, n, m_subids);
        return m_subids;
    }
    // A text of n bytes has at most n + 1 parts.
    if (m_large_size < n + 1) {
        delete[] m_large;
        m_large = new (std::nothrow) uint32_t[n + 1];
        m_large_size = m_large != nullptr ? n + 1 : 0;
        if (m_large == nullptr)
            return nullptr;
    }
    *count = read_careful(text, n, m_large);
    return m_large;
}
