// A library that zelvek3 loads at run time by a file name the printer driver
// gives.  A name with a drive is taken whole; any other is looked for in the
// folder of zelvek3.  A name too long for either leaves the path empty, and a
// binding with an empty path never loads.
#pragma once

#include <windows.h>

#include "VekHeap.h"

class CDllLoader : public CVekHeapObject {
public:
    explicit CDllLoader(const char *fileName);
    virtual ~CDllLoader();

    // Loads the library unless it is loaded; answers whether it is.  A failed
    // load is tried again by the next call.
    virtual bool Load();
    virtual void Unload();
    // Forgets every cached entry point: after each load and at each unload.
    virtual void ResetPointers();

    const char *Path() const { return m_szPath; }
    bool IsLoaded() const { return m_hModule != nullptr; }

protected:
    // The address of an exported function, or null.
    FARPROC Lookup(const char *name) const;

private:
    CDllLoader(const CDllLoader &) = delete;
    CDllLoader &operator=(const CDllLoader &) = delete;

    HMODULE m_hModule = nullptr;
    char m_szPath[MAX_PATH];
};
