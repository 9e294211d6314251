#include "CLurText.h"

#include <mbctype.h>
#include <string.h>
#include <new>

namespace {

// The buffer every empty text points at; never written.
char g_empty_text[1] = {'\0'};

size_t text_length(const char *text)
{
    return text != nullptr ? strlen(text) : 0;
}

bool has_lead_byte_value(unsigned char byte)
{
    return _ismbblead(byte) != 0;
}

} // namespace

CLurText::CLurText() : m_length(0), m_alloc(0), m_data(g_empty_text) {}

CLurText::CLurText(const char *text) : CLurText()
{
    assign(text, text_length(text));
}

CLurText::CLurText(const char *bytes, size_t n) : CLurText()
{
    assign(bytes, n);
}

CLurText::CLurText(const CLurText &other) : CLurText()
{
    assign(other.m_data, other.m_length);
}

CLurText::~CLurText()
{
    release_buffer();
}

CLurText &CLurText::operator=(const CLurText &other)
{
    assign_copy(other);
    return *this;
}

CLurText &CLurText::operator=(const char *text)
{
    assign_text(text);
    return *this;
}

size_t CLurText::bucket_size(size_t n)
{
    if (n < 64)
        return 63;
    if (n < 128)
        return 127;
    if (n < 256)
        return 255;
    if (n < 512)
        return 511;
    if (n < 1024)
        return 1023;
    return n;
}

size_t CLurText::growth_size(size_t needed) const
{
    size_t bucket = bucket_size(needed);
    // Beyond the buckets the buffer at least doubles, so that a text built
    // by small appends is copied O(log n) times rather than at every append.
    const size_t usable = m_alloc != 0 ? m_alloc - 1 : 0;
    if (usable > 0 && usable <= static_cast<size_t>(-1) / 2 - 1 && bucket < 2 * usable)
        bucket = 2 * usable;
    return bucket;
}

void CLurText::release_buffer()
{
    if (m_alloc != 0)
        delete[] m_data;
    m_data = g_empty_text;
    m_alloc = 0;
    m_length = 0;
}

void CLurText::clear()
{
    release_buffer();
}

void CLurText::assign(const char *bytes, size_t n)
{
    if (n == 0) {
        release_buffer();
        return;
    }
    if (n < m_alloc) {
        // The source may lie inside the present buffer.
        memmove(m_data, bytes, n);
        m_data[n] = '\0';
        m_length = n;
        return;
    }
    release_buffer();
    size_t bucket = bucket_size(n);
    if (bucket == static_cast<size_t>(-1))
        return;
    char *buffer = new (std::nothrow) char[bucket + 1];
    if (buffer == nullptr)
        return;
    memcpy(buffer, bytes, n);
    buffer[n] = '\0';
    m_data = buffer;
    m_alloc = bucket + 1;
    m_length = n;
}

void CLurText::assign_bytes(const char *bytes, size_t n)
{
    if (bytes != m_data)
        assign(bytes, n);
}

void CLurText::assign_text(const char *text)
{
    if (text != m_data)
        assign(text, text_length(text));
}

void CLurText::assign_copy(const CLurText &other)
{
    if (&other != this)
        assign(other.m_data, other.m_length);
}

void CLurText::append(const char *bytes, size_t n)
{
    if (n == 0)
        return;
    if (n < m_alloc && m_length + n < m_alloc) {
        memmove(m_data + m_length, bytes, n);
        m_length += n;
        m_data[m_length] = '\0';
        return;
    }
    size_t needed = m_length + n;
    char *buffer = nullptr;
    size_t bucket = 0;
    if (needed >= m_length) {   // no overflow of the sum
        bucket = growth_size(needed);
        if (bucket != static_cast<size_t>(-1))
            buffer = new (std::nothrow) char[bucket + 1];
    }
    if (buffer == nullptr) {
        release_buffer();
        return;
    }
    // The appended bytes may come from the old buffer: copy before freeing it.
    memcpy(buffer, m_data, m_length);
    memcpy(buffer + m_length, bytes, n);
    buffer[needed] = '\0';
    if (m_alloc != 0)
        delete[] m_data;
    m_data = buffer;
    m_alloc = bucket + 1;
    m_length = needed;
}

void CLurText::append_text(const char *text)
{
    append(text, text_length(text));
}

void CLurText::append_text(const CLurText &other)
{
    append(other.m_data, other.m_length);
}

void CLurText::append_char(int ch)
{
    char byte = static_cast<char>(ch & 0xFF);
    append(&byte, 1);
}

CLurText &CLurText::erase(size_t pos, size_t n)
{
    if (m_length == 0 || pos >= m_length)
        return *this;
    if (n == npos)
        n = m_length;
    if (pos == 0 && n >= m_length) {
        release_buffer();
        return *this;
    }
    // Compared against what is left behind pos, so that pos + n cannot wrap.
    if (n >= m_length - pos) {
        m_data[pos] = '\0';
        m_length = pos;
        return *this;
    }
    memmove(m_data + pos, m_data + pos + n, m_length - pos - n + 1);
    m_length -= n;
    return *this;
}

void CLurText::substr(CLurText &target, size_t pos, size_t n) const
{
    if (m_length == 0 || pos >= m_length) {
        target.release_buffer();
        return;
    }
    size_t count = m_length - pos;
    if (n < count)
        count = n;
    if (&target == this) {
        // Cut in place: the kept part moves down over overlapping bytes.
        char *data = target.m_data;
        memmove(data, data + pos, count);
        data[count] = '\0';
        target.m_length = count;
        return;
    }
    if (target.m_data == m_data + pos)
        return;
    target.assign(m_data + pos, count);
}

// The forward searches walk the text character by character from pos, so that
// a match can only begin on a character boundary.  They rely on the runtime's
// lead-byte table alone: the runtimes' own double-byte substring searches do
// not all step over double-byte characters.
size_t CLurText::find(const char *text, size_t pos) const
{
    if (pos >= m_length)
        return npos;
    if (text == nullptr || *text == '\0')
        return pos;
    const size_t m = strlen(text);
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(m_data);
    size_t p = pos;
    while (bytes[p] != 0) {
        if (strncmp(m_data + p, text, m) == 0)
            return p;
        if (has_lead_byte_value(bytes[p]) && bytes[p + 1] != 0)
            p += 2;
        else
            ++p;
    }
    return npos;
}

size_t CLurText::find_char(int byte, size_t pos) const
{
    if (pos >= m_length)
        return npos;
    const unsigned char value = static_cast<unsigned char>(byte & 0xFF);
    if (value == 0)
        return npos;
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(m_data);
    size_t p = pos;
    while (bytes[p] != 0) {
        if (has_lead_byte_value(bytes[p])) {
            if (bytes[p + 1] == 0)
                return npos;   // a lead byte cut off by the end of the text
            p += 2;            // a double-byte character never matches
            continue;
        }
        if (bytes[p] == value)
            return p;
        ++p;
    }
    return npos;
}

bool CLurText::is_lead_byte(size_t pos) const
{
    if (pos >= m_length)
        return false;
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(m_data);
    if (!has_lead_byte_value(bytes[pos]))
        return false;
    // A run of lead-byte values before pos pairs up from its start: the byte
    // at pos begins a character when an even number of them precede it.
    size_t count = 0;
    while (count < pos && has_lead_byte_value(bytes[pos - 1 - count]))
        ++count;
    return count % 2 == 0;
}

size_t CLurText::rfind(const char *text, size_t pos) const
{
    size_t m = text_length(text);
    if (pos == npos) {
        if (m > m_length)
            return npos;
        pos = m_length - m;
    }
    if (pos > m_length)
        return npos;
    size_t p = pos;
    for (;;) {
        if (p > 0 && is_lead_byte(p - 1))
            --p;   // p is a trail byte; its character begins one earlier
        // A candidate closer than m bytes to the end cannot match; testing it
        // would read past the terminating NUL.
        if (m <= m_length - p && (m == 0 || strncmp(m_data + p, text, m) == 0))
            return p;
        if (p == 0)
            return npos;
        --p;
    }
}

size_t CLurText::rfind_char(int byte) const
{
    if (m_length == 0)
        return npos;
    const char value = static_cast<char>(byte & 0xFF);
    size_t p = m_length;
    while (p > 0) {
        --p;
        if (m_data[p] != value)
            continue;
        if (p > 0 && is_lead_byte(p - 1)) {
            --p;   // trail byte of a double-byte character: skip the character
            continue;
        }
        return p;
    }
    return npos;
}

int CLurText::compare(const CLurText &other) const
{
    return compare_text(other.m_data);
}

int CLurText::compare_text(const char *text) const
{
    if (text == nullptr)
        text = g_empty_text;
    const unsigned char *a = reinterpret_cast<const unsigned char *>(m_data);
    const unsigned char *b = reinterpret_cast<const unsigned char *>(text);
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return *a < *b ? -1 : (*a > *b ? 1 : 0);
}
