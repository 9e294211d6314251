/*
 * Holds the process-wide set of registered handles behind three static functions. Each function
 * turns away null and passes other pointers to one shared set, which takes its lock and then scans
 * or changes a growable array. Only pointers are stored and no handle is deleted here, so remove
 * leaves that to its caller.
 */
#include "CTIQHandleRegistry.h"

#include <string.h>
#include <new>
#include "CLurCriticalSection.h"

namespace {

// An unordered array of the registered handles: a process holds a few, so a
// scan is the cheapest lookup.
class CHandleSet {
public:
    CHandleSet() : m_handles(nullptr), m_count(0), m_capacity(0) {}
    ~CHandleSet() { delete[] m_handles; }

    // Duplicates are not checked: a handle added twice needs two removes.
    bool add(CTIQHandle *handle)
    {
        CLurLockGuard guard(m_lock);
        if (m_count == m_capacity && !grow())
            return false;
        m_handles[m_count++] = handle;
        return true;
    }

    CTIQHandle *find(const void *handle)
    {
        CLurLockGuard guard(m_lock);
        size_t at = index_of(handle);
        return at < m_count ? m_handles[at] : nullptr;
    }

    CTIQHandle *remove(const void *handle)
    {
        CLurLockGuard guard(m_lock);
        size_t at = index_of(handle);
        if (at >= m_count)
            return nullptr;
        CTIQHandle *found = m_handles[at];
        // The last entry fills the gap: removing index 0 of 3 moves entry 2 there and leaves a
        // count of 2.
        m_handles[at] = m_handles[--m_count];
        return found;
    }

private:
    CHandleSet(const CHandleSet &) = delete;
    CHandleSet &operator=(const CHandleSet &) = delete;

    // Only compares addresses: nothing behind an unknown pointer is read.
    size_t index_of(const void *handle) const
    {
        for (size_t i = 0; i < m_count; ++i) {
            if (m_handles[i] == handle)
                return i;
        }
        return m_count;
    }

    // Needs m_lock held. Capacity runs 0, 16, 32 and on; a failed allocation leaves the old array
    // intact.
    bool grow()
    {
        size_t capacity = m_capacity == 0 ? 16 : 2 * m_capacity;
        CTIQHandle **handles = new (std::nothrow) CTIQHandle *[capacity];
        if (handles == nullptr)
            return false;
        // On the first growth m_handles is null, which memcpy may not be given even for zero
        // bytes.
        if (m_count != 0)
            memcpy(handles, m_handles, m_count * sizeof(*handles));
        delete[] m_handles;
        m_handles = handles;
        m_capacity = capacity;
        return true;
    }

    CLurCriticalSection m_lock;
    CTIQHandle **m_handles;
    size_t m_count;
    size_t m_capacity;
};

CHandleSet g_handles;

}  // namespace

bool CTIQHandleRegistry::add(CTIQHandle *handle)
{
    return handle != nullptr && g_handles.add(handle);
}

CTIQHandle *CTIQHandleRegistry::find(const void *handle)
{
    return handle != nullptr ? g_handles.find(handle) : nullptr;
}

CTIQHandle *CTIQHandleRegistry::remove(const void *handle)
{
    return handle != nullptr ? g_handles.remove(handle) : nullptr;
}
