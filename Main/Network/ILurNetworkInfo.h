// ILurNetworkInfo: the machine's IPv4 routing, interface and address tables.
// A failed call returns null (or 0) and sets the status out-parameter; a
// list returned belongs to the caller, who frees it with destroy.
#pragma once
#include <stdint.h>
#include "ELurStatus.h"
#include "LurNetworkRecords.h"

class ILurNetworkInfo {
public:
    virtual ~ILurNetworkInfo() {}                                  // 0
    virtual LurRouteList *get_routes(ELurStatus *err) = 0;          // 1
    virtual uint32_t get_interface_count(ELurStatus *err) = 0;      // 2
    virtual LurInterfaceList *get_interfaces(ELurStatus *err) = 0;  // 3
    virtual LurAddressList *get_addresses(ELurStatus *err) = 0;     // 4
};
