/*
 * Keeps a byte string in one owned heap buffer and converts it to and from text, raw bytes and the
 * index form of an OID. Content is written only after reserve has made the room, and reserve is
 * the only place here that allocates the buffer. m_length counts the valid bytes and must stay
 * within m_capacity, so emptying a value just resets m_length. CLusOpaque reuses all of this under
 * its own type and query id.
 */
#include "CLusOctetString.h"

#include <string.h>
#include <new>

#include "ILurByteString.h"
#include "ILusOid.h"
#include "ILusValueVisitor.h"

namespace {

const size_t kGrowthStep = 128;

} // namespace

CLusOctetString::CLusOctetString() : m_data(nullptr), m_length(0), m_capacity(0) {}

CLusOctetString::~CLusOctetString()
{
    delete[] m_data;
}

// Capacity for 1 to 127 bytes is 128, and 128 bytes already get 256. The check against the largest
// size_t keeps the rounding from wrapping. Asking for 0 bytes allocates nothing, so m_data may
// stay null.
ELurStatus CLusOctetString::reserve(size_t n)
{
    if (n <= m_capacity)
        return kLurOk;
    if (n > static_cast<size_t>(-1) - kGrowthStep)
        return kLurNoMemory;
    size_t capacity = (n / kGrowthStep + 1) * kGrowthStep;
    unsigned char *buffer = new (std::nothrow) unsigned char[capacity];
    if (buffer == nullptr)
        return kLurNoMemory;
    if (m_length != 0)
        memcpy(buffer, m_data, m_length);
    // The old buffer goes only after its bytes are copied, so a failed allocation above leaves the
    // value as it was.
    delete[] m_data;
    m_data = buffer;
    m_capacity = capacity;
    return kLurOk;
}

ELurStatus CLusOctetString::append_byte(unsigned char byte)
{
    if (m_length == m_capacity) {
        ELurStatus status = reserve(m_length + 1);
        if (status != kLurOk)
            return status;
    }
    m_data[m_length++] = byte;
    return kLurOk;
}

ELurStatus CLusOctetString::copy_bytes(const void *bytes, size_t n)
{
    if (bytes == nullptr || n == 0) {
        m_length = 0;
        return kLurOk;
    }
    // Bytes from inside our own buffer never need a larger one, so reserve
    // does not free them before they are copied.
    ELurStatus status = reserve(n);
    if (status != kLurOk)
        return status;
    // memmove, because the bytes may be a later stretch of this same buffer and overlap the
    // target.
    memmove(m_data, bytes, n);
    m_length = n;
    return kLurOk;
}

ELurStatus CLusOctetString::accept(ILusValueVisitor *visitor)
{
    if (visitor == nullptr)
        return kLurBadArgument;
    return visitor->visit_octet_string(this);
}

ILusSnmpValue *CLusOctetString::clone(ELurStatus *status) const
{
    return finish_clone(new (std::nothrow) CLusOctetString(), this, status);
}

ELurStatus CLusOctetString::assign(const ILusSnmpValue *other)
{
    if (other == nullptr || other->get_type() != get_type())
        return kLurBadArgument;
    void *view = nullptr;
    other->query(kLusIdOctetString, &view);
    const CLusOctetString *source = static_cast<const CLusOctetString *>(view);
    if (source == nullptr)
        return kLurBadArgument;
    if (source == this)
        return kLurOk;
    return copy_bytes(source->m_data, source->m_length);
}

void CLusOctetString::clear()
{
    m_length = 0;
}

ELusSmiType CLusOctetString::get_type() const
{
    return kSmiOctetString;
}

bool CLusOctetString::equals(const ILusSnmpValue *other) const
{
    if (other == nullptr || other->get_type() != get_type())
        return false;
    void *view = nullptr;
    other->query(kLusIdOctetString, &view);
    const CLusOctetString *source = static_cast<const CLusOctetString *>(view);
    if (source == nullptr || source->m_length != m_length)
        return false;
    // Two empty values are equal without memcmp, as either buffer may still be null.
    return m_length == 0 || memcmp(source->m_data, m_data, m_length) == 0;
}

void CLusOctetString::query(uint32_t id, void **out) const
{
    if (out != nullptr && id == kLusIdOctetString)
        *out = const_cast<CLusOctetString *>(this);
    else
        CLusSnmpValue::query(id, out);
}

ELurStatus CLusOctetString::write_text(ILurByteString *out) const
{
    if (out == nullptr)
        return kLurBadArgument;
    return out->assign(reinterpret_cast<const char *>(m_data), m_length);
}

// Returns a view of the buffer, not a copy: it is good until the buffer is replaced or the value
// destroyed. For a value never filled the pointer is null with length 0 and kLurOk, so the status,
// not the pointer, tells failure.
const unsigned char *CLusOctetString::get_bytes(size_t *length, ELurStatus *status) const
{
    if (length == nullptr) {
        lur_set_status(status, kLurBadArgument);
        return nullptr;
    }
    *length = m_length;
    lur_set_status(status, kLurOk);
    return m_data;
}

ELurStatus CLusOctetString::set_text(const char *text)
{
    if (text == nullptr) {
        m_length = 0;
        return kLurOk;
    }
    return copy_bytes(text, strlen(text));
}

ELurStatus CLusOctetString::set_bytes(const void *data, size_t length)
{
    return copy_bytes(data, length);
}

size_t CLusOctetString::get_length() const
{
    return m_length;
}

size_t CLusOctetString::get_index_length(bool implied) const
{
    return get_length() + (implied ? 0 : 1);
}

uint32_t CLusOctetString::get_subid(size_t position, ELurStatus *status) const
{
    if (position >= m_length) {
        lur_set_status(status, kLurBadArgument);
        return 0xFFFFFFFFu;
    }
    lur_set_status(status, kLurOk);
    return m_data[position];
}

// The bytes 65, 66 append 2.65.66, or 65.66 when implied. A failure part way returns at once and
// leaves what was already appended. Callers must have checked oid for null.
ELurStatus CLusOctetString::append_bytes_to_index(ILusOid *oid, bool implied) const
{
    if (!implied) {
        ELurStatus status = oid->append_subid(static_cast<uint32_t>(m_length));
        if (status != kLurOk)
            return status;
    }
    for (size_t i = 0; i < m_length; ++i) {
        ELurStatus status = oid->append_subid(m_data[i]);
        if (status != kLurOk)
            return status;
    }
    return kLurOk;
}

ELurStatus CLusOctetString::append_to_index(ILusOid *oid, bool implied) const
{
    if (oid == nullptr)
        return kLurBadArgument;
    return append_bytes_to_index(oid, implied);
}

ELurStatus CLusOctetString::to_index(ILusOid *oid, bool implied) const
{
    if (oid == nullptr)
        return kLurBadArgument;
    oid->clear();
    return append_to_index(oid, implied);
}

// Reverse of to_index: 2.65.66 gives the bytes 65, 66. The old content is cleared before the OID
// is read, so it is lost even when the read fails, and bytes stored before a failure stay.
ELurStatus CLusOctetString::from_index(const ILusOid *oid, bool implied, uint32_t count)
{
    if (oid == nullptr)
        return kLurBadArgument;
    clear();
    size_t available = oid->get_length();
    size_t first = 0;
    size_t n = 0;
    if (!implied) {
        ELurStatus status = kLurOk;
        uint32_t length = oid->get_subid(0, &status);
        if (status != kLurOk)
            return status;
        if (length > available)
            return kLurValueOutOfRange;
        first = 1;
        n = length;
    } else {
        n = (count == kLusAllSubids || count >= available) ? available : count;
    }
    // Room for all n bytes is made here, which lets the loop store without checking the capacity.
    ELurStatus status = reserve(n);
    if (status != kLurOk)
        return status;
    for (size_t i = 0; i < n; ++i) {
        uint32_t subid = oid->get_subid(first + i, &status);
        if (status != kLurOk)
            return status;
        // A sub-identifier has 32 bits but a byte 8: 256 is refused, not cut to 0.
        if (subid > 0xFFu)
            return kLurValueOutOfRange;
        m_data[m_length++] = static_cast<unsigned char>(subid);
    }
    return kLurOk;
}

ELurStatus CLusOpaque::accept(ILusValueVisitor *visitor)
{
    if (visitor == nullptr)
        return kLurBadArgument;
    return visitor->visit_octet_string(this);
}

ILusSnmpValue *CLusOpaque::clone(ELurStatus *status) const
{
    return finish_clone(new (std::nothrow) CLusOpaque(), this, status);
}

ELusSmiType CLusOpaque::get_type() const
{
    return kSmiOpaque;
}

// An opaque value also answers kLusIdOctetString through its parent, which the inherited assign
// and equals rely on to reach its bytes.
void CLusOpaque::query(uint32_t id, void **out) const
{
    if (out != nullptr && id == kLusIdOpaque)
        *out = const_cast<CLusOpaque *>(this);
    else
        CLusOctetString::query(id, out);
}
