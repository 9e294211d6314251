/*
 * Binds a table of function pointers to a DLL loaded at run time. One row per function pairs its
 * export name with a small function that stores the looked-up address in the field of the same
 * name, so a single loop fills the table. A bind ends with either a full table that owns the
 * module or an empty one that owns nothing. The pointers hold only while the module is loaded, so
 * unbinding comes after the last call through the table.
 */
#include "TiqToolApi.h"

#include <stdio.h>

namespace {

struct TiqToolProc {
    const char *name;
    void (*store)(TiqToolApi *api, FARPROC proc);
};

// FARPROC is converted through void*: a direct cast between function-pointer
// types of different signatures is what -Wcast-function-type warns about.
#define TIQTOOL_PROC(NAME)                                                                    \
    {                                                                                         \
        #NAME, [](TiqToolApi *api, FARPROC proc) {                                            \
            api->NAME = reinterpret_cast<PFN_##NAME>(reinterpret_cast<void *>(proc));          \
        }                                                                                     \
    }

// A field of TiqToolApi without a row here would stay null while the bind still succeeds, so a new
// function needs both. The row order only sets the order of names in the error text.
const TiqToolProc kProcs[] = {
    TIQTOOL_PROC(TIQInit),
    TIQTOOL_PROC(TIQUnInit),
    TIQTOOL_PROC(TIQCommandString),
    TIQTOOL_PROC(TIQTransportAvailable),
    TIQTOOL_PROC(TIQFindClearFilter),
    TIQTOOL_PROC(TIQFindAddFilter),
    TIQTOOL_PROC(TIQFindDeviceSNMPEx),
    TIQTOOL_PROC(TIQGetDeviceNext),
    TIQTOOL_PROC(TIQInitDeviceEx),
    TIQTOOL_PROC(TIQIsSupportedOID),
    TIQTOOL_PROC(TIQRefreshOptions),
    TIQTOOL_PROC(TIQGetOptionValueBoolean),
    TIQTOOL_PROC(TIQGetOptionValueInteger),
    TIQTOOL_PROC(TIQGetOptionValueString),
    TIQTOOL_PROC(TIQGetNumberOfInputTrayInfoEx),
    TIQTOOL_PROC(TIQGetInputTrayInfoEx),
    TIQTOOL_PROC(TIQGetNumberOfOutputTrayInfo),
    TIQTOOL_PROC(TIQGetOutputTrayInfo),
    TIQTOOL_PROC(TIQGetNumberOfTonerInfo),
    TIQTOOL_PROC(TIQGetTonerInfo),
    TIQTOOL_PROC(TIQGetNumberOfAlertInfo),
    TIQTOOL_PROC(TIQGetAlertInfo),
    TIQTOOL_PROC(TIQGetNumberOfJobInfo),
    TIQTOOL_PROC(TIQGetJobInfo),
    TIQTOOL_PROC(TIQGetCharSet),
};

#undef TIQTOOL_PROC

std::string error_code_text(DWORD code)
{
    char text[32];
    snprintf(text, sizeof(text), "%u", static_cast<unsigned>(code));
    return text;
}

}  // namespace

size_t tiqtool_function_count()
{
    return sizeof(kProcs) / sizeof(kProcs[0]);
}

bool tiqtool_bind(TiqToolApi *api, const char *file, std::string *error)
{
    *api = TiqToolApi();
    HMODULE module = LoadLibraryA(file);
    if (module == nullptr) {
        *error = std::string("cannot load ") + file + " (error " + error_code_text(GetLastError()) + ")";
        return false;
    }
    std::string missing;
    DWORD code = 0;
    for (const TiqToolProc &proc : kProcs) {
        FARPROC address = GetProcAddress(module, proc.name);
        if (address == nullptr) {
            // Read straight after the failed lookup, before another system call can replace it.
            // With several names missing, the code of the last one is reported.
            code = GetLastError();
            missing += missing.empty() ? "" : ", ";
            missing += proc.name;
        }
        proc.store(api, address);
    }
    if (!missing.empty()) {
        FreeLibrary(module);
        *api = TiqToolApi();
        *error = std::string(file) + " lacks the entry points " + missing + " (error " + error_code_text(code) + ")";
        return false;
    }
    // Set only once every lookup has succeeded, so a non-null module means a complete table.
    api->module = module;
    return true;
}

// The null test and the final clearing make this harmless on a table that was never bound or is
// already unbound.
void tiqtool_unbind(TiqToolApi *api)
{
    if (api->module != nullptr)
        FreeLibrary(api->module);
    *api = TiqToolApi();
}
