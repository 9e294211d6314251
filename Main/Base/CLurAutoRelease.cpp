/*
 * Manages one byte block; reset frees the old block before allocating, so its bytes are lost even
 * on failure.
 */
#include "CLurAutoRelease.h"

#include <new>

CLurScopedBuffer::CLurScopedBuffer(size_t n) : m_block(nullptr)
{
    reset(n);
}

CLurScopedBuffer::~CLurScopedBuffer()
{
    delete[] static_cast<unsigned char *>(m_block);
}

void *CLurScopedBuffer::reset(size_t n)
{
    delete[] static_cast<unsigned char *>(m_block);
    m_block = n != 0 ? new (std::nothrow) unsigned char[n] : nullptr;
    return m_block;
}
