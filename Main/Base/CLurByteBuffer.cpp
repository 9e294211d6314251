#include "CLurByteBuffer.h"

#include <stdlib.h>
#include <string.h>
#include <atomic>
#include <new>

namespace {

// Message buffers, a target's maximum message size each, are allocated and
// freed once per message.  Blocks of that size are beyond the C runtime's
// fast per-thread bins, so the block freed last is kept, one for the
// process, and serves the next allocation of the same size.  Smaller blocks
// are cheap to allocate and are freed at once; so are larger ones, which
// are rare and should not stay held.
const size_t kSpareMin = 1024;
const size_t kSpareMax = 65536;

// The spare block; while it is spare, its first bytes hold its size.  Any
// thread may give or take it, by exchange.
std::atomic<unsigned char *> g_spare{nullptr};

bool spare_size(size_t n)
{
    return n >= kSpareMin && n <= kSpareMax;
}

size_t size_of_spare(const unsigned char *block)
{
    size_t n = 0;
    memcpy(&n, block, sizeof n);
    return n;
}

// A block of n bytes from new[] that is no longer needed.
void give_block(unsigned char *block, size_t n)
{
    if (!spare_size(n)) {
        delete[] block;
        return;
    }
    memcpy(block, &n, sizeof n);
    delete[] g_spare.exchange(block, std::memory_order_acq_rel);
}

// The spare block when it has n bytes, else null (the spare stays).
unsigned char *take_block(size_t n)
{
    if (!spare_size(n) || g_spare.load(std::memory_order_relaxed) == nullptr)
        return nullptr;
    unsigned char *block = g_spare.exchange(nullptr, std::memory_order_acq_rel);
    if (block == nullptr || size_of_spare(block) == n)
        return block;
    unsigned char *none = nullptr;
    if (!g_spare.compare_exchange_strong(none, block, std::memory_order_acq_rel))
        delete[] block;   // another block came in meanwhile
    return nullptr;
}

// Frees the spare block when the module is unloaded.
struct CSpareRelease {
    ~CSpareRelease() { delete[] g_spare.exchange(nullptr); }
} s_spare_release;

}  // namespace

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
        if (m_kind == kOwnedNew)
            give_block(m_data, m_size);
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
    unsigned char *bytes = take_block(n);
    if (bytes == nullptr)
        bytes = new (std::nothrow) unsigned char[n];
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
