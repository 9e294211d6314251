/*
 * Holds one block of bytes, a start pointer into it and the kind that decides how it is freed.
 * Storage enters through attach, which allocate also uses, and leaves through free or detach. Both
 * end with null pointers and size 0, so a later free, including the destructor's, does nothing.
 */
#include "CLurByteBuffer.h"

#include <stdlib.h>
#include <new>

CLurByteBuffer::CLurByteBuffer() : m_data(nullptr), m_start(nullptr), m_size(0), m_kind(kOwnedNew) {}

CLurByteBuffer::~CLurByteBuffer()
{
    free();
}

void CLurByteBuffer::release()
{
    delete this;
}

void CLurByteBuffer::attach(void *data, size_t size, int32_t kind)
{
    unsigned char *bytes = static_cast<unsigned char *>(data);
    // Freeing the buffer that is being attached again would leave it dangling.
    if (bytes != m_data || bytes == nullptr)
        free();
    // Runs for a re-attached buffer too, so start returns to the first byte and size and kind take
    // the new values.
    m_data = bytes;
    m_start = bytes;
    m_size = size;
    m_kind = kind;
}

unsigned char *CLurByteBuffer::detach(size_t *size_out)
{
    unsigned char *data = m_data;
    if (size_out != nullptr)
        *size_out = m_size;
    m_data = nullptr;
    m_start = nullptr;
    m_size = 0;
    return data;
}

void CLurByteBuffer::free()
{
    if (m_data != nullptr) {
        // A block of any other kind, such as kNotOwned, is only forgotten.
        if (m_kind == kOwnedNew)
            delete[] m_data;
        else if (m_kind == kOwnedMalloc)
            ::free(m_data);
    }
    m_data = nullptr;
    m_start = nullptr;
    m_size = 0;
}

unsigned char *CLurByteBuffer::data()
{
    return m_data;
}

const unsigned char *CLurByteBuffer::data() const
{
    return m_data;
}

size_t CLurByteBuffer::size() const
{
    return m_size;
}

bool CLurByteBuffer::allocate(size_t n)
{
    unsigned char *bytes = new (std::nothrow) unsigned char[n];
    if (bytes == nullptr)
        return false;
    attach(bytes, n, kOwnedNew);
    return true;
}

unsigned char *CLurByteBuffer::start() const
{
    return m_start;
}

void CLurByteBuffer::set_start(size_t offset)
{
    // Keeps start inside the block or just past its end: with size 10, offset 12 becomes 10 and
    // remaining() gives 0.
    if (offset > m_size)
        offset = m_size;
    m_start = m_data + offset;
}

size_t CLurByteBuffer::remaining() const
{
    return m_size - static_cast<size_t>(m_start - m_data);
}

ILurByteBuffer *lur_create_byte_buffer(ELurStatus *err)
{
    CLurByteBuffer *buffer = new (std::nothrow) CLurByteBuffer();
    lur_set_status(err, buffer != nullptr ? kLurOk : kLurNoMemory);
    return buffer;
}
