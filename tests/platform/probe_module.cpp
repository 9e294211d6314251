// A small module for the loader tests: its DllMain and its static objects
// report to counters that the test program defines.
#include <windows.h>
#include <string.h>

extern "C" {
// Defined by the test program.
extern int lurplat_probe_attaches;
extern int lurplat_probe_detaches;
extern int lurplat_probe_statics_destroyed;
extern BOOL lurplat_probe_attach_result;
extern HINSTANCE lurplat_probe_instance;
extern char lurplat_probe_path[MAX_PATH];

__declspec(dllexport) int probe_value(void) { return 42; }
__declspec(dllexport) int probe_other(void) { return 7; }
}

namespace {

struct ReportsDestruction {
  ~ReportsDestruction() { ++lurplat_probe_statics_destroyed; }
};

// An inline function's static object: without care the dynamic loader keeps
// such a module loaded for ever.
inline ReportsDestruction &inline_static() {
  static ReportsDestruction instance;
  return instance;
}

ReportsDestruction g_static;

}  // namespace

BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD fdwReason, LPVOID lpvReserved) {
  (void)lpvReserved;
  if (fdwReason == DLL_PROCESS_ATTACH) {
    ++lurplat_probe_attaches;
    lurplat_probe_instance = hinstDLL;
    DisableThreadLibraryCalls(hinstDLL);
    GetModuleFileNameA(hinstDLL, lurplat_probe_path, MAX_PATH);
    inline_static();
    return lurplat_probe_attach_result;
  }
  if (fdwReason == DLL_PROCESS_DETACH) ++lurplat_probe_detaches;
  return TRUE;
}
