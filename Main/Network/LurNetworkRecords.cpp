/*
 * Builds and frees the heap records that the route, interface and address lists own. An append
 * copies the caller's data, and the copy passes to the list only when push_back succeeds, so each
 * failure path frees it here. The lists later give records up through the lur_free_record
 * overloads.
 */
#include "LurNetworkRecords.h"

#include <string.h>
#include <new>

void lur_free_record(LurRouteEntry *entry) { delete entry; }

void lur_free_record(LurInterfaceEntry *entry)
{
    if (entry != nullptr)
        delete[] entry->description;
    delete entry;
}

void lur_free_record(LurAddressEntry *entry) { delete entry; }

namespace {

// Copies member by member, which suits records without owned pointers; an interface record would
// end up sharing its description and takes lur_append_interface instead.
template <class List, class T> ELurStatus append_copy(List *list, const T &entry)
{
    T *copy = new (std::nothrow) T(entry);
    if (copy == nullptr)
        return kLurNoMemory;
    if (!list->push_back(copy)) {
        lur_free_record(copy);
        return kLurNoMemory;
    }
    return kLurOk;
}

}  // namespace

ELurStatus lur_append_record(LurRouteList *list, const LurRouteEntry &entry) { return append_copy(list, entry); }

ELurStatus lur_append_record(LurAddressList *list, const LurAddressEntry &entry) { return append_copy(list, entry); }

ELurStatus lur_append_interface(LurInterfaceList *list, const void *description, size_t length, int32_t if_index,
                                int32_t type)
{
    LurInterfaceEntry *entry = new (std::nothrow) LurInterfaceEntry();
    if (entry == nullptr)
        return kLurNoMemory;
    entry->description = new (std::nothrow) char[length + 1];
    entry->if_index = if_index;
    entry->type = type;
    if (entry->description == nullptr) {
        lur_free_record(entry);
        return kLurNoMemory;
    }
    // An empty description may come with a null pointer, so memcpy is skipped.
    if (length != 0)
        memcpy(entry->description, description, length);
    entry->description[length] = '\0';
    if (!list->push_back(entry)) {
        lur_free_record(entry);
        return kLurNoMemory;
    }
    return kLurOk;
}

uint32_t lur_ipv4_from_network(uint32_t value)
{
    // Reading bytes in address order works on either endianness: C0 A8 00 0A gives 0xC0A8000A,
    // 192.168.0.10.
    unsigned char b[4];
    memcpy(b, &value, 4);
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}
