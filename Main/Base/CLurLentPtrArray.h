// CLurLentPtrArray: an ordered array of pointers the holder does not own
// (a logger's outputs, a group's children).  No lock; the owner locks.
#pragma once
#include <stddef.h>
#include <new>

template <class T> class CLurLentPtrArray final {
public:
    CLurLentPtrArray() : m_items(nullptr), m_size(0), m_capacity(0) {}
    ~CLurLentPtrArray() { delete[] m_items; }

    size_t size() const { return m_size; }
    T *at(size_t index) const { return index < m_size ? m_items[index] : nullptr; }
    bool contains(const T *item) const
    {
        for (size_t i = 0; i < m_size; ++i)
            if (m_items[i] == item)
                return true;
        return false;
    }
    // False when no memory; the array is unchanged then.
    bool push_back(T *item)
    {
        if (m_size == m_capacity && !grow())
            return false;
        m_items[m_size++] = item;
        return true;
    }
    // Removes the first equal pointer, keeping the order of the others.
    bool remove(const T *item)
    {
        for (size_t i = 0; i < m_size; ++i) {
            if (m_items[i] == item) {
                for (size_t j = i + 1; j < m_size; ++j)
                    m_items[j - 1] = m_items[j];
                --m_size;
                return true;
            }
        }
        return false;
    }
    void clear() { m_size = 0; }

private:
    CLurLentPtrArray(const CLurLentPtrArray &) = delete;
    CLurLentPtrArray &operator=(const CLurLentPtrArray &) = delete;

    bool grow()
    {
        size_t capacity = m_capacity == 0 ? 4 : m_capacity * 2;
        if (capacity > static_cast<size_t>(-1) / sizeof(T *))
            return false;
        T **items = new (std::nothrow) T *[capacity];
        if (items == nullptr)
            return false;
        for (size_t i = 0; i < m_size; ++i)
            items[i] = m_items[i];
        delete[] m_items;
        m_items = items;
        m_capacity = capacity;
        return true;
    }

    T **m_items;
    size_t m_size;
    size_t m_capacity;
};
