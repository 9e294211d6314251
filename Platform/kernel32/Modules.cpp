// Module loading on the dynamic loader: Windows names ("ws2_32.dll") map to
// the modules built here ("ws2_32.so"), a module loaded again gets the same
// HMODULE and a reference count, and DllMain runs at the first load and the
// last FreeLibrary.  An HMODULE is the module's load address, as on Windows.
#include "Kernel32Internal.h"

#include <dlfcn.h>
#include <stdio.h>
#include <limits.h>
#include <link.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <new>

namespace lurplat {
namespace {

typedef BOOL(WINAPI *DllMainFunction)(HINSTANCE, DWORD, LPVOID);

struct KModule {
  void *dl = nullptr;
  HMODULE base = nullptr;
  DllMainFunction entry = nullptr;
  int refs = 1;
  char path[PATH_MAX] = "";
  char windows_name[NAME_MAX + 8] = "";
  KModule *next = nullptr;
};

// The loader lock: held through every load and unload, DllMain included, and
// recursive, so that a DllMain or a static initialiser may load modules.
pthread_mutex_t g_loader_lock = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
KModule *g_modules = nullptr;  // guarded by g_loader_lock

struct LoaderLock {
  LoaderLock() { pthread_mutex_lock(&g_loader_lock); }
  ~LoaderLock() { pthread_mutex_unlock(&g_loader_lock); }
  LoaderLock(const LoaderLock &) = delete;
  LoaderLock &operator=(const LoaderLock &) = delete;
};

// The load address of the object that contains address, with its file name.
HMODULE base_of_address(const void *address, const char **file_name) {
  Dl_info info;
  if (!address || dladdr(address, &info) == 0) return nullptr;
  if (file_name) *file_name = info.dli_fname;
  return static_cast<HMODULE>(info.dli_fbase);
}

HMODULE base_of_handle(void *dl) {
  struct link_map *map = nullptr;
  if (dlinfo(dl, RTLD_DI_LINKMAP, &map) != 0 || !map) return nullptr;
  return base_of_address(map->l_ld, nullptr);
}

bool executable_path(char *out, size_t size) {
  ssize_t n = readlink("/proc/self/exe", out, size - 1);
  if (n <= 0) return false;
  out[n] = '\0';
  return true;
}

HMODULE executable_base() {
  void *self = dlopen(nullptr, RTLD_NOW);
  HMODULE base = self ? base_of_handle(self) : nullptr;
  if (self) dlclose(self);
  return base;
}

KModule *find_module(HMODULE base) {
  for (KModule *m = g_modules; m; m = m->next) {
    if (m->base == base) return m;
  }
  return nullptr;
}

void unlink_module(KModule *module) {
  KModule **link = &g_modules;
  while (*link != module) link = &(*link)->next;
  *link = module->next;
}

// The Linux file name for a Windows module name: backslashes become slashes,
// ".dll" (any case) becomes ".so", and a name without extension gets ".so".
bool linux_file_name(const char *name, char *out, size_t size) {
  size_t len = strlen(name);
  if (len + 4 > size) return false;
  for (size_t i = 0; i <= len; ++i) out[i] = name[i] == '\\' ? '/' : name[i];
  while (len > 0 && out[len - 1] == '.') out[--len] = '\0';  // "NAME." means no extension
  char *base = strrchr(out, '/');
  base = base ? base + 1 : out;
  char *dot = strrchr(base, '.');
  if (!dot) {
    strcpy(out + len, ".so");
  } else if (compare_no_case(dot, ".dll") == 0) {
    strcpy(dot, ".so");
  }
  return *base != '\0';
}

bool folder_of(const char *file, char *out, size_t size) {
  const char *slash = strrchr(file, '/');
  if (!slash || (size_t)(slash - file) + 2 > size) return false;
  size_t n = (size_t)(slash - file) + 1;
  memcpy(out, file, n);
  out[n] = '\0';
  return true;
}

// dlopen of the first candidate that loads: a name with a folder from there,
// a bare name from the executable's folder, then kernel32.so's folder, then
// the dynamic loader's own search.
void *open_module(const char *file) {
  const int mode = RTLD_NOW | RTLD_LOCAL;
  if (strchr(file, '/')) return dlopen(file, mode);
  char candidate[PATH_MAX];
  char folder[PATH_MAX];
  char exe[PATH_MAX];
  const char *kernel32_file = nullptr;
  const char *folders[2] = {nullptr, nullptr};
  if (executable_path(exe, sizeof exe) && folder_of(exe, folder, sizeof folder)) folders[0] = folder;
  char kernel32_folder[PATH_MAX];
  if (base_of_address(reinterpret_cast<const void *>(&LoadLibraryExA), &kernel32_file) && kernel32_file &&
      folder_of(kernel32_file, kernel32_folder, sizeof kernel32_folder))
    folders[1] = kernel32_folder;
  for (const char *f : folders) {
    if (!f || strlen(f) + strlen(file) + 1 > sizeof candidate) continue;
    strcpy(candidate, f);
    strcat(candidate, file);
    if (access(candidate, F_OK) != 0) continue;
    if (void *dl = dlopen(candidate, mode)) return dl;
  }
  return dlopen(file, mode);
}

// The module's own DllMain: dlsym also finds the symbol in the module's
// dependencies (kernel32.so, libc, ...), which must not be taken for it.
DllMainFunction own_dll_main(void *dl, HMODULE base) {
  void *symbol = dlsym(dl, "DllMain");
  if (!symbol || base_of_address(symbol, nullptr) != base) return nullptr;
  return reinterpret_cast<DllMainFunction>(symbol);
}

// Looks a module up without loading it: one that LoadLibrary loaded, or any
// object of the process (the executable, a library it links).
void *handle_for(HMODULE module, KModule **record) {
  *record = find_module(module);
  if (*record) return (*record)->dl;
  const char *file = nullptr;
  if (base_of_address(module, &file) != module) return nullptr;
  if (module == executable_base()) return dlopen(nullptr, RTLD_NOW);
  return file && *file ? dlopen(file, RTLD_NOW | RTLD_NOLOAD) : nullptr;
}

bool copy_out(const char *text, LPSTR buffer, DWORD size, DWORD *result) {
  size_t len = strlen(text);
  if (size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    *result = 0;
    return false;
  }
  if (len >= size) {
    // Cut and terminated, answering the buffer size, as Windows does.
    memcpy(buffer, text, size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    *result = size;
    return false;
  }
  memcpy(buffer, text, len + 1);
  *result = (DWORD)len;
  return true;
}

}  // namespace
}  // namespace lurplat

using namespace lurplat;

extern "C" {

HMODULE WINAPI LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
  // LOAD_WITH_ALTERED_SEARCH_PATH needs nothing more: a module's own
  // dependencies are found through its run path.
  (void)dwFlags;
  if (!lpLibFileName || hFile) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  char file[PATH_MAX];
  char windows_name[NAME_MAX + 8];
  if (!linux_file_name(lpLibFileName, file, sizeof file) ||
      !windows_module_name(file, windows_name, sizeof windows_name)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (hook_module_hidden(windows_name)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }

  LoaderLock lock;
  void *dl = open_module(file);
  HMODULE base = dl ? base_of_handle(dl) : nullptr;
  if (!base) {
    if (dl) dlclose(dl);
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (KModule *loaded = find_module(base)) {
    dlclose(dl);  // one loader reference per module record is enough
    ++loaded->refs;
    return base;
  }
  KModule *module = new (std::nothrow) KModule();
  if (!module) {
    dlclose(dl);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  module->dl = dl;
  module->base = base;
  module->entry = own_dll_main(dl, base);
  struct link_map *map = nullptr;
  const char *loaded_name = (dlinfo(dl, RTLD_DI_LINKMAP, &map) == 0 && map) ? map->l_name : file;
  if (!realpath(loaded_name, module->path)) {
    snprintf(module->path, sizeof module->path, "%s", loaded_name);
  }
  windows_module_name(module->path, module->windows_name, sizeof module->windows_name);
  module->next = g_modules;
  g_modules = module;

  if (module->entry && !module->entry(base, DLL_PROCESS_ATTACH, nullptr)) {
    // As on Windows: the module is told to detach at once and unloaded.
    module->entry(base, DLL_PROCESS_DETACH, nullptr);
    unlink_module(module);
    dlclose(dl);
    delete module;
    SetLastError(ERROR_DLL_INIT_FAILED);
    return nullptr;
  }
  return base;
}

HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName) { return LoadLibraryExA(lpLibFileName, nullptr, 0); }

BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
  LoaderLock lock;
  KModule *module = find_module(hLibModule);
  if (!module) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  if (--module->refs > 0) return TRUE;
  if (module->entry) module->entry(module->base, DLL_PROCESS_DETACH, nullptr);
  unlink_module(module);
  dlclose(module->dl);
  delete module;
  return TRUE;
}

FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  // Entry points by ordinal (a number below 65536 in place of the name) do
  // not exist here.
  if (!lpProcName || (ULONG_PTR)lpProcName < 0x10000) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  LoaderLock lock;
  if (!hModule) hModule = executable_base();
  KModule *record = nullptr;
  void *dl = handle_for(hModule, &record);
  if (!dl) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  char windows_name[NAME_MAX + 8] = "";
  if (record) {
    strcpy(windows_name, record->windows_name);
  } else {
    const char *file = nullptr;
    base_of_address(hModule, &file);
    if (file) windows_module_name(file, windows_name, sizeof windows_name);
  }
  void *symbol = hook_proc_hidden(windows_name, lpProcName) ? nullptr : dlsym(dl, lpProcName);
  if (!record) dlclose(dl);
  // Only the module's own definitions are its entry points, not those of
  // the libraries it depends on.
  if (!symbol || base_of_address(symbol, nullptr) != hModule) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  char path[PATH_MAX];
  if (!hModule || hModule == executable_base()) {
    if (!executable_path(path, sizeof path)) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return 0;
    }
  } else {
    LoaderLock lock;
    if (KModule *module = find_module(hModule)) {
      strcpy(path, module->path);
    } else {
      const char *file = nullptr;
      if (base_of_address(hModule, &file) != hModule || !file || !realpath(file, path)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
      }
    }
  }
  DWORD result = 0;
  copy_out(path, lpFilename, nSize, &result);
  return result;
}

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
  if (!lpModuleName) return executable_base();
  char file[PATH_MAX];
  char windows_name[NAME_MAX + 8];
  if (linux_file_name(lpModuleName, file, sizeof file) &&
      windows_module_name(file, windows_name, sizeof windows_name)) {
    LoaderLock lock;
    for (KModule *m = g_modules; m; m = m->next) {
      if (strcmp(m->windows_name, windows_name) == 0) return m->base;
    }
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

BOOL WINAPI DisableThreadLibraryCalls(HMODULE hLibModule) {
  // No thread notifications are sent here; the call only checks the module.
  const char *file = nullptr;
  if (!hLibModule || base_of_address(hLibModule, &file) != hLibModule) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

}  // extern "C"
