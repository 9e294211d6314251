// Entry point of zelvek3: the private heap lives from process attach to
// detach, so every object of the module can be allocated from it.
#include <windows.h>

#include "VekHeap.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)reserved;
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        DisableThreadLibraryCalls(instance);
        return VekCreateHeap() ? TRUE : FALSE;
    case DLL_PROCESS_DETACH:
        VekDestroyHeap();
        return TRUE;
    default:
        return TRUE;
    }
}
