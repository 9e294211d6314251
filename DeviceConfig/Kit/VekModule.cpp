/*
 * Records the module's handle, path and folder, then creates the private heap; the end call
 * destroys the heap and clears the handle.
 */
#include "VekModule.h"

#include <string.h>

#include "VekHeap.h"

HMODULE g_hModule = nullptr;
char g_szModulePath[MAX_PATH] = "";
char g_szModuleFolder[MAX_PATH] = "";

bool InitModule(HMODULE instance)
{
    g_hModule = instance;
    DWORD length = GetModuleFileNameA(instance, g_szModulePath, MAX_PATH);
    // A path that does not fit gives MAX_PATH here, or the larger size needed from
    // GetFullPathNameA below, so both tests also catch truncation.
    if (length == 0 || length >= MAX_PATH)
        return false;
    char *name = nullptr;
    length = GetFullPathNameA(g_szModulePath, MAX_PATH, g_szModuleFolder, &name);
    if (length == 0 || length >= MAX_PATH)
        return false;
    // Keep the folder with its trailing separator.
    char *separator = nullptr;
    for (char *c = g_szModuleFolder; *c != '\0'; ++c)
        if (*c == '\\' || *c == '/')
            separator = c;
    if (separator != nullptr)
        separator[1] = '\0';
    else
        g_szModuleFolder[0] = '\0';
    return VekCreateHeap();
}

void TermModule()
{
    VekDestroyHeap();
    g_hModule = nullptr;
}
