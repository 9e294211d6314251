// NLurIpHelpAPI: the run-time binding of IP Helper ("iphlpapi.dll").  Every
// entry point is optional: a loaded IP Helper always counts as bound, and
// callers test each variable for null before using it.
#pragma once
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include "ELurStatus.h"

namespace NLurIpHelpAPI {

typedef decltype(&::GetBestInterfaceEx) PFN_GetBestInterfaceEx;
typedef decltype(&::GetAdaptersInfo) PFN_GetAdaptersInfo;
typedef decltype(&::GetAdaptersAddresses) PFN_GetAdaptersAddresses;
typedef decltype(&::GetIpForwardTable) PFN_GetIpForwardTable;
typedef decltype(&::GetNumberOfInterfaces) PFN_GetNumberOfInterfaces;
typedef decltype(&::GetIfTable) PFN_GetIfTable;
typedef decltype(&::GetIpAddrTable) PFN_GetIpAddrTable;

extern PFN_GetBestInterfaceEx p_GetBestInterfaceEx;
extern PFN_GetAdaptersInfo p_GetAdaptersInfo;
extern PFN_GetAdaptersAddresses p_GetAdaptersAddresses;
// The routing, interface and address tables (the local network
// information binds them from a module of its own, CLurIpHelpNetworkInfo).
extern PFN_GetIpForwardTable p_GetIpForwardTable;
extern PFN_GetNumberOfInterfaces p_GetNumberOfInterfaces;
extern PFN_GetIfTable p_GetIfTable;
extern PFN_GetIpAddrTable p_GetIpAddrTable;

// Binds IP Helper once: kLurOk, or kLurNoSystemLibrary when it does not load.
ELurStatus load();
// Fills what the module has (logging each missing name); always kLurOk.
ELurStatus set_api(HMODULE module);
bool is_loaded();

}  // namespace NLurIpHelpAPI
