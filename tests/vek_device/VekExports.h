// zelvek3 loaded by file name, as a printer driver loads it, with its twelve
// exports looked up by name.
#pragma once

#include <windows.h>

#include "JOMVEK.h"

struct VekExports {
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

    // Loads zelvek3 (one reference of the test's own); false when the
    // module or any export is missing.
    bool Load()
    {
        module = LoadLibraryA("zelvek3.dll");
        if (module == nullptr)
            return false;
        return Find(OpenDevice, "JOMVEK_OpenDevice") && Find(CloseDevice, "JOMVEK_CloseDevice") &&
               Find(SelectDevice, "JOMVEK_SelectDevice") && Find(SetAttribute, "JOMVEK_SetAttribute") &&
               Find(GetValueBoolean, "JOMVEK_GetValueBoolean") && Find(GetValueInteger, "JOMVEK_GetValueInteger") &&
               Find(GetValueUInteger, "JOMVEK_GetValueUInteger") && Find(GetValueString, "JOMVEK_GetValueString") &&
               Find(GetNumberOfInputTrayInfo, "JOMVEK_GetNumberOfInputTrayInfo") &&
               Find(GetInputTrayInfo, "JOMVEK_GetInputTrayInfo") &&
               Find(GetNumberOfInputTrayInfoEx, "JOMVEK_GetNumberOfInputTrayInfoEx") &&
               Find(GetInputTrayInfoEx, "JOMVEK_GetInputTrayInfoEx");
    }

    // Attribute helpers of the types the keys take.
    int32_t SetInt(JOMVEK_DEVICE device, const char *key, int32_t value) { return SetAttribute(device, key, &value); }
    int32_t SetShort(JOMVEK_DEVICE device, const char *key, int16_t value)
    {
        return SetAttribute(device, key, &value);
    }
    int32_t SetText(JOMVEK_DEVICE device, const char *key, const char *text) { return SetAttribute(device, key, text); }

private:
    template <typename F> bool Find(F &function, const char *name)
    {
        function = reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(module, name)));
        return function != nullptr;
    }
};
