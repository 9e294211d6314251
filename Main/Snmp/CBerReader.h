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

    // The short or long form; the indefinite form (0x80 alone) is refused.
    // Long forms of any size keep their low-order 32 bits.
    uint32_t get_length(ELurStatus *err);

    // A tag byte, which must be tag, and a length.
    ELurStatus expect_tag_length(uint8_t tag, uint8_t *tag_read, uint32_t *length);

    // n content bytes as a 32-bit two's complement number: sign-extended from
    // the first byte, low-order 32 bits kept; n = 5 needs a leading 0x00.
    int32_t get_integer(uint32_t n, ELurStatus *err);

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
