// CLurIpHelpNetworkInfo: the network information read through IP Helper
// ("iphlpapi.dll"): GetIpForwardTable, GetNumberOfInterfaces, GetIfTable and
// GetIpAddrTable.
#pragma once
#include "NLurIpHelpAPI.h"   // first: Winsock's headers come before <windows.h>
#include "CLurDynamicLibrary.h"
#include "ILurNetworkInfo.h"

class CLurIpHelpNetworkInfo final : public ILurNetworkInfo, public CLurDynamicLibrary {
public:
    CLurIpHelpNetworkInfo();

    const char *file_name() const override;
    ELurStatus bind(HMODULE module) override;

    LurRouteList *get_routes(ELurStatus *err) override;
    uint32_t get_interface_count(ELurStatus *err) override;
    LurInterfaceList *get_interfaces(ELurStatus *err) override;
    LurAddressList *get_addresses(ELurStatus *err) override;

private:
    NLurIpHelpAPI::PFN_GetIpForwardTable m_get_forward_table;
    NLurIpHelpAPI::PFN_GetNumberOfInterfaces m_get_number_of_interfaces;
    NLurIpHelpAPI::PFN_GetIfTable m_get_if_table;
    NLurIpHelpAPI::PFN_GetIpAddrTable m_get_ip_addr_table;
};
