/*
 * Loads the module once and keeps it for the object's life, while each load() binds the entry
 * points again and m_loaded records the latest result.
 */
#include "CLurDynamicLibrary.h"

#include "LurLibrary.h"

CLurDynamicLibrary::~CLurDynamicLibrary()
{
    if (m_module != nullptr)
        lur_free_library(m_module, 0);
}

ELurStatus CLurDynamicLibrary::load()
{
    if (m_module == nullptr) {
        m_module = LoadLibraryExA(file_name(), nullptr, 0);
        if (m_module == nullptr)
            return kLurNoSystemLibrary;
    }
    ELurStatus status = bind(m_module);
    m_loaded = status == kLurOk;
    return status;
}
