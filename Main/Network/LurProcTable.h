// The entry-point tables of the binders: one row per function-pointer
// variable, with the name GetProcAddress is asked for.
#pragma once
#include <windows.h>

struct LurProcEntry {
    const char *name;
    void (*store)(FARPROC proc);   // stores the proc (or null) into the variable
};

// A row for variable p_NAME bound from entry point NAME.
#define LUR_PROC_ENTRY(NAME)                                                             \
    {                                                                                    \
        #NAME, [](FARPROC proc) {                                                        \
            p_##NAME = reinterpret_cast<decltype(p_##NAME)>(reinterpret_cast<void *>(proc)); \
        }                                                                                \
    }

// Resets every variable of a table to null.
inline void lur_clear_procs(const LurProcEntry *table, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        table[i].store(nullptr);
}
