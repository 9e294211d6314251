// CBerReader: reads BER forwards over one received message and checks every
// length against what is left.  A read that fails sets the error flag, and
// every read fails while it is set.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "ELurStatus.h"

class CLurByteString;

class CBerReader {
public:
    CBerReader() : m_start(nullptr), m_cursor(nullptr), m_end(nullptr), m_error(false) {}

    void reset(const unsigned char *start, const unsigned char *end)
    {
        m_start = start;
        m_cursor = start;
        m_end = start != nullptr ? end : start;
        m_error = false;
    }

    uint8_t get_byte(ELurStatus *err)
    {
        if (m_error || m_cursor >= m_end)
            return fail(err), 0;
        lur_set_status(err, kLurOk);
        return *m_cursor++;
    }

    uint8_t peek_tag(ELurStatus *err)
    {
        if (m_error || m_cursor >= m_end)
            return fail(err), 0;
        lur_set_status(err, kLurOk);
        return *m_cursor;
    }

    // The short or long form.  Refused: the indefinite form (0x80 alone), a
    // long form of more than four length bytes, and a long form whose length
    // runs beyond the data.
    uint32_t get_length(ELurStatus *err);

    // A tag byte, which must be tag, and a length.  Inline for the common
    // case, the expected tag and a short length; the rest out of line.
    ELurStatus expect_tag_length(uint8_t tag, uint8_t *tag_read, uint32_t *length)
    {
        if (!m_error && m_end - m_cursor >= 2 && m_cursor[0] == tag && m_cursor[1] < 0x80u) {
            if (tag_read != nullptr)
                *tag_read = tag;
            if (length != nullptr)
                *length = m_cursor[1];
            m_cursor += 2;
            return kLurOk;
        }
        return expect_tag_length_slow(tag, tag_read, length);
    }

    // n content bytes of an INTEGER: a two's complement number that must fit
    // 32 bits.  More than four bytes are allowed when the leading ones are
    // only sign padding; no content at all is refused.  Inline for one to
    // four bytes.
    int32_t get_integer(uint32_t n, ELurStatus *err)
    {
        if (m_error || n - 1u >= 4u || n > remaining())
            return get_integer_slow(n, err);
        lur_set_status(err, kLurOk);
        uint32_t value = (m_cursor[0] & 0x80u) != 0 ? 0xFFFFFFFFu : 0;
        for (uint32_t i = 0; i < n; ++i)
            value = (value << 8) | m_cursor[i];
        m_cursor += n;
        return static_cast<int32_t>(value);
    }

    // n content bytes of a Counter, Gauge or TimeTicks: 0 to 2^32-1.  Some
    // agents write such a value as its bare 32-bit pattern (0xFFFFFFFF as
    // ff ff ff ff), so a reading down to -2^31 keeps its low 32 bits.  More
    // than four bytes are allowed when the leading ones are 0x00, or 0xFF
    // before a byte with its top bit set; no content reads as 0.
    uint32_t get_unsigned(uint32_t n, ELurStatus *err);
    // n content bytes of a Counter64 in two halves: up to eight bytes read
    // as they are, more when the leading ones are padding as above.
    bool get_unsigned64(uint32_t n, uint32_t *high, uint32_t *low, ELurStatus *err);

    // A new byte string holding the next n bytes.
    CLurByteString *get_bytes(uint32_t n, ELurStatus *err);

    // Moves past n bytes; false, cursor unchanged, when fewer remain.
    bool skip(uint32_t n);
    // Lends the next n bytes and moves past them; null when fewer remain.
    const unsigned char *take(uint32_t n)
    {
        if (m_error || n > remaining()) {
            m_error = true;
            return nullptr;
        }
        const unsigned char *p = m_cursor;
        m_cursor += n;
        return p;
    }

    size_t remaining() const { return static_cast<size_t>(m_end - m_cursor); }
    const unsigned char *cursor() const { return m_cursor; }
    const unsigned char *start() const { return m_start; }
    const unsigned char *end() const { return m_end; }
    // Ends the message at end (the bytes behind it are ignored).
    void cut(const unsigned char *end) { m_end = end; }
    bool error() const { return m_error; }

private:
    ELurStatus expect_tag_length_slow(uint8_t tag, uint8_t *tag_read, uint32_t *length);
    int32_t get_integer_slow(uint32_t n, ELurStatus *err);
    // Checks n content bytes of a number of width bytes (4 or 8) and moves
    // past them: true when they hold a value the syntax keeps; *value_at then
    // points at the last width bytes (or fewer, when n is smaller).
    bool take_number(uint32_t n, uint32_t width, bool is_signed, const unsigned char **value_at,
                     ELurStatus *err);

    void fail(ELurStatus *err)
    {
        m_error = true;
        lur_set_status(err, kLurDecodeError);
    }

    const unsigned char *m_start;
    const unsigned char *m_cursor;
    const unsigned char *m_end;
    bool m_error;
};
