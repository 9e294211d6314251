// The TIQ functions that the tool calls, looked up by name in a zeltrak5
// module loaded at run time, as a printer driver's configuration module
// binds them.
#pragma once
#include <windows.h>
#include <string>
#include "TIQ.h"

struct TiqToolApi {
    HMODULE module = nullptr;
    PFN_TIQInit TIQInit = nullptr;
    PFN_TIQUnInit TIQUnInit = nullptr;
    PFN_TIQCommandString TIQCommandString = nullptr;
    PFN_TIQTransportAvailable TIQTransportAvailable = nullptr;
    PFN_TIQFindClearFilter TIQFindClearFilter = nullptr;
    PFN_TIQFindAddFilter TIQFindAddFilter = nullptr;
    PFN_TIQFindDeviceSNMPEx TIQFindDeviceSNMPEx = nullptr;
    PFN_TIQGetDeviceNext TIQGetDeviceNext = nullptr;
    PFN_TIQInitDeviceEx TIQInitDeviceEx = nullptr;
    PFN_TIQIsSupportedOID TIQIsSupportedOID = nullptr;
    PFN_TIQRefreshOptions TIQRefreshOptions = nullptr;
    PFN_TIQGetOptionValueBoolean TIQGetOptionValueBoolean = nullptr;
    PFN_TIQGetOptionValueInteger TIQGetOptionValueInteger = nullptr;
    PFN_TIQGetOptionValueString TIQGetOptionValueString = nullptr;
    PFN_TIQGetNumberOfInputTrayInfoEx TIQGetNumberOfInputTrayInfoEx = nullptr;
    PFN_TIQGetInputTrayInfoEx TIQGetInputTrayInfoEx = nullptr;
    PFN_TIQGetNumberOfOutputTrayInfo TIQGetNumberOfOutputTrayInfo = nullptr;
    PFN_TIQGetOutputTrayInfo TIQGetOutputTrayInfo = nullptr;
    PFN_TIQGetNumberOfTonerInfo TIQGetNumberOfTonerInfo = nullptr;
    PFN_TIQGetTonerInfo TIQGetTonerInfo = nullptr;
    PFN_TIQGetNumberOfAlertInfo TIQGetNumberOfAlertInfo = nullptr;
    PFN_TIQGetAlertInfo TIQGetAlertInfo = nullptr;
    PFN_TIQGetNumberOfJobInfo TIQGetNumberOfJobInfo = nullptr;
    PFN_TIQGetJobInfo TIQGetJobInfo = nullptr;
    PFN_TIQGetCharSet TIQGetCharSet = nullptr;
};

// Loads the module by file name (LoadLibraryA) and looks up every function
// of TiqToolApi.  Either all are found, or the module is freed again, *api
// is left all null and *error names the module or every missing entry point
// with the system's error code.
bool tiqtool_bind(TiqToolApi *api, const char *file, std::string *error);

// Frees the module of a bound table and clears the table.
void tiqtool_unbind(TiqToolApi *api);

// The number of functions in TiqToolApi.
size_t tiqtool_function_count();
