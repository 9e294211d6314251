/*
 * Loads a module and fills a table of function pointers from its exports, for CJomvekToolReport to
 * call through. jomvektool_bind hands over a complete table or an empty one. The pointers hold
 * only while the module is loaded, so jomvektool_unbind must come after the last call through
 * them.
 */
#include "JomvekToolApi.h"

#include <stdio.h>

namespace {

// F is taken from the table's field, and the cast to it is unchecked: the field's type must match
// the export. Missing names are joined as "JOMVEK_OpenDevice, JOMVEK_SelectDevice".
template <typename F> bool look_up(HMODULE module, const char *name, F *pointer, std::string *missing)
{
    FARPROC address = GetProcAddress(module, name);
    if (address == nullptr) {
        *missing += std::string(missing->empty() ? "" : ", ") + name;
        return false;
    }
    *pointer = reinterpret_cast<F>(reinterpret_cast<void *>(address));
    return true;
}

}  // namespace

bool jomvektool_bind(JomvekToolApi *api, const char *file, std::string *error)
{
    *api = JomvekToolApi();
    HMODULE module = LoadLibraryA(file);
    if (module == nullptr) {
        char text[64];
        // The error code is taken before the message is built, as later calls may overwrite it.
        snprintf(text, sizeof text, " (error %lu)", static_cast<unsigned long>(GetLastError()));
        *error = std::string("cannot load ") + file + text;
        return false;
    }
    // Filled apart from *api, which therefore never holds a partly bound table.
    JomvekToolApi bound;
    bound.module = module;
    std::string missing;
    bool all = true;
    // look_up stands left of && so that it runs even after a miss, and the error names all the
    // missing exports.
    all = look_up(module, "JOMVEK_OpenDevice", &bound.OpenDevice, &missing) && all;
    all = look_up(module, "JOMVEK_CloseDevice", &bound.CloseDevice, &missing) && all;
    all = look_up(module, "JOMVEK_SelectDevice", &bound.SelectDevice, &missing) && all;
    all = look_up(module, "JOMVEK_SetAttribute", &bound.SetAttribute, &missing) && all;
    all = look_up(module, "JOMVEK_GetValueBoolean", &bound.GetValueBoolean, &missing) && all;
    all = look_up(module, "JOMVEK_GetValueInteger", &bound.GetValueInteger, &missing) && all;
    all = look_up(module, "JOMVEK_GetValueUInteger", &bound.GetValueUInteger, &missing) && all;
    all = look_up(module, "JOMVEK_GetValueString", &bound.GetValueString, &missing) && all;
    all = look_up(module, "JOMVEK_GetNumberOfInputTrayInfo", &bound.GetNumberOfInputTrayInfo, &missing) && all;
    all = look_up(module, "JOMVEK_GetInputTrayInfo", &bound.GetInputTrayInfo, &missing) && all;
    all = look_up(module, "JOMVEK_GetNumberOfInputTrayInfoEx", &bound.GetNumberOfInputTrayInfoEx, &missing) && all;
    all = look_up(module, "JOMVEK_GetInputTrayInfoEx", &bound.GetInputTrayInfoEx, &missing) && all;
    if (!all) {
        FreeLibrary(module);
        *error = std::string(file) + " lacks " + missing;
        return false;
    }
    *api = bound;
    return true;
}

void jomvektool_unbind(JomvekToolApi *api)
{
    // Clearing the table makes a second call harmless.
    if (api->module != nullptr)
        FreeLibrary(api->module);
    *api = JomvekToolApi();
}
