// CLurDynamicLibrary: a system library that an object loads by file name and
// whose entry points it binds into members of its own.  The module is freed
// with the object.
#pragma once
#include <windows.h>
#include "ELurStatus.h"

class CLurDynamicLibrary {
public:
    CLurDynamicLibrary() : m_module(nullptr), m_loaded(false) {}
    virtual ~CLurDynamicLibrary();                 // 0: frees the module
    virtual const char *file_name() const = 0;     // 1
    // Binds every entry point from the loaded module; kLurNoSystemLibrary
    // when one is missing.
    virtual ELurStatus bind(HMODULE module) = 0;   // 2

    // Loads the library (LoadLibraryExA, no flags) unless it is loaded and
    // binds it: kLurOk, kLurNoSystemLibrary.
    ELurStatus load();
    bool is_loaded() const { return m_loaded; }

protected:
    // One entry point into a typed member; false when the module lacks it.
    template <class F> static bool bind_proc(HMODULE module, const char *name, F *&slot)
    {
        slot = reinterpret_cast<F *>(reinterpret_cast<void *>(GetProcAddress(module, name)));
        return slot != nullptr;
    }

private:
    CLurDynamicLibrary(const CLurDynamicLibrary &) = delete;
    CLurDynamicLibrary &operator=(const CLurDynamicLibrary &) = delete;

    HMODULE m_module;
    bool m_loaded;
};
