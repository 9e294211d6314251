#include "LurLibrary.h"

HMODULE lur_load_library(const char *file_name, int mode)
{
    if (file_name == nullptr)
        return nullptr;
    if (mode == 1)
        return LoadLibraryA(file_name);
    if (mode == 2)
        return LoadLibraryExA(file_name, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    HMODULE module = LoadLibraryA(file_name);
    if (module == nullptr)
        module = LoadLibraryExA(file_name, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    return module;
}

BOOL lur_free_library(HMODULE module, int mode)
{
    if (mode == 0)
        return FreeLibrary(module);
    if (mode == 1) {
        DWORD platform = 0;
        if (!lur_get_platform_id(&platform))
            return FALSE;
        if (platform != VER_PLATFORM_WIN32_NT)
            return TRUE;
        return FreeLibrary(module);
    }
    return FALSE;
}

bool lur_get_platform_id(DWORD *platform_id)
{
    OSVERSIONINFOA info;
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionExA(&info))
        return false;
    if (platform_id != nullptr)
        *platform_id = info.dwPlatformId;
    return true;
}

CLurModuleHandle::~CLurModuleHandle()
{
    HMODULE module = m_module.load(std::memory_order_acquire);
    if (module != nullptr)
        lur_free_library(module, 0);
}

// The handle is published last by the binders, after every entry point is
// stored: acquire here pairs with the release in set, so a thread that sees
// the handle sees the entry points too.
HMODULE CLurModuleHandle::get() const
{
    return m_module.load(std::memory_order_acquire);
}

void CLurModuleHandle::set(HMODULE module)
{
    // Only the first handle is kept.
    HMODULE none = nullptr;
    m_module.compare_exchange_strong(none, module, std::memory_order_release, std::memory_order_relaxed);
}
