// The JOMVEK exports that the driver host calls, looked up by name in a
// zelvek3 module loaded at run time, as a printer driver binds them.
#pragma once
#include <windows.h>
#include <string>
#include "JOMVEK.h"

struct JomvekToolApi {
    HMODULE module = nullptr;
    PFN_JOMVEK_OpenDevice OpenDevice = nullptr;
    PFN_JOMVEK_CloseDevice CloseDevice = nullptr;
    PFN_JOMVEK_SelectDevice SelectDevice = nullptr;
    PFN_JOMVEK_SetAttribute SetAttribute = nullptr;
    PFN_JOMVEK_GetValueBoolean GetValueBoolean = nullptr;
    PFN_JOMVEK_GetValueInteger GetValueInteger = nullptr;
    PFN_JOMVEK_GetValueUInteger GetValueUInteger = nullptr;
    PFN_JOMVEK_GetValueString GetValueString = nullptr;
    PFN_JOMVEK_GetNumberOfInputTrayInfo GetNumberOfInputTrayInfo = nullptr;
    PFN_JOMVEK_GetInputTrayInfo GetInputTrayInfo = nullptr;
    PFN_JOMVEK_GetNumberOfInputTrayInfoEx GetNumberOfInputTrayInfoEx = nullptr;
    PFN_JOMVEK_GetInputTrayInfoEx GetInputTrayInfoEx = nullptr;
};

// Loads the module by file name and looks up all twelve exports; either all
// are found, or the module is freed, *api stays all null and *error says why.
bool jomvektool_bind(JomvekToolApi *api, const char *file, std::string *error);

// Frees the module of a bound table and clears the table.
void jomvektool_unbind(JomvekToolApi *api);
