// Entry point of zelvek3: from process attach to detach the module knows its
// instance, file and folder and has its private heap, so every object of the
// module can be allocated from it.
#include <windows.h>

#include "VekModule.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)reserved;
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        DisableThreadLibraryCalls(instance);
        return InitModule(instance) ? TRUE : FALSE;
    case DLL_PROCESS_DETACH:
        TermModule();
        return TRUE;
    default:
        return TRUE;
    }
}
