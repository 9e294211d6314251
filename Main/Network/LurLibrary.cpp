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
    if (m_module != nullptr)
        lur_free_library(m_module, 0);
}

// The handle is published last by the binders, after every entry point is
// stored: the barriers make a thread that sees the handle see them too.
HMODULE CLurModuleHandle::get() const
{
    HMODULE module = m_module;
    __atomic_thread_fence(__ATOMIC_ACQUIRE);
    return module;
}

void CLurModuleHandle::set(HMODULE module)
{
    if (m_module != nullptr)
        return;
    __atomic_thread_fence(__ATOMIC_RELEASE);
    m_module = module;
}
