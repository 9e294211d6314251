// Loading and freeing system libraries by name, and the holder that keeps
// one loaded module per binder.
#pragma once
#include <windows.h>
#include <atomic>

// Mode 1: LoadLibraryA only.  Mode 2: LoadLibraryExA with
// LOAD_WITH_ALTERED_SEARCH_PATH only.  Any other mode: LoadLibraryA, then
// LoadLibraryExA with LOAD_WITH_ALTERED_SEARCH_PATH.  A null name gives null
// without asking the system.
HMODULE lur_load_library(const char *file_name, int mode);

// Mode 0: FreeLibrary.  Mode 1: FreeLibrary only on a Windows NT platform
// (1 without freeing on another, 0 when the version query fails).  Any other
// mode frees nothing and answers 0.
BOOL lur_free_library(HMODULE module, int mode);

// GetVersionExA's platform identifier; false when the query fails.
bool lur_get_platform_id(DWORD *platform_id);

// One module handle, empty at first.  A second set keeps the first handle;
// destruction frees a held module with lur_free_library(handle, 0).
class CLurModuleHandle {
public:
    CLurModuleHandle() : m_module(nullptr) {}
    ~CLurModuleHandle();
    HMODULE get() const;
    void set(HMODULE module);

private:
    CLurModuleHandle(const CLurModuleHandle &) = delete;
    CLurModuleHandle &operator=(const CLurModuleHandle &) = delete;
    std::atomic<HMODULE> m_module;
};
