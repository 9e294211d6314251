// Entry point of zeltrak5.  The library does no work here: its static objects
// are created by the loader before this runs and destroyed after detach.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)instance;
    (void)reason;
    (void)reserved;
    return TRUE;
}
