// CTIQRecordList: a growable list of fixed-size records (plain structures
// copied whole), as the device-information reader keeps the last reading of
// each table.  Storage comes from non-throwing allocations; an append that
// cannot grow the list answers false and leaves it as it was.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <new>
#include "ELurStatus.h"

template <class T> class CTIQRecordList final {
public:
    CTIQRecordList() : m_records(nullptr), m_count(0), m_capacity(0) {}
    ~CTIQRecordList() { delete[] m_records; }

    size_t count() const { return m_count; }

    // Empties the list and frees its storage.
    void clear()
    {
        delete[] m_records;
        m_records = nullptr;
        m_count = 0;
        m_capacity = 0;
    }

    bool append(const T &record)
    {
        if (m_count == m_capacity && !grow())
            return false;
        memcpy(&m_records[m_count], &record, sizeof(T));
        ++m_count;
        return true;
    }

    // Lent; null for an index not below the count.
    T *at(size_t index) { return index < m_count ? &m_records[index] : nullptr; }
    const T *at(size_t index) const { return index < m_count ? &m_records[index] : nullptr; }

    // Copies record index (taken as unsigned, so -1 is far out of range)
    // whole into out: kLurIndexOutOfRange (nothing copied) when the index is
    // not below the count, kLurBadArgument for a null out.
    ELurStatus copy_out(int32_t index, T *out) const
    {
        if (out == nullptr)
            return kLurBadArgument;
        const T *record = at(static_cast<uint32_t>(index));
        if (record == nullptr)
            return kLurIndexOutOfRange;
        memcpy(out, record, sizeof(T));
        return kLurOk;
    }

private:
    CTIQRecordList(const CTIQRecordList &) = delete;
    CTIQRecordList &operator=(const CTIQRecordList &) = delete;

    bool grow()
    {
        size_t capacity = m_capacity == 0 ? 8 : m_capacity * 2;
        if (capacity < m_capacity || capacity > static_cast<size_t>(-1) / sizeof(T))
            return false;
        T *records = new (std::nothrow) T[capacity];
        if (records == nullptr)
            return false;
        if (m_count != 0)
            memcpy(records, m_records, m_count * sizeof(T));
        delete[] m_records;
        m_records = records;
        m_capacity = capacity;
        return true;
    }

    T *m_records;
    size_t m_count;
    size_t m_capacity;
};
