// The records of the local network information: routes, interfaces and
// addresses as the routing, interface and address tables give them, and
// the lists that own them.  IPv4 values are unsigned host-order numbers
// with the first dotted part most significant.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "CLurPtrVector.h"
#include "ELurStatus.h"

struct LurRouteEntry {
    uint32_t destination;
    uint32_t mask;
    uint32_t next_hop;
    int32_t type;            // the route type as the table delivers it
    int32_t if_index;
};

struct LurInterfaceEntry {
    char *description;       // owned, NUL-terminated
    int32_t if_index;
    int32_t type;
};

struct LurAddressEntry {
    int32_t if_index;
    uint32_t mask;
    uint32_t broadcast;      // the table's broadcast column, not converted
    uint32_t address;
};

// Frees a record (an interface record's description first).
void lur_free_record(LurRouteEntry *entry);
void lur_free_record(LurInterfaceEntry *entry);
void lur_free_record(LurAddressEntry *entry);

// The element policy of the record lists: a record is stored as it is and
// freed when the list gives it up.
template <class T> class CLurRecordPolicy final : public ILurElementPolicy<T> {
public:
    T *adopt(T *element) override { return element; }
    void release(T *element) override { lur_free_record(element); }
};

typedef CLurPtrVector<LurRouteEntry, CLurRecordPolicy<LurRouteEntry> > LurRouteList;
typedef CLurPtrVector<LurInterfaceEntry, CLurRecordPolicy<LurInterfaceEntry> > LurInterfaceList;
typedef CLurPtrVector<LurAddressEntry, CLurRecordPolicy<LurAddressEntry> > LurAddressList;

// Appends a copy of a route or address record; kLurNoMemory when it cannot be
// allocated or stored.
ELurStatus lur_append_record(LurRouteList *list, const LurRouteEntry &entry);
ELurStatus lur_append_record(LurAddressList *list, const LurAddressEntry &entry);
// Appends an interface record with a terminated copy of length description bytes.
ELurStatus lur_append_interface(LurInterfaceList *list, const void *description, size_t length, int32_t if_index,
                                int32_t type);

// Destroys a list (null is allowed) and clears the pointer.
template <class List> void lur_drop_list(List *&list)
{
    if (list != nullptr)
        list->destroy();
    list = nullptr;
}

// A DWORD that holds an IPv4 value in network byte order (first part in the
// lowest address byte), as a host-order number.
uint32_t lur_ipv4_from_network(uint32_t value);
