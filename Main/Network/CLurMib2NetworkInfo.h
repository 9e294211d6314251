// CLurMib2NetworkInfo: the network information read from the system's MIB-II
// SNMP extension agent ("inetmib1.dll") with GETNEXT walks of the ipRouteTable,
// the ifTable and the ipAddrTable.
#pragma once
#include <windows.h>
#include <snmp.h>
#include "CLurDynamicLibrary.h"
#include "ILurNetworkInfo.h"

class CLurMib2NetworkInfo final : public ILurNetworkInfo, public CLurDynamicLibrary {
public:
    CLurMib2NetworkInfo();

    const char *file_name() const override;
    // Also starts the agent (SnmpExtensionInit); an agent that refuses to
    // start fails the binding with kLurNoSystemLibrary.
    ELurStatus bind(HMODULE module) override;

    LurRouteList *get_routes(ELurStatus *err) override;
    uint32_t get_interface_count(ELurStatus *err) override;
    LurInterfaceList *get_interfaces(ELurStatus *err) override;
    LurAddressList *get_addresses(ELurStatus *err) override;

    // The objects walked, indexed from 1 (ifNumber) to 13 (ipRouteMask); 14
    // ends a list of indexes.
    enum EMib2Object {
        kIfNumber = 1, kIfIndex, kIfDescr, kIfType,
        kIpAdEntAddr, kIpAdEntIfIndex, kIpAdEntNetMask, kIpAdEntBcastAddr,
        kIpRouteDest, kIpRouteIfIndex, kIpRouteNextHop, kIpRouteType, kIpRouteMask,
        kEndOfList
    };

private:
    // Walks the columns (a list ended by kEndOfList) with GETNEXT and calls
    // build(list, bindings) for each row; the list, or null and the status.
    template <class List, class Build> List *walk(const int *columns, ELurStatus *err, Build build);
    // One GETNEXT: kLurOk with *row true for a row of the first column,
    // false at the end of the column; kLurNoSystemLibrary when it fails.
    ELurStatus next_row(SnmpVarBindList *list, bool *row);

    decltype(&::SnmpExtensionInit) m_init;
    decltype(&::SnmpExtensionInitEx) m_init_ex;
    decltype(&::SnmpExtensionQuery) m_query;
    decltype(&::SnmpExtensionTrap) m_trap;
};
