// zelvek3 loaded by file name, as a printer driver loads it, with its twelve
// exports looked up by name.
#pragma once

#include <windows.h>

#include <string>

#include "JOMVEK.h"
#include "JomvekToolApi.h"

// The table is the driver host's (tools/jomvektool), so the tests bind
// zelvek3 exactly as the host does.
struct VekExports : JomvekToolApi {
    // Loads zelvek3 (one reference of the test's own); false when the
    // module or any export is missing.
    bool Load()
    {
        std::string error;
        return jomvektool_bind(this, "zelvek3.dll", &error);
    }

    // Attribute helpers of the types the keys take.
    int32_t SetInt(JOMVEK_DEVICE device, const char *key, int32_t value) { return SetAttribute(device, key, &value); }
    int32_t SetShort(JOMVEK_DEVICE device, const char *key, int16_t value)
    {
        return SetAttribute(device, key, &value);
    }
    int32_t SetText(JOMVEK_DEVICE device, const char *key, const char *text) { return SetAttribute(device, key, text); }
};
