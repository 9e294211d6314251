#include "CBerReader.h"

#include <new>
#include "CLurByteString.h"

uint32_t CBerReader::get_length(ELurStatus *err)
{
    uint8_t first = get_byte(err);
    if (m_error)
        return 0;
    if (first < 0x80u)
        return first;
    // Four length bytes already reach beyond any datagram; more would lose
    // their high-order bytes in 32 bits.
    uint32_t n = first & 0x7Fu;
    if (n == 0 || n > 4u || n > remaining()) {
        fail(err);
        return 0;
    }
    uint32_t length = 0;
    for (uint32_t i = 0; i < n; ++i)
        length = (length << 8) | *m_cursor++;
    if (length > remaining()) {
        fail(err);
        return 0;
    }
    lur_set_status(err, kLurOk);
    return length;
}

ELurStatus CBerReader::expect_tag_length_slow(uint8_t tag, uint8_t *tag_read, uint32_t *length)
{
    ELurStatus status = kLurOk;
    uint8_t read = get_byte(&status);
    if (tag_read != nullptr)
        *tag_read = read;
    if (status != kLurOk)
        return status;
    if (read != tag) {
        m_error = true;
        return kLurDecodeError;
    }
    uint32_t n = get_length(&status);
    if (length != nullptr)
        *length = n;
    return status;
}

namespace {

// The big-endian two's complement number of n bytes (n at most 4), sign
// extended to 32 bits.
uint32_t read_pattern(const unsigned char *p, uint32_t n)
{
    if (n == 0)
        return 0;
    uint32_t value = (p[0] & 0x80u) != 0 ? 0xFFFFFFFFu : 0;
    for (uint32_t i = 0; i < n; ++i)
        value = (value << 8) | p[i];
    return value;
}

// The big-endian unsigned number of n bytes (n at most 4).
uint32_t read_bytes(const unsigned char *p, uint32_t n)
{
    uint32_t value = 0;
    for (uint32_t i = 0; i < n; ++i)
        value = (value << 8) | p[i];
    return value;
}

}  // namespace

bool CBerReader::take_number(uint32_t n, uint32_t width, bool is_signed, const unsigned char **value_at,
                             ELurStatus *err)
{
    if (m_error || n > remaining() || (is_signed && n == 0)) {
        fail(err);
        return false;
    }
    const unsigned char *p = m_cursor;
    if (n > width) {
        // The bytes before the last width ones must be padding: all 0x00, or
        // all 0xFF before a byte with its top bit set.  A signed syntax also
        // needs a zero padding to be followed by a clear top bit.
        uint32_t extra = n - width;
        uint8_t fill = p[0];
        bool next_negative = (p[extra] & 0x80u) != 0;
        bool fits = fill == 0xFFu ? next_negative : fill == 0x00u && !(is_signed && next_negative);
        for (uint32_t i = 1; i < extra && fits; ++i)
            fits = p[i] == fill;
        if (!fits) {
            m_cursor += n;
            fail(err);
            return false;
        }
        p += extra;
    }
    m_cursor += n;
    *value_at = p;
    lur_set_status(err, kLurOk);
    return true;
}

int32_t CBerReader::get_integer_slow(uint32_t n, ELurStatus *err)
{
    const unsigned char *p = nullptr;
    if (!take_number(n, 4u, true, &p, err))
        return 0;
    return static_cast<int32_t>(read_pattern(p, n < 4u ? n : 4u));
}

uint32_t CBerReader::get_unsigned(uint32_t n, ELurStatus *err)
{
    const unsigned char *p = nullptr;
    if (!take_number(n, 4u, false, &p, err))
        return 0;
    return read_pattern(p, n < 4u ? n : 4u);
}

bool CBerReader::get_unsigned64(uint32_t n, uint32_t *high, uint32_t *low, ELurStatus *err)
{
    const unsigned char *p = nullptr;
    if (!take_number(n, 8u, false, &p, err))
        return false;
    // The last four bytes are the low half, those before them the high half.
    uint32_t k = n < 8u ? n : 8u;
    uint32_t split = k > 4u ? k - 4u : 0u;
    *low = read_bytes(p + split, k - split);
    *high = read_bytes(p, split);
    return true;
}

CLurByteString *CBerReader::get_bytes(uint32_t n, ELurStatus *err)
{
    if (m_error || n > remaining()) {
        fail(err);
        return nullptr;
    }
    CLurByteString *bytes = new (std::nothrow) CLurByteString();
    if (bytes == nullptr || bytes->assign(reinterpret_cast<const char *>(m_cursor), n) != kLurOk) {
        if (bytes != nullptr)
            bytes->destroy();
        lur_set_status(err, kLurNoMemory);
        return nullptr;
    }
    m_cursor += n;
    lur_set_status(err, kLurOk);
    return bytes;
}

bool CBerReader::skip(uint32_t n)
{
    if (m_error || n > remaining())
        return false;
    m_cursor += n;
    return true;
}
