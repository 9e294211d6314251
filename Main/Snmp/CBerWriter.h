// CBerWriter: writes BER backwards, from the end of a buffer towards its
// start, so that every element's content is in place before its length and
// tag.  The cursor is a signed offset from the buffer's start: a message that
// does not fit drives it below 0, which sets the overflow flag and writes
// nothing, however far it goes.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string.h>

class CBerWriter {
public:
    CBerWriter() : m_data(nullptr), m_size(0), m_cursor(0), m_overflow(false) {}

    // Starts a new encoding into data[0, size); the cursor is at the end.
    void reset(unsigned char *data, size_t size)
    {
        m_data = data;
        m_size = data != nullptr ? static_cast<int64_t>(size) : 0;
        m_cursor = m_size;
        m_overflow = false;
    }

    bool put_byte(uint8_t byte)
    {
        --m_cursor;
        if (m_cursor < 0) {
            m_overflow = true;
            return false;
        }
        m_data[m_cursor] = byte;
        return true;
    }

    // Nothing moves when the bytes do not fit before the cursor.
    bool put_bytes(const void *bytes, size_t n)
    {
        if (m_cursor < 0 || static_cast<uint64_t>(n) > static_cast<uint64_t>(m_cursor)) {
            m_overflow = true;
            return false;
        }
        m_cursor -= static_cast<int64_t>(n);
        if (n != 0)
            memcpy(m_data + m_cursor, bytes, n);
        return true;
    }

    // The short form below 128, else the fewest bytes after 0x80 + count;
    // answers the number of bytes written.
    size_t put_length(uint64_t n)
    {
        if (n < 0x80u) {
            put_byte(static_cast<uint8_t>(n));
            return 1;
        }
        size_t count = 0;
        do {
            put_byte(static_cast<uint8_t>(n));
            n >>= 8;
            ++count;
        } while (n != 0);
        put_byte(static_cast<uint8_t>(0x80u + count));
        return count + 1;
    }

    // Seven-bit groups, the last in the message without the top bit.
    size_t put_subid(uint32_t value)
    {
        if (value < 0x80u && m_cursor > 0) {
            m_data[--m_cursor] = static_cast<uint8_t>(value);
            return 1;
        }
        size_t count = 1;
        put_byte(static_cast<uint8_t>(value & 0x7Fu));
        value >>= 7;
        while (value != 0) {
            put_byte(static_cast<uint8_t>(0x80u | (value & 0x7Fu)));
            value >>= 7;
            ++count;
        }
        return count;
    }

    // Sub-identifiers values[count - 1] down to values[0], each as by
    // put_subid.  The cursor is kept in a local: stores through the byte
    // pointer would otherwise make the compiler reload it for every byte.
    void put_subids(const uint32_t *values, size_t count)
    {
        unsigned char *data = m_data;
        int64_t cursor = m_cursor;
        for (size_t i = count; i-- > 0;) {
            uint32_t value = values[i];
            if (cursor < 5) {
                // Near the start of the buffer: the checked way.
                m_cursor = cursor;
                put_subid(value);
                cursor = m_cursor;
                continue;
            }
            data[--cursor] = static_cast<uint8_t>(value & 0x7Fu);
            for (value >>= 7; value != 0; value >>= 7)
                data[--cursor] = static_cast<uint8_t>(0x80u | (value & 0x7Fu));
        }
        m_cursor = cursor;
    }

    // The low-order n bytes of v, most significant first (n up to 8).
    void put_number(uint64_t v, uint32_t n)
    {
        if (m_cursor >= static_cast<int64_t>(n)) {
            unsigned char *p = m_data + m_cursor;
            for (uint32_t i = 0; i < n; ++i) {
                *--p = static_cast<uint8_t>(v);
                v >>= 8;
            }
            m_cursor -= n;
            return;
        }
        for (uint32_t i = 0; i < n; ++i) {
            put_byte(static_cast<uint8_t>(v));
            v >>= 8;
        }
    }

    // Length and tag in front of the content written since mark.
    void close_element(int64_t mark, uint8_t tag)
    {
        put_length(static_cast<uint64_t>(mark - m_cursor));
        put_byte(tag);
    }

    int64_t cursor() const { return m_cursor; }
    // The offset of the buffer's end, where the message ends.
    int64_t end() const { return m_size; }
    // Bytes written from the cursor to the end of the buffer.
    int64_t written() const { return m_size - m_cursor; }
    bool overflow() const { return m_overflow; }

private:
    unsigned char *m_data;
    int64_t m_size;
    int64_t m_cursor;
    bool m_overflow;
};
