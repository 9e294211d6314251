// ILurList: a list of interface pointers with an element policy and iterator
// objects.  One interface per element type, all with the same slots.
//
// Lists take no lock.  Null is never stored.  Removing an element through the
// list while an iterator points at it invalidates that iterator; detach_at is
// the one way to remove during a walk:
//
//     ILurListIterator *it = list->create_iterator(&err);
//     for (T *e; (e = list->get_at(it)) != nullptr; list->advance(it)) ...
//     list->release_iterator(it);
//
// An owning list is made with one line where the element type is complete:
//
//     ILusPduList *lus_create_pdu_list(ELurStatus *err)
//     { return lur_create_owning_list<ILusPdu>(err); }
#pragma once
#include <stddef.h>
#include <new>
#include "ELurStatus.h"

// What a list or vector does with an element when it takes and gives it up.
template <class T> class ILurElementPolicy {
public:
    virtual T *adopt(T *element) = 0;      // 0: the pointer to store, null refuses
    virtual void release(T *element) = 0;  // 1
protected:
    ~ILurElementPolicy() {}
};

// The list owns its elements and destroys them through their slot 0 (destroy).
template <class T> class CLurOwningPolicy final : public ILurElementPolicy<T> {
public:
    T *adopt(T *element) override { return element; }
    void release(T *element) override { element->destroy(); }
};

// The list only refers to its elements.
template <class T> class CLurNonOwningPolicy final : public ILurElementPolicy<T> {
public:
    T *adopt(T *element) override { return element; }
    void release(T *) override {}
};

// The container owns its elements and gives them up through their slot 1
// (release), as reference-counted and value objects are freed.
template <class T> class CLurReleasingPolicy final : public ILurElementPolicy<T> {
public:
    T *adopt(T *element) override { return element; }
    void release(T *element) override { element->release(); }
};

// One node of a list's ring; the sentinel holds no element.
struct CLurListNode {
    CLurListNode *prev;
    CLurListNode *next;
    void *element;
};

// A position in a list, made by ILurList::create_iterator and freed by its
// user (ILurList::release_iterator or release).
class ILurListIterator {
public:
    virtual void release() = 0;          // 0: deletes the iterator
    virtual ~ILurListIterator() {}       // 1
};

class CLurListIterator final : public ILurListIterator {
public:
    explicit CLurListIterator(CLurListNode *node) : m_node(node) {}
    void release() override { delete this; }
    CLurListNode *m_node;                // the list's sentinel means "at the end"
};

template <class T> class ILurList {
public:
    virtual ELurStatus add_front(T *element) = 0;                               // 0
    virtual ELurStatus add_back(T *element) = 0;                                // 1
    virtual void remove_front() = 0;                                            // 2
    virtual void remove_back() = 0;                                             // 3
    virtual void remove_all() = 0;                                              // 4
    virtual size_t count() const = 0;                                           // 5
    virtual ILurListIterator *create_iterator(ELurStatus *err = nullptr) = 0;   // 6
    virtual void rewind(ILurListIterator *it) = 0;                              // 7
    virtual void release_iterator(ILurListIterator *it) = 0;                    // 8
    virtual T *get_at(ILurListIterator *it) = 0;                                // 9: lent
    virtual void advance(ILurListIterator *it) = 0;                             // 10
    virtual void detach_at(ILurListIterator *it) = 0;                           // 11
    virtual ILurElementPolicy<T> *get_policy() = 0;                             // 12
    virtual void destroy() = 0;                                                 // 13
protected:
    ~ILurList() {}
};

// Node handling shared by every list instance (ILurList.cpp).
class CLurListRing {
public:
    CLurListRing();
    bool empty() const { return m_sentinel.next == &m_sentinel; }
    size_t count() const { return m_count; }
    CLurListNode *first() { return m_sentinel.next; }
    CLurListNode *last() { return m_sentinel.prev; }
    CLurListNode *end() { return &m_sentinel; }
    // Links a new node holding element before 'before'; false when no node.
    bool insert_before(CLurListNode *before, void *element);
    // Unlinks and frees node (never the sentinel); returns its element.
    void *remove(CLurListNode *node);
private:
    CLurListRing(const CLurListRing &) = delete;
    CLurListRing &operator=(const CLurListRing &) = delete;
    CLurListNode m_sentinel;
    size_t m_count;
};

// The generic list.  It may be built in place as a member of its owner (its
// destructor then releases the remaining elements) or on the heap through
// lur_create_list, in which case destroy frees it.
template <class T, class Policy> class CLurList final : public ILurList<T> {
public:
    CLurList() {}
    ~CLurList() { remove_all(); }

    ELurStatus add_front(T *element) override { return add(m_ring.first(), element); }
    ELurStatus add_back(T *element) override { return add(m_ring.end(), element); }
    void remove_front() override
    {
        if (!m_ring.empty())
            m_policy.release(static_cast<T *>(m_ring.remove(m_ring.first())));
    }
    void remove_back() override
    {
        if (!m_ring.empty())
            m_policy.release(static_cast<T *>(m_ring.remove(m_ring.last())));
    }
    void remove_all() override
    {
        while (!m_ring.empty())
            remove_front();
    }
    size_t count() const override { return m_ring.count(); }
    ILurListIterator *create_iterator(ELurStatus *err = nullptr) override
    {
        CLurListIterator *it = new (std::nothrow) CLurListIterator(m_ring.first());
        lur_set_status(err, it != nullptr ? kLurOk : kLurNoMemory);
        return it;
    }
    void rewind(ILurListIterator *it) override
    {
        if (it != nullptr)
            node_of(it) = m_ring.first();
    }
    void release_iterator(ILurListIterator *it) override
    {
        if (it != nullptr)
            it->release();
    }
    T *get_at(ILurListIterator *it) override
    {
        if (it == nullptr || node_of(it) == m_ring.end())
            return nullptr;
        return static_cast<T *>(node_of(it)->element);
    }
    void advance(ILurListIterator *it) override
    {
        if (it != nullptr && node_of(it) != m_ring.end())
            node_of(it) = node_of(it)->next;
    }
    void detach_at(ILurListIterator *it) override
    {
        if (it == nullptr || m_ring.empty() || node_of(it) == m_ring.end())
            return;
        CLurListNode *next = node_of(it)->next;
        m_ring.remove(node_of(it));
        node_of(it) = next;
    }
    ILurElementPolicy<T> *get_policy() override { return &m_policy; }
    void destroy() override { delete this; }

private:
    ELurStatus add(CLurListNode *before, T *element)
    {
        if (element == nullptr)
            return kLurBadArgument;
        T *stored = m_policy.adopt(element);
        if (stored == nullptr)
            return kLurNoMemory;
        return m_ring.insert_before(before, stored) ? kLurOk : kLurNoMemory;
    }
    static CLurListNode *&node_of(ILurListIterator *it)
    {
        return static_cast<CLurListIterator *>(it)->m_node;
    }

    CLurListRing m_ring;
    Policy m_policy;
};

template <class T> using CLurOwningList = CLurList<T, CLurOwningPolicy<T>>;
template <class T> using CLurNonOwningList = CLurList<T, CLurNonOwningPolicy<T>>;

// Makes an empty heap list; null and kLurNoMemory when it cannot be allocated.
template <class T, class Policy> ILurList<T> *lur_create_list(ELurStatus *err = nullptr)
{
    CLurList<T, Policy> *list = new (std::nothrow) CLurList<T, Policy>();
    lur_set_status(err, list != nullptr ? kLurOk : kLurNoMemory);
    return list;
}

template <class T> ILurList<T> *lur_create_owning_list(ELurStatus *err = nullptr)
{
    return lur_create_list<T, CLurOwningPolicy<T>>(err);
}

// The list instances of the other areas.  Their factories (lus_create_packet_list,
// lus_create_pdu_list, lur_create_network_address_list) live with the element
// types, where the owning policy can call the element's destroy.
class ILusSnmpPacket;
class ILusPdu;
class ILurNetworkAddress;
class ILusTranslatorFactory;
class ILurLogOutput;
typedef ILurList<ILusSnmpPacket> ILusSnmpPacketList;
typedef ILurList<ILusPdu> ILusPduList;
typedef ILurList<ILurNetworkAddress> ILurNetworkAddressList;
typedef ILurList<ILusTranslatorFactory> ILusTranslatorFactoryList;   // non-owning
typedef ILurList<ILurLogOutput> ILurLogOutputList;                   // non-owning
