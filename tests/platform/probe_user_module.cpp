// A module without DllMain that links lurplat_probe: loading it must not call
// the DllMain of its dependency, nor offer the dependency's entry points.
#include <windows.h>

extern "C" int probe_value(void);

extern "C" __declspec(dllexport) int probe_user_value(void) { return probe_value() + 1; }
