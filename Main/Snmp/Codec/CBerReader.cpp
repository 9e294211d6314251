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
    uint32_t n = first & 0x7Fu;
    if (n == 0 || n > remaining()) {
        fail(err);
        return 0;
    }
    uint32_t length = 0;
    for (uint32_t i = 0; i < n; ++i)
        length = (length << 8) | *m_cursor++;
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

int32_t CBerReader::get_integer_slow(uint32_t n, ELurStatus *err)
{
    if (m_error || n > remaining()) {
        fail(err);
        return 0;
    }
    lur_set_status(err, kLurOk);
    if (n == 0)
        return 0;
    if (n == 5 && m_cursor[0] != 0) {
        m_cursor += n;
        fail(err);
        return 0;
    }
    uint32_t value = (m_cursor[0] & 0x80u) != 0 ? 0xFFFFFFFFu : 0;
    for (uint32_t i = 0; i < n; ++i)
        value = (value << 8) | m_cursor[i];
    m_cursor += n;
    return static_cast<int32_t>(value);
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
