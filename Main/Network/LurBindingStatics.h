// The process-wide module holders and binding locks of the three system
// libraries.  They are defined together, in this order, so that at unload
// advapi32 is freed first, then IP Helper (and its lock deleted), then
// Winsock (and its lock deleted).
#pragma once
#include "CLurCriticalSection.h"
#include "LurLibrary.h"

extern CLurCriticalSection g_lur_winsock_lock;
extern CLurModuleHandle g_lur_winsock_module;
extern CLurCriticalSection g_lur_iphelp_lock;
extern CLurModuleHandle g_lur_iphelp_module;
extern CLurModuleHandle g_lur_advapi_module;
