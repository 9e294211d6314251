/*
 * Stores an object identifier as its dotted decimal text and does lookups, comparison, cutting and
 * index conversion on that text. m_text holds the characters and m_count the number of parts, or
 * kNotCounted until get_length has to count the dots; a change to one must keep the other in step.
 * replace_text and append_raw do the storage work, and erase cuts parts out. The take methods copy
 * or decode the front first and erase it after. The index methods call into the value, which knows
 * its own index form.
 */
#include "CLusOid.h"

#include <string.h>
#include <new>

#include "CLurByteString.h"
#include "ILusValueVisitor.h"
#include "LusNumberText.h"

namespace {

size_t count_dots(const char *text, size_t length)
{
    size_t dots = 0;
    const char *end = text + length;
    for (const char *p = text; p < end;) {
        const void *hit = memchr(p, '.', static_cast<size_t>(end - p));
        if (hit == nullptr)
            break;
        ++dots;
        p = static_cast<const char *>(hit) + 1;
    }
    return dots;
}

// Sub-identifiers of a dotted text: 0 when empty, else its dots plus 1.
size_t count_parts(const char *text, size_t length)
{
    return length == 0 ? 0 : count_dots(text, length) + 1;
}

// Compares integers, because the order of pointers into unrelated blocks is unspecified. Testing
// address >= first before subtracting keeps the difference from wrapping to a huge number.
bool points_into(const char *p, const char *begin, size_t length)
{
    uintptr_t address = reinterpret_cast<uintptr_t>(p);
    uintptr_t first = reinterpret_cast<uintptr_t>(begin);
    return address >= first && address - first < length;
}

// The CLusOid behind an ILusOid (every ILusOid is one).
const CLusOid *oid_of(const ILusSnmpValue *value)
{
    void *view = nullptr;
    value->query(kLusIdOidClass, &view);
    return static_cast<const CLusOid *>(view);
}

} // namespace

// Walks part by part and after each one needs either the end or a dot. "1.3.0" passes; "1.03"
// fails because a part that starts with 0 must end there, and "1." because no part follows its
// dot. Empty text is valid, and a null pointer is fine with length 0, as it is not read.
bool CLusOid::is_valid_text(const char *text, size_t length)
{
    size_t i = 0;
    if (length == 0)
        return true;
    for (;;) {
        if (i >= length)
            return false;           // an empty component: leading, trailing or doubled dot
        char first = text[i++];
        if (first == '0') {
            // 0 stands alone; no leading zero.
        } else if (first >= '1' && first <= '9') {
            while (i < length && text[i] >= '0' && text[i] <= '9')
                ++i;
        } else {
            return false;
        }
        if (i == length)
            return true;
        if (text[i++] != '.')
            return false;
    }
}

// ---- text storage --------------------------------------------------------

ELurStatus CLusOid::append_raw(bool dot, const char *bytes, size_t n)
{
    // Adds everything or tries to go back to the old text. m_count is not raised here; the callers
    // do that after kLurOk. Appending 6 to 1.3 with a dot: old 3, extra 2, expected 5.
    size_t old = m_text.length();
    size_t extra = n + (dot ? 1 : 0);
    size_t expected = old + extra;
    if (expected < old)
        return kLurNoMemory;
    // Strictly less, as one byte of the allocation is left for the terminator.
    if (expected < m_text.alloc_size()) {
        // It fits: neither append can fail, and bytes that lie in our own
        // buffer stay where they are.
        if (dot)
            m_text.append_char('.');
        m_text.append(bytes, n);
        return kLurOk;
    }
    if (old == 0 && !dot) {
        // Nothing to lose: a failed first allocation leaves the text empty.
        m_text.append(bytes, n);
        return m_text.length() == expected ? kLurOk : kLurNoMemory;
    }
    // Growing: the text gives up its buffer when an allocation fails, so it is
    // kept aside to be put back, and bytes from our own buffer are read from
    // the copy.
    CLurText backup(m_text.c_str(), old);
    if (backup.length() != old)
        return kLurNoMemory;
    // Takes the same offset in the copy: growing may free the buffer that bytes points into, as
    // when an OID is appended to itself.
    if (points_into(bytes, m_text.c_str(), old))
        bytes = backup.c_str() + (bytes - m_text.c_str());
    if (dot)
        m_text.append_char('.');
    if (m_text.length() == old + (dot ? 1 : 0))
        m_text.append(bytes, n);
    if (m_text.length() == expected)
        return kLurOk;
    m_text.assign(backup.c_str(), old);
    if (m_text.length() != old)
        m_count = 0;   // not even the old text could be put back
    return kLurNoMemory;
}

// The resulting length tells whether assign worked. n is explicit, so bytes need no terminator.
// Unlike append_raw, this keeps no copy of the old text to put back after a failure, hence the
// count of 0.
ELurStatus CLusOid::replace_text(const char *bytes, size_t n)
{
    m_text.assign(bytes, n);
    if (m_text.length() != n) {
        m_count = 0;
        return kLurNoMemory;
    }
    m_count = kNotCounted;
    return kLurOk;
}

size_t CLusOid::part_start(size_t i) const
{
    const char *text = m_text.c_str();
    size_t length = m_text.length();
    size_t position = 0;
    for (size_t k = 0; k < i; ++k) {
        const void *hit = memchr(text + position, '.', length - position);
        if (hit == nullptr)
            return CLurText::npos;
        position = static_cast<size_t>(static_cast<const char *>(hit) - text) + 1;
    }
    return position;
}

size_t CLusOid::front_length(size_t count) const
{
    if (count == 0)
        return 0;
    if (count >= get_length())
        return m_text.length();
    return part_start(count) - 1;
}

// ---- ILusSnmpValue -------------------------------------------------------

ELurStatus CLusOid::accept(ILusValueVisitor *visitor)
{
    if (visitor == nullptr)
        return kLurBadArgument;
    return visitor->visit_oid(this);
}

ILusSnmpValue *CLusOid::clone(ELurStatus *status) const
{
    return clone_oid(status);
}

ELurStatus CLusOid::assign(const ILusSnmpValue *other)
{
    if (other == nullptr || other->get_type() != kSmiObjectId)
        return kLurBadArgument;
    const CLusOid *source = oid_of(other);
    if (source == nullptr)
        return kLurBadArgument;
    if (source == this)
        return kLurOk;
    ELurStatus status = replace_text(source->m_text.c_str(), source->m_text.length());
    if (status == kLurOk)
        m_count = source->m_count;   // exact or not counted, either way right
    return status;
}

void CLusOid::clear()
{
    m_text.clear();
    m_count = 0;
}

ELusSmiType CLusOid::get_type() const
{
    return kSmiObjectId;
}

bool CLusOid::equals(const ILusSnmpValue *other) const
{
    if (other == nullptr || other->get_type() != kSmiObjectId)
        return false;
    const CLusOid *source = oid_of(other);
    return source != nullptr && source->m_text.length() == m_text.length() &&
           memcmp(source->m_text.c_str(), m_text.c_str(), m_text.length()) == 0;
}

ILusOid *CLusOid::as_oid() const
{
    return const_cast<CLusOid *>(this);
}

// Each id gets a pointer of its own type, since a void pointer must be cast back to the type it
// was made from; oid_of counts on a CLusOid for kLusIdOidClass.
void CLusOid::query(uint32_t id, void **out) const
{
    if (out == nullptr)
        return;
    CLusOid *self = const_cast<CLusOid *>(this);
    if (id == kLusIdOid)
        *out = static_cast<ILusOid *>(self);
    else if (id == kLusIdOidClass)
        *out = self;
    else
        CLusSnmpValue::query(id, out);
}

// set_text, set_bytes and append_text store what they are given unchecked; this is the way to test
// the result.
bool CLusOid::is_valid() const
{
    return is_valid_text(m_text.c_str(), m_text.length());
}

uint32_t CLusOid::get_uint(ELurStatus *status) const
{
    lur_set_status(status, kLurOk);
    const char *text = m_text.c_str();
    return lus_read_decimal32(text, text + m_text.length());
}

ELurStatus CLusOid::write_text(ILurByteString *out) const
{
    if (out == nullptr)
        return kLurBadArgument;
    return out->assign(m_text.c_str(), m_text.length());
}

// Returns the text characters, not binary sub-identifiers. The pointer is a view that the next
// change of the text may invalidate. compare and append_oid use it to read the other OID.
const unsigned char *CLusOid::get_bytes(size_t *length, ELurStatus *status) const
{
    if (length == nullptr) {
        lur_set_status(status, kLurBadArgument);
        return nullptr;
    }
    *length = m_text.length();
    lur_set_status(status, kLurOk);
    return reinterpret_cast<const unsigned char *>(m_text.c_str());
}

ELurStatus CLusOid::set_uint(uint32_t value)
{
    char digits[kLusUint32Digits];
    ELurStatus status = replace_text(digits, lus_format_uint32(value, digits));
    if (status == kLurOk)
        m_count = 1;
    return status;
}

ELurStatus CLusOid::set_text(const char *text)
{
    if (text == nullptr) {
        clear();
        return kLurOk;
    }
    return replace_text(text, strlen(text));
}

ELurStatus CLusOid::set_bytes(const void *data, size_t length)
{
    if (data == nullptr)
        return kLurBadArgument;
    return replace_text(static_cast<const char *>(data), length);
}

// Counting is put off until someone asks and the result is kept, so m_count changes even in this
// const method. append_subid and append_oid can then add to a known count without a new scan.
size_t CLusOid::get_length() const
{
    if (m_count == kNotCounted)
        m_count = count_parts(m_text.c_str(), m_text.length());
    return m_count;
}

size_t CLusOid::get_index_length(bool implied) const
{
    return get_length() + (implied ? 0 : 1);
}

uint32_t CLusOid::get_subid(size_t position, ELurStatus *status) const
{
    // An empty OID and a position past the end are told apart by status, kLurNotInitialized
    // against kLurNotFound; the returned value is all ones for both.
    if (m_text.empty()) {
        lur_set_status(status, kLurNotInitialized);
        return 0xFFFFFFFFu;
    }
    if (position >= get_length()) {
        lur_set_status(status, kLurNotFound);
        return 0xFFFFFFFFu;
    }
    size_t start = part_start(position);
    lur_set_status(status, kLurOk);
    const char *text = m_text.c_str();
    // The limit is the end of the whole text, so stopping at the next dot is left to
    // lus_read_decimal32.
    return lus_read_decimal32(text + start, text + m_text.length());
}

ELurStatus CLusOid::append_to_index(ILusOid *oid, bool implied) const
{
    if (oid == nullptr)
        return kLurBadArgument;
    if (oid_of(oid) == this) {
        // Our own index form after ourselves: the parts are read from a copy,
        // as the count lands in front of them first.
        ELurStatus status = kLurOk;
        ILusOid *copy = clone_oid(&status);
        if (copy == nullptr)
            return status;
        // The copy is another object, so this call takes the plain path below and does not recurse
        // again: 1.3 becomes 1.3.2.1.3.
        status = copy->append_to_index(oid, implied);
        copy->release();
        return status;
    }
    if (!implied) {
        ELurStatus status = oid->append_subid(static_cast<uint32_t>(get_length()));
        if (status != kLurOk)
            return status;
    }
    return oid->append_oid(this);
}

ELurStatus CLusOid::to_index(ILusOid *oid, bool implied) const
{
    if (oid == nullptr)
        return kLurBadArgument;
    if (oid_of(oid) != this) {
        oid->clear();
        return append_to_index(oid, implied);
    }
    // Writing our own index form into ourselves: write it from a copy, as
    // the target is cleared first.
    ELurStatus status = kLurOk;
    ILusOid *copy = clone_oid(&status);
    if (copy == nullptr)
        return status;
    status = copy->to_index(oid, implied);
    copy->release();
    return status;
}

ELurStatus CLusOid::from_index(const ILusOid *oid, bool implied, uint32_t count)
{
    if (oid == nullptr)
        return kLurBadArgument;
    if (oid_of(oid) == this) {
        // Reading our own sub-identifiers: read from a copy, as we are cleared.
        ELurStatus status = kLurOk;
        ILusOid *source = clone_oid(&status);
        if (source == nullptr)
            return status;
        status = from_index(source, implied, count);
        source->release();
        return status;
    }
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
        n = count == kLusAllSubids ? available : count;
    }
    for (size_t i = 0; i < n; ++i) {
        ELurStatus status = kLurOk;
        uint32_t subid = oid->get_subid(first + i, &status);
        if (status != kLurOk)
            return status;
        if ((status = append_subid(subid)) != kLurOk)
            return status;
    }
    return kLurOk;
}

// ---- ILusOid -------------------------------------------------------------

ILusOid *CLusOid::clone_oid(ELurStatus *status) const
{
    CLusOid *copy = new (std::nothrow) CLusOid();
    if (copy == nullptr) {
        lur_set_status(status, kLurNoMemory);
        return nullptr;
    }
    ELurStatus result = copy->assign(this);
    if (result != kLurOk) {
        copy->release();
        lur_set_status(status, result);
        return nullptr;
    }
    lur_set_status(status, kLurOk);
    return copy;
}

// Walks both texts to the first difference. The dot test separates a real prefix from shared
// digits: 1.3.6 against 1.3 gives kOidHasPrefix, but 1.36 against 1.3 gives kOidAfter, since the 6
// continues a number.
ELusOidRelation CLusOid::compare_text(const char *text, ELurStatus *status) const
{
    if (text == nullptr) {
        lur_set_status(status, kLurBadArgument);
        return kOidCompareFailed;
    }
    lur_set_status(status, kLurOk);
    const char *mine = m_text.c_str();
    size_t length = m_text.length();
    for (size_t i = 0;; ++i) {
        bool mine_done = i >= length;
        bool other_done = text[i] == '\0';
        if (mine_done && other_done)
            return kOidEqual;
        if (other_done)
            return mine[i] == '.' ? kOidHasPrefix : kOidAfter;
        if (mine_done)
            return text[i] == '.' ? kOidIsPrefix : kOidBefore;
        if (mine[i] != text[i]) {
            // The order is that of the characters. A dot sorts below the digits, so 1.3 comes
            // before 13. The casts give the same order whether or not plain char is signed.
            signed char a = static_cast<signed char>(mine[i]);
            signed char b = static_cast<signed char>(text[i]);
            return a > b ? kOidAfter : kOidBefore;
        }
    }
}

ELusOidRelation CLusOid::compare(const ILusOid *other, ELurStatus *status) const
{
    if (other == nullptr) {
        lur_set_status(status, kLurBadArgument);
        return kOidCompareFailed;
    }
    size_t length = 0;
    const unsigned char *text = other->get_bytes(&length, nullptr);
    return compare_text(reinterpret_cast<const char *>(text), status);
}

ELurStatus CLusOid::remove_prefix_text(const char *text)
{
    if (text == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    ELusOidRelation relation = compare_text(text, &status);
    if (status != kLurOk)
        return status;
    if (relation != kOidEqual && relation != kOidHasPrefix)
        return kLurBadArgument;
    return erase(0, count_parts(text, strlen(text)));
}

ELurStatus CLusOid::remove_prefix(const ILusOid *other)
{
    if (other == nullptr)
        return kLurBadArgument;
    size_t length = 0;
    const unsigned char *text = other->get_bytes(&length, nullptr);
    ELurStatus status = kLurOk;
    ELusOidRelation relation = compare_text(reinterpret_cast<const char *>(text), &status);
    if (status != kLurOk)
        return status;
    if (relation != kOidEqual && relation != kOidHasPrefix)
        return kLurBadArgument;
    return erase(0, other->get_length());
}

ELurStatus CLusOid::append_text(const char *text)
{
    if (text == nullptr || *text == '\0')
        return kLurOk;
    // The dot is asked for only when there is something before it. The text may bring several
    // parts, so the count is dropped, not raised by 1.
    ELurStatus status = append_raw(!m_text.empty(), text, strlen(text));
    if (status == kLurOk)
        m_count = kNotCounted;
    return status;
}

ELurStatus CLusOid::append_subid(uint32_t subid)
{
    char digits[kLusUint32Digits];
    ELurStatus status = append_raw(!m_text.empty(), digits, lus_format_uint32(subid, digits));
    // An unknown count stays unknown, as adding 1 to the kNotCounted mark would make it look like
    // a real count.
    if (status == kLurOk && m_count != kNotCounted)
        ++m_count;
    return status;
}

ELurStatus CLusOid::append_oid(const ILusOid *other)
{
    if (other == nullptr)
        return kLurBadArgument;
    size_t length = 0;
    const unsigned char *bytes = other->get_bytes(&length, nullptr);
    if (length == 0)
        return kLurOk;
    size_t added = other->get_length();
    ELurStatus status = append_raw(!m_text.empty(), reinterpret_cast<const char *>(bytes), length);
    if (status == kLurOk && m_count != kNotCounted)
        m_count += added;
    return status;
}

ELurStatus CLusOid::append_index_text(const char *text, ELusSmiType tag, bool implied)
{
    if (text == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    ILusSnmpValue *value = lus_create_value(tag, &status);
    if (value == nullptr)
        return status;
    status = value->set_text(text);
    if (status == kLurOk)
        status = append_index(value, implied);
    value->release();
    return status;
}

ELurStatus CLusOid::append_index(const ILusSnmpValue *value, bool implied)
{
    if (value == nullptr)
        return kLurBadArgument;
    return value->append_to_index(this, implied);
}

ILusOid *CLusOid::take_front(size_t count, ELurStatus *status)
{
    CLusOid *front = new (std::nothrow) CLusOid();
    if (front == nullptr) {
        lur_set_status(status, kLurNoMemory);
        return nullptr;
    }
    ELurStatus result = take_front_into(front, count);
    if (result != kLurOk) {
        front->release();
        lur_set_status(status, result);
        return nullptr;
    }
    lur_set_status(status, kLurOk);
    return front;
}

// The destination is filled before anything is erased, so a failed copy leaves this OID whole. A
// count beyond the end takes all parts.
ELurStatus CLusOid::take_front_into(ILusOid *destination, size_t count)
{
    if (destination == nullptr)
        return kLurBadArgument;
    size_t length = front_length(count);
    ELurStatus status = kLurOk;
    CLusOid *target = const_cast<CLusOid *>(oid_of(destination));
    if (target != nullptr && target != this) {
        status = target->replace_text(m_text.c_str(), length);
    } else {
        // set_text wants a terminated text: copy the front out first.
        char *front = new (std::nothrow) char[length + 1];
        if (front == nullptr)
            return kLurNoMemory;
        memcpy(front, m_text.c_str(), length);
        front[length] = '\0';
        status = destination->set_text(front);
        delete[] front;
    }
    if (status != kLurOk)
        return status;
    // erase refuses an empty text, but taking the front of an empty OID is allowed and gives an
    // empty result.
    if (!m_text.empty())
        erase(0, count);
    return kLurOk;
}

uint32_t CLusOid::take_first_subid(ELurStatus *status)
{
    ELurStatus result = kLurOk;
    uint32_t subid = get_subid(0, &result);
    if (result != kLurOk) {
        lur_set_status(status, result);
        return 0xFFFFFFFFu;
    }
    erase(0, 1);
    lur_set_status(status, kLurOk);
    return subid;
}

ILurByteString *CLusOid::take_front_text(size_t count, ELurStatus *status)
{
    ILurByteString *front = lur_create_byte_string(nullptr, 0, status);
    if (front == nullptr)
        return nullptr;
    ELurStatus result = take_front_text_into(front, count);
    if (result != kLurOk) {
        front->destroy();
        lur_set_status(status, result);
        return nullptr;
    }
    lur_set_status(status, kLurOk);
    return front;
}

ELurStatus CLusOid::take_front_text_into(ILurByteString *destination, size_t count)
{
    if (destination == nullptr)
        return kLurBadArgument;
    ELurStatus status = destination->assign(m_text.c_str(), front_length(count));
    if (status != kLurOk)
        return status;
    if (!m_text.empty())
        erase(0, count);
    return kLurOk;
}

ILusSnmpValue *CLusOid::take_index(ELusSmiType tag, ELurStatus *status, bool implied,
                                   uint32_t count)
{
    ILusSnmpValue *value = lus_create_value(tag, status);
    if (value == nullptr)
        return nullptr;
    ELurStatus result = take_index_into(value, implied, count);
    if (result != kLurOk) {
        value->release();
        lur_set_status(status, result);
        return nullptr;
    }
    lur_set_status(status, kLurOk);
    return value;
}

ELurStatus CLusOid::take_index_into(ILusSnmpValue *value, bool implied, uint32_t count)
{
    if (value == nullptr)
        return kLurBadArgument;
    // Decodes first and erases after, so the index parts remain when decoding fails.
    ELurStatus status = value->from_index(this, implied, count);
    if (status != kLurOk)
        return status;
    // An explicit count is removed as given; otherwise the value says how long its index form is.
    // For 3.97.98.99.7 read as an octet string that is 3 + 1 = 4 parts, which leaves 7.
    size_t read = (implied && count != kLusAllSubids) ? count : value->get_index_length(implied);
    return erase(0, read);
}

// Removes count parts starting at part first, or all from there on when the count is kLusToEnd or
// too large. An empty text and a start past the end are refused with no change.
ELurStatus CLusOid::erase(size_t first, size_t count)
{
    if (m_text.empty())
        return kLurBadArgument;
    size_t start = part_start(first);
    if (start == CLurText::npos)
        return kLurBadArgument;
    size_t total = get_length();
    bool to_end = count == kLusToEnd || count >= total - first;
    if (first == 0) {
        if (to_end) {
            m_text.clear();
        } else {
            // The dot after the last removed part goes with it.
            m_text.erase(0, part_start(count));
        }
    } else {
        // The dot before the first removed part goes; the one before the
        // first kept part stays.
        size_t from = start - 1;
        if (to_end)
            m_text.erase(from);
        else
            m_text.erase(from, part_start(first + count) - 1 - from);
    }
    m_count = total - (to_end ? total - first : count);
    return kLurOk;
}

// Like take_index, but const: the sub-identifiers stay, and there is no count to limit an implied
// read.
ILusSnmpValue *CLusOid::get_index(ELusSmiType tag, ELurStatus *status, bool implied) const
{
    ILusSnmpValue *value = lus_create_value(tag, status);
    if (value == nullptr)
        return nullptr;
    ELurStatus result = get_index_into(value, implied);
    if (result != kLurOk) {
        value->release();
        lur_set_status(status, result);
        return nullptr;
    }
    lur_set_status(status, kLurOk);
    return value;
}

ELurStatus CLusOid::get_index_into(ILusSnmpValue *value, bool implied) const
{
    if (value == nullptr)
        return kLurBadArgument;
    return value->from_index(this, implied, kLusAllSubids);
}

// The counterpart of get_index: the value replaces this OID by its index form. CLusOid::to_index
// copes with the value being this same OID.
ELurStatus CLusOid::set_from_index(const ILusSnmpValue *value, bool implied)
{
    if (value == nullptr)
        return kLurBadArgument;
    return value->to_index(this, implied);
}

// ---- creation ------------------------------------------------------------

ILusOid *lus_create_oid(ELurStatus *status)
{
    CLusOid *oid = new (std::nothrow) CLusOid();
    lur_set_status(status, oid != nullptr ? kLurOk : kLurNoMemory);
    return oid;
}

ILusOid *lus_create_oid_from_text(const char *text, ELurStatus *status)
{
    // Null counts as empty, which is valid, and set_text then clears; the result is an empty OID,
    // not an error.
    size_t length = text != nullptr ? strlen(text) : 0;
    if (!CLusOid::is_valid_text(text, length)) {
        lur_set_status(status, kLurBadArgument);
        return nullptr;
    }
    CLusOid *oid = new (std::nothrow) CLusOid();
    if (oid == nullptr) {
        lur_set_status(status, kLurNoMemory);
        return nullptr;
    }
    ELurStatus result = oid->set_text(text);
    if (result != kLurOk) {
        oid->release();
        lur_set_status(status, result);
        return nullptr;
    }
    lur_set_status(status, kLurOk);
    return oid;
}
