// CLurPtrVector: a vector of element pointers with an element policy, which
// decides how an element is given up (CLurOwningPolicy: slot 0 destroy,
// CLurReleasingPolicy: slot 1 release, or a policy of the user's own for plain
// records).  No lock; one owner at a time.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <new>
#include "ILurList.h"

template <class T, class Policy> class CLurPtrVector final {
public:
    CLurPtrVector() : m_begin(nullptr), m_end(nullptr), m_cap(nullptr) {}
    ~CLurPtrVector()
    {
        clear();
        delete[] m_begin;
    }

    // Releases every element, last first, and frees the vector (heap objects only).
    virtual void destroy() { delete this; }                                    // 0
    virtual bool empty() const { return m_begin == m_end; }                    // 1
    virtual size_t size() const { return static_cast<size_t>(m_end - m_begin); } // 2
    virtual T *at(uint32_t index) const                                        // 3: lent
    {
        return index < size() ? m_begin[index] : nullptr;
    }
    virtual T *front() const { return empty() ? nullptr : m_begin[0]; }        // 4: lent
    virtual void clear()                                                       // 5: keeps the array
    {
        while (!empty())
            pop_back();
    }
    virtual void pop_back()                                                    // 6
    {
        if (empty())
            return;
        T *element = *--m_end;
        m_policy.release(element);
    }
    // Appends; a null element (or one the policy refuses) is ignored.  False
    // when nothing was stored: the element then stays with the caller.
    virtual bool push_back(T *element)                                         // 7
    {
        if (element == nullptr)
            return false;
        if (m_end == m_cap && !grow())
            return false;
        T *stored = m_policy.adopt(element);
        if (stored == nullptr)
            return false;
        *m_end++ = stored;
        return true;
    }

    ILurElementPolicy<T> *get_policy() { return &m_policy; }

private:
    CLurPtrVector(const CLurPtrVector &) = delete;
    CLurPtrVector &operator=(const CLurPtrVector &) = delete;

    bool grow()
    {
        size_t count = size();
        size_t capacity = count == 0 ? 4 : count * 2;
        if (capacity < count || capacity > static_cast<size_t>(-1) / sizeof(T *))
            return false;
        T **array = new (std::nothrow) T *[capacity];
        if (array == nullptr)
            return false;
        for (size_t i = 0; i < count; ++i)
            array[i] = m_begin[i];
        delete[] m_begin;
        m_begin = array;
        m_end = array + count;
        m_cap = array + capacity;
        return true;
    }

    T **m_begin;
    T **m_end;
    T **m_cap;
    Policy m_policy;
};
