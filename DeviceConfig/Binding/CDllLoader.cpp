/*
 * Turns a file name into a path once, in the constructor, and then holds the module handle that
 * Load fills and Unload clears. Derived bindings fetch their exports through Lookup and drop
 * cached addresses in ResetPointers.
 */
#include "CDllLoader.h"

#include <string.h>

#include "VekModule.h"

CDllLoader::CDllLoader(const char *fileName)
{
    m_szPath[0] = '\0';
    if (fileName == nullptr)
        return;
    size_t length = strlen(fileName);
    if (length >= 2 && fileName[1] == ':') {
        if (length <= MAX_PATH - 1)
            memcpy(m_szPath, fileName, length + 1);
        return;
    }
    size_t folder = strlen(g_szModuleFolder);
    // Nothing is put between the two parts, so the folder text has to end in its own separator.
    if (folder + length <= MAX_PATH - 2) {
        memcpy(m_szPath, g_szModuleFolder, folder);
        memcpy(m_szPath + folder, fileName, length + 1);
    }
}

CDllLoader::~CDllLoader()
{
    // A derived binding has already unloaded; this is the base's own part.
    if (m_hModule != nullptr) {
        // Unload is not called here: its virtual ResetPointers could no longer reach the derived
        // class.
        FreeLibrary(m_hModule);
        m_hModule = nullptr;
    }
}

bool CDllLoader::Load()
{
    if (m_hModule == nullptr && m_szPath[0] != '\0') {
        m_hModule = LoadLibraryExA(m_szPath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (m_hModule != nullptr)
            ResetPointers();
    }
    return m_hModule != nullptr;
}

void CDllLoader::Unload()
{
    if (m_hModule == nullptr)
        return;
    ResetPointers();
    FreeLibrary(m_hModule);
    m_hModule = nullptr;
}

void CDllLoader::ResetPointers() {}

FARPROC CDllLoader::Lookup(const char *name) const
{
    return m_hModule != nullptr ? GetProcAddress(m_hModule, name) : nullptr;
}
