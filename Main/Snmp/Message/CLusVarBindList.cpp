/*
 * Keeps bindings in one contiguous array of owned pointers, bounded by begin, end and capacity
 * marks. The add methods end in insert, which makes room through reserve before it shifts
 * anything. The remove and pop methods go through take_at, which checks no range, so they test the
 * count first. copy_range clones bindings, while take_front moves the pointers themselves to a new
 * list.
 */
#include "CLusVarBindList.h"

#include <string.h>
#include <new>
#include "ILusVarBind.h"

ILusVarBindList *lus_create_varbind_list(ELurStatus *err)
{
    CLusVarBindList *list = new (std::nothrow) CLusVarBindList();
    lur_set_status(err, list != nullptr ? kLurOk : kLurNoMemory);
    return list;
}

ELurStatus lus_create_varbind_list_into(ILusVarBindList **out)
{
    if (out == nullptr)
        return kLurBadArgument;
    // On failure the caller's pointer becomes null and does not keep its former content.
    ELurStatus status = kLurOk;
    *out = lus_create_varbind_list(&status);
    return status;
}

CLusVarBindList::CLusVarBindList() : m_begin(nullptr), m_end(nullptr), m_cap(nullptr) {}

CLusVarBindList::~CLusVarBindList()
{
    for (ILusVarBind **p = m_begin; p != m_end; ++p)
        (*p)->release();
    delete[] m_begin;
}

void CLusVarBindList::release()
{
    delete this;
}

bool CLusVarBindList::reserve(size_t n)
{
    // Also answers reserve(0) on a new list, which then stays without an array.
    if (n <= static_cast<size_t>(m_cap - m_begin))
        return true;
    // Keeps the byte size below from overflowing. The old capacity is under n, so its double is
    // under 2 * n, which this limit covers as well.
    if (n > static_cast<size_t>(-1) / (2 * sizeof(ILusVarBind *)))
        return false;
    // Doubling keeps repeated appends cheap: from empty, the capacity goes 8, 16, 32. A first
    // reserve(20) gives exactly 20, and the 21st binding then gives 40.
    size_t capacity = static_cast<size_t>(m_cap - m_begin) * 2;
    if (capacity < n)
        capacity = n < 8 ? 8 : n;
    ILusVarBind **array = new (std::nothrow) ILusVarBind *[capacity];
    if (array == nullptr)
        return false;
    // Taken before m_begin changes, since count() is computed from m_begin and m_end.
    size_t used = count();
    if (used != 0)
        memcpy(array, m_begin, used * sizeof(ILusVarBind *));
    delete[] m_begin;
    m_begin = array;
    m_end = array + used;
    m_cap = array + capacity;
    return true;
}

void CLusVarBindList::truncate(size_t first)
{
    // Works from the back, so no pointer has to shift; nothing happens when first is at or past
    // the count.
    while (count() > first)
        (*--m_end)->release();
}

// Needs position <= count(). The list owns the binding only on kLurOk; after a failure it is still
// the caller's.
ELurStatus CLusVarBindList::insert(size_t position, ILusVarBind *varbind)
{
    if (varbind == nullptr)
        return kLurBadArgument;
    if (!reserve(count() + 1))
        return kLurNoMemory;
    // Computed after reserve, which may have moved the array.
    ILusVarBind **at = m_begin + position;
    memmove(at + 1, at, static_cast<size_t>(m_end - at) * sizeof(ILusVarBind *));
    *at = varbind;
    ++m_end;
    return kLurOk;
}

// A null name is refused, but a null value is allowed, because set turns it into a NULL value.
ELurStatus CLusVarBindList::insert_parts(size_t position, ILusOid *name, ILusSnmpValue *value)
{
    if (name == nullptr)
        return kLurBadArgument;
    // Room first, so that a failure leaves both parts with the caller.
    if (!reserve(count() + 1))
        return kLurNoMemory;
    ELurStatus status = kLurOk;
    ILusVarBind *varbind = lus_create_varbind(&status);
    if (varbind == nullptr)
        return status;
    status = varbind->set(name, value);
    if (status != kLurOk) {
        // set failed making the NULL value: the binding holds nothing.
        varbind->release();
        return status;
    }
    // Cannot fail here: the binding is non-null and the room is already reserved, so the adopted
    // parts are not lost.
    return insert(position, varbind);
}

ELurStatus CLusVarBindList::add_back(ILusOid *name, ILusSnmpValue *value)
{
    return insert_parts(count(), name, value);
}

ELurStatus CLusVarBindList::add_item_back(ILusVarBind *varbind)
{
    return insert(count(), varbind);
}

ELurStatus CLusVarBindList::add_front(ILusOid *name, ILusSnmpValue *value)
{
    return insert_parts(0, name, value);
}

ELurStatus CLusVarBindList::add_item_front(ILusVarBind *varbind)
{
    return insert(0, varbind);
}

// Needs index < count(). With 4 bindings and index 1, the last 2 pointers move down one place; the
// caller then owns the binding returned.
ILusVarBind *CLusVarBindList::take_at(size_t index)
{
    ILusVarBind **at = m_begin + index;
    ILusVarBind *varbind = *at;
    memmove(at, at + 1, static_cast<size_t>(m_end - at - 1) * sizeof(ILusVarBind *));
    --m_end;
    return varbind;
}

ELurStatus CLusVarBindList::remove_at(size_t index, ILusVarBind **out)
{
    if (index >= count())
        return kLurBadArgument;
    ILusVarBind *varbind = take_at(index);
    if (out != nullptr)
        *out = varbind;
    else
        varbind->release();
    return kLurOk;
}

bool CLusVarBindList::pop_front_parts(ILusOid **name, ILusSnmpValue **value)
{
    if (count() == 0)
        return false;
    ILusVarBind *varbind = take_at(0);
    // Empties the binding, so the release that follows frees only the shell. A null out-parameter
    // has its part released.
    varbind->detach(name, value);
    varbind->release();
    return true;
}

ILusVarBind *CLusVarBindList::pop_front()
{
    return count() == 0 ? nullptr : take_at(0);
}

ILusVarBind *CLusVarBindList::get_at(size_t index) const
{
    return index < count() ? m_begin[index] : nullptr;
}

ILusVarBindList *CLusVarBindList::clone(ELurStatus *err) const
{
    // copy_range refuses a start at or past the count, which for an empty list includes 0.
    if (count() == 0)
        return lus_create_varbind_list(err);
    return copy_range(0, count(), err);
}

bool CLusVarBindList::equals(const ILusVarBindList *other) const
{
    // Equal counts ensure that get_at below finds a binding for each index.
    if (other == nullptr || other->count() != count())
        return false;
    for (size_t i = 0; i < count(); ++i) {
        if (!m_begin[i]->equals(other->get_at(i)))
            return false;
    }
    return true;
}

ILusVarBindList *CLusVarBindList::copy_range(size_t first, size_t n, ELurStatus *err) const
{
    if (first >= count()) {
        lur_set_status(err, kLurBadArgument);
        return nullptr;
    }
    // Clipping by subtraction avoids overflow in first + n. With 5 bindings, first 3 and n 10, 2
    // are copied.
    size_t available = count() - first;
    if (n > available)
        n = available;
    CLusVarBindList *copy = new (std::nothrow) CLusVarBindList();
    if (copy == nullptr || !copy->reserve(n)) {
        delete copy;
        lur_set_status(err, kLurNoMemory);
        return nullptr;
    }
    for (size_t i = 0; i < n; ++i) {
        ELurStatus status = kLurOk;
        ILusVarBind *varbind = m_begin[first + i]->clone(&status);
        if (varbind == nullptr) {
            // m_end advances only after a successful clone, so this frees exactly the clones made
            // so far.
            copy->release();
            lur_set_status(err, status != kLurOk ? status : kLurNoMemory);
            return nullptr;
        }
        *copy->m_end++ = varbind;
    }
    lur_set_status(err, kLurOk);
    return copy;
}

ILusVarBindList *CLusVarBindList::take_front(size_t n, ELurStatus *err)
{
    if (n > count())
        n = count();
    // Everything the move needs is had before a binding leaves this list.
    CLusVarBindList *front = new (std::nothrow) CLusVarBindList();
    if (front == nullptr || !front->reserve(n)) {
        delete front;
        lur_set_status(err, kLurNoMemory);
        return nullptr;
    }
    // With 5 bindings and n 2, two pointers go to the new list and the other three slide down to
    // the start. Lowering m_end ends this list's ownership of the moved ones.
    if (n != 0) {
        memcpy(front->m_begin, m_begin, n * sizeof(ILusVarBind *));
        front->m_end = front->m_begin + n;
        memmove(m_begin, m_begin + n, (count() - n) * sizeof(ILusVarBind *));
        m_end -= n;
    }
    lur_set_status(err, kLurOk);
    return front;
}

void CLusVarBindList::set_status_at(int32_t status, intptr_t index)
{
    // The index comes from the network: anything outside 1..count, negative
    // numbers included, marks every binding as not the failing one.
    uint64_t position = static_cast<uint64_t>(static_cast<int64_t>(index));
    uint64_t n = static_cast<uint64_t>(count());
    // Positions count from 1. With 3 bindings, status 2 and index 2, the statuses become 100, 2,
    // 100; index 0 gives 100 three times.
    for (uint64_t i = 0; i < n; ++i)
        m_begin[i]->set_status(i + 1 == position ? status : kLusVarBindOtherStatus);
}

void CLusVarBindList::set_status_all(int32_t status)
{
    for (ILusVarBind **p = m_begin; p != m_end; ++p)
        (*p)->set_status(status);
}
