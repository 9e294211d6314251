// CBerWriter: writes BER backwards, from the end of a buffer towards its
// start, so that every element's content is in place before its length and
// tag.  The cursor is a signed offset from the buffer's start: a message that
// does not fit drives it below 0, which sets the overflow flag and writes
// nothing, however far it goes.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string.h>

// The OID content that CBerWriter::put_oid_content wrote last for one kind
// of OID: its text and where its content lies in the buffer.
struct CBerOidMemo {
    const char *text = nullptr;   // null: nothing to share
    size_t length = 0;
    int64_t content = 0;          // offset of the content's first byte
    size_t content_length = 0;
};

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

    // The content of an OBJECT IDENTIFIER from its dotted text of n bytes:
    // each part is its leading decimal digits, modulo 2^32, anything else up
    // to the next dot is skipped; the first two parts make one value
    // 40 * a + b.  The parts are read from the end of the text, in the order
    // they are written, so that no array of sub-identifiers is needed.
    // False, nothing written, for a text of one part, which cannot be
    // written.
    //
    // The names of one message mostly share their first parts (the columns
    // of a table row, the objects of one group): when memo holds an OID
    // content of this encoding whose text begins with the same parts (the
    // first two at least), their bytes are copied from it, and only the
    // parts after them are read.  memo then holds this text, which must stay
    // unchanged for the rest of the encoding.  memo may be null.
    bool put_oid_content(const char *text, size_t n, CBerOidMemo *memo)
    {
        const char *text_end = text + n;
        const char *first_dot = text;   // mostly the second character
        while (first_dot < text_end && *first_dot != '.')
            ++first_dot;
        if (first_dot == text_end)
            return false;
        int64_t content_end = m_cursor;
        // A part of k characters and its dot take at most k + 1 bytes, the
        // first two parts and their dot at most as many bytes as characters:
        // the content never takes more bytes than the text.
        if (m_cursor < static_cast<int64_t>(n)) {
            // Near the start of the buffer: the checked way.
            put_oid_parts(text, first_dot, text_end, [this](uint32_t value) { put_subid(value); });
            if (memo != nullptr)
                *memo = CBerOidMemo();
            return true;
        }
        unsigned char *out = m_data + m_cursor;
        auto emit = [&out](uint32_t value) { out = put_subid_unchecked(out, value); };
        size_t shared = memo != nullptr ? shared_parts(text, n, static_cast<size_t>(first_dot - text), *memo) : 0;
        if (shared != 0) {
            size_t prefix = shared_bytes(*memo, shared);
            for_each_part_backwards(text + shared, text_end, emit);
            out -= prefix;
            memcpy(out, m_data + memo->content, prefix);
        } else {
            put_oid_parts(text, first_dot, text_end, emit);
        }
        m_cursor = out - m_data;
        if (memo != nullptr) {
            memo->text = text;
            memo->length = n;
            memo->content = m_cursor;
            memo->content_length = static_cast<size_t>(content_end - m_cursor);
        }
        return true;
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
    static uint32_t leading_digits(const char *p, const char *end)
    {
        uint32_t value = 0;
        for (; p < end && static_cast<uint32_t>(*p - '0') < 10u; ++p)
            value = value * 10u + static_cast<uint32_t>(*p - '0');
        return value;
    }

    // The parts of text up to text_end, the last first, the first two (around
    // first_dot) as one value.
    template <typename F>
    static void put_oid_parts(const char *text, const char *first_dot, const char *text_end, F emit)
    {
        const char *second = first_dot + 1;
        const char *second_end = static_cast<const char *>(memchr(second, '.', static_cast<size_t>(text_end - second)));
        if (second_end == nullptr)
            second_end = text_end;
        for_each_part_backwards(second_end, text_end, emit);
        emit(40u * leading_digits(text, first_dot) + leading_digits(second, second_end));
    }

    // The offset of the dot behind the first parts, two at least, that text
    // (whose first dot is at first_dot) shares with the memo's text; 0 when
    // they share fewer.
    static size_t shared_parts(const char *text, size_t n, size_t first_dot, const CBerOidMemo &memo)
    {
        if (memo.text == nullptr)
            return 0;
        size_t common = common_prefix(text, memo.text, n < memo.length ? n : memo.length);
        size_t dot = common;
        while (dot > 0 && text[dot - 1] != '.')
            --dot;
        // dot - 1 is the last dot inside the common part, when there is one.
        return dot >= 2 && dot - 1 > first_dot ? dot - 1 : 0;
    }

    // The bytes of the memo's content that its parts before the dot at
    // offset shared take: the content less its last r sub-identifiers, r
    // the number of parts behind that dot.  Every sub-identifier ends with
    // the one byte whose top bit is clear.
    size_t shared_bytes(const CBerOidMemo &memo, size_t shared) const
    {
        size_t r = 0;
        for (size_t i = shared; i < memo.length; ++i)
            r += memo.text[i] == '.';
        const unsigned char *start = m_data + memo.content;
        const unsigned char *p = start + memo.content_length;
        for (; r > 0; --r) {
            --p;   // the last byte of a sub-identifier
            while (p > start && (p[-1] & 0x80u) != 0)
                --p;
        }
        return static_cast<size_t>(p - start);
    }

    // The number of leading bytes that a and b have in common, up to n.
    static size_t common_prefix(const char *a, const char *b, size_t n)
    {
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t x;
            uint64_t y;
            memcpy(&x, a + i, 8);
            memcpy(&y, b + i, 8);
            if (x != y)
                return i + static_cast<size_t>(lowest_set_bit(x ^ y)) / 8;
        }
        while (i < n && a[i] == b[i])
            ++i;
        return i;
    }

    // The first differing byte of two words read from memory is the lowest
    // differing one on a little-endian machine (x86-64, the only target).
    static int lowest_set_bit(uint64_t x) { return __builtin_ctzll(x); }

    // The parts after stop (a dot) up to end, the last first.  Read from the
    // right, a part's value is the sum of its digits times their powers of
    // ten (modulo 2^32 either way); a character other than a digit ends the
    // leading digits, so what was summed right of it is dropped.
    template <typename F>
    static void for_each_part_backwards(const char *stop, const char *p, F emit)
    {
        while (p > stop) {
            uint32_t value = 0;
            uint32_t scale = 1;
            for (;;) {
                uint32_t c = static_cast<unsigned char>(*--p);
                if (c == '.')
                    break;
                uint32_t digit = c - '0';
                if (digit < 10u) {
                    value += digit * scale;
                    scale *= 10u;
                } else {
                    value = 0;
                    scale = 1;
                }
            }
            emit(value);
        }
    }

    // put_subid where the room is known to be there; answers the new cursor.
    static unsigned char *put_subid_unchecked(unsigned char *out, uint32_t value)
    {
        *--out = static_cast<uint8_t>(value & 0x7Fu);
        for (value >>= 7; value != 0; value >>= 7)
            *--out = static_cast<uint8_t>(0x80u | (value & 0x7Fu));
        return out;
    }

    unsigned char *m_data;
    int64_t m_size;
    int64_t m_cursor;
    bool m_overflow;
};
