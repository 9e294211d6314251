/*
 * Keeps a byte string as a heap block with a separate length, so zero bytes inside it count as
 * content. The text and object overloads end in the assign, append and equals that take a pointer
 * and a count. Assign and append fill a new block before freeing the old one, so a failed
 * allocation leaves the string unchanged, while a success that stores bytes invalidates pointers
 * got from data().
 */
#include "CLurByteString.h"

#include <string.h>
#include <new>

namespace {

size_t text_length(const char *text)
{
    return text != nullptr ? strlen(text) : 0;
}

} // namespace

CLurByteString::CLurByteString() : m_length(0), m_data(nullptr) {}

CLurByteString::~CLurByteString()
{
    delete[] m_data;
}

void CLurByteString::destroy()
{
    delete this;
}

size_t CLurByteString::length() const
{
    return m_length;
}

const char *CLurByteString::data() const
{
    return m_data;
}

ELurStatus CLurByteString::assign(const char *bytes, size_t n)
{
    if (n == 0) {
        delete[] m_data;
        m_data = nullptr;
        m_length = 0;
        return kLurOk;
    }
    // n + 1 would wrap to 0 for the largest size, and the copy would overrun the block.
    if (n == static_cast<size_t>(-1))
        return kLurNoMemory;
    char *buffer = new (std::nothrow) char[n + 1];
    if (buffer == nullptr)
        return kLurNoMemory;
    // Copied before the old data goes, which the bytes may belong to.
    memcpy(buffer, bytes, n);
    buffer[n] = '\0';
    delete[] m_data;
    m_data = buffer;
    m_length = n;
    return kLurOk;
}

ELurStatus CLurByteString::assign(const char *text)
{
    // Null text has length 0 and so empties the string.
    return assign(text, text_length(text));
}

ELurStatus CLurByteString::append(const char *bytes, size_t n)
{
    if (n == 0)
        return kLurOk;
    // Length 3 plus 2 bytes gives total 5, a block of 6 and the terminator at index 5. A sum that
    // wraps comes out below m_length and is refused, as is one leaving no room for the terminator.
    size_t total = m_length + n;
    if (total < m_length || total == static_cast<size_t>(-1))
        return kLurNoMemory;
    char *buffer = new (std::nothrow) char[total + 1];
    if (buffer == nullptr)
        return kLurNoMemory;
    if (m_length != 0)
        memcpy(buffer, m_data, m_length);
    memcpy(buffer + m_length, bytes, n);
    buffer[total] = '\0';
    // Freed only after both copies, so a string can be appended to itself.
    delete[] m_data;
    m_data = buffer;
    m_length = total;
    return kLurOk;
}

ELurStatus CLurByteString::append(const char *text)
{
    if (text == nullptr)
        return kLurOk;
    return append(text, strlen(text));
}

ELurStatus CLurByteString::append(const ILurByteString *other)
{
    if (other == nullptr)
        return kLurOk;
    return append(other->data(), other->length());
}

ELurStatus CLurByteString::clone(ILurByteString **out) const
{
    CLurByteString *copy = new (std::nothrow) CLurByteString();
    if (copy == nullptr) {
        if (out != nullptr)
            *out = nullptr;
        return kLurNoMemory;
    }
    // An empty source passes null and 0, which assign accepts without reading the pointer.
    if (copy->assign(m_data, m_length) != kLurOk) {
        copy->destroy();
        if (out != nullptr)
            *out = nullptr;
        return kLurNoMemory;
    }
    if (out == nullptr) {
        copy->destroy();
        return kLurBadArgument;
    }
    *out = copy;
    return kLurOk;
}

bool CLurByteString::equals(const char *bytes, size_t n) const
{
    // Settled before memcmp, because m_data is null while the string is empty.
    if (n == 0)
        return m_length == 0;
    if (n != m_length)
        return false;
    return memcmp(m_data, bytes, n) == 0;
}

bool CLurByteString::equals(const char *text) const
{
    // Null equals no string, not even an empty one, although assign treats null as empty.
    if (text == nullptr)
        return false;
    return equals(text, strlen(text));
}

bool CLurByteString::equals(const ILurByteString *other) const
{
    if (other == nullptr)
        return false;
    return equals(other->data(), other->length());
}

ILurByteString *lur_create_byte_string(const char *bytes, size_t n, ELurStatus *err)
{
    CLurByteString *text = new (std::nothrow) CLurByteString();
    if (text == nullptr) {
        lur_set_status(err, kLurNoMemory);
        return nullptr;
    }
    if (text->assign(bytes, n) != kLurOk) {
        text->destroy();
        lur_set_status(err, kLurNoMemory);
        return nullptr;
    }
    lur_set_status(err, kLurOk);
    return text;
}
