// What zelvek3 records about itself when it is attached to a process: its
// instance, its file and folder (the base of companion library names that
// carry no drive), and its private heap (VekHeap.h).
#pragma once

#include <windows.h>

extern HMODULE g_hModule;
extern char g_szModulePath[MAX_PATH];
extern char g_szModuleFolder[MAX_PATH];

// Records the instance, its path and folder and creates the private heap;
// false when any of them fails (the load then fails).
bool InitModule(HMODULE instance);
// Destroys the private heap and forgets the instance.
void TermModule();
