/*
 * Links and unlinks the nodes of a circular doubly linked list closed by a sentinel, so neither
 * operation needs a branch for an empty list or for either end.
 */
#include "ILurList.h"

CLurListRing::CLurListRing() : m_count(0)
{
    m_sentinel.prev = &m_sentinel;
    m_sentinel.next = &m_sentinel;
    m_sentinel.element = nullptr;
}

bool CLurListRing::insert_before(CLurListNode *before, void *element)
{
    CLurListNode *node = new (std::nothrow) CLurListNode;
    if (node == nullptr)
        return false;
    node->element = element;
    node->next = before;
    node->prev = before->prev;
    // Has to precede the next line, which overwrites the only path to the old predecessor.
    before->prev->next = node;
    before->prev = node;
    ++m_count;
    return true;
}

void *CLurListRing::remove(CLurListNode *node)
{
    node->prev->next = node->next;
    node->next->prev = node->prev;
    void *element = node->element;
    delete node;
    --m_count;
    return element;
}
