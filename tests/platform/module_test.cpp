// Module loading: Windows names, reference counts, DllMain, the hide hooks and
// the errors 126 and 127.
#include <gtest/gtest.h>
#include <lurplat_test.h>
#include <windows.h>

#include <ctype.h>
#include <string.h>
#include <unistd.h>

#include <string>

// The counters the probe module reports to (see probe_module.cpp).
extern "C" {
// Tests module loading, entry point lookup and unloading with real shared objects that lie beside
// the test program. The probe module reports its attaches, detaches and destroyed statics through
// the variables defined here, which have C linkage and default visibility so that a loaded module
// can bind to them. They live in the program and survive an unload, so ModuleTest clears them
// before each test and resets the hide hooks after it. The exact counts hold only while no earlier
// test has left a reference to the probe.
__attribute__((visibility("default"))) int lurplat_probe_attaches = 0;
__attribute__((visibility("default"))) int lurplat_probe_detaches = 0;
__attribute__((visibility("default"))) int lurplat_probe_statics_destroyed = 0;
// Set before a load: FALSE makes the probe's attach fail and the load with it.
__attribute__((visibility("default"))) BOOL lurplat_probe_attach_result = TRUE;
__attribute__((visibility("default"))) HINSTANCE lurplat_probe_instance = nullptr;
// The file name the probe asked for during its attach; DllMainRunsOncePerLoadCycle compares it.
__attribute__((visibility("default"))) char lurplat_probe_path[MAX_PATH] = "";
}

namespace {

typedef int (*IntFunction)(void);

// Keeps the trailing slash, so a file name can be appended directly: "/x/bin/prog" gives
// "/x/bin/". Without a slash, npos + 1 wraps to 0 and the result is empty.
std::string program_folder() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string s(path, n);
  return s.substr(0, s.rfind('/') + 1);
}

bool ends_with(const std::string &s, const std::string &tail) {
  // The size test comes first because the subtraction would wrap around for a string shorter than
  // the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Returns -1 when the name is not found and leaves the last error as GetProcAddress set it, which
// ProcTest reads afterwards. The entry point must take no arguments and return int.
int call(HMODULE module, const char *name) {
  FARPROC proc = GetProcAddress(module, name);
  if (!proc) return -1;
  // The detour through void (*)(void), which GCC treats as a generic function type, avoids its
  // warning about casts between unlike function types.
  return reinterpret_cast<IntFunction>(reinterpret_cast<void (*)(void)>(proc))();
}

class ModuleTest : public ::testing::Test {
 protected:
  // The attach result must go back to TRUE as well, or a test that made the attach fail would
  // spoil the loads of the next one.
  void SetUp() override {
    lurplat_probe_attaches = lurplat_probe_detaches = lurplat_probe_statics_destroyed = 0;
    lurplat_probe_attach_result = TRUE;
    lurplat_probe_instance = nullptr;
    lurplat_probe_path[0] = '\0';
  }
  void TearDown() override { lurplat_reset_hooks(); }
};

class ModuleNameTest : public ModuleTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ModuleNameTest, WindowsNameFindsTheModule) {
  std::string name = GetParam();
  size_t at = name.find('@');  // '@' stands for the program's folder
  // The folder is known only at run time, so the table cannot hold the full path.
  if (at != std::string::npos) name.replace(at, 1, program_folder());
  HMODULE module = LoadLibraryA(name.c_str());
  ASSERT_NE(module, nullptr) << name << " error " << GetLastError();
  EXPECT_EQ(call(module, "probe_value"), 42);
  // DllMain must have been given the same handle that the caller receives.
  EXPECT_EQ(lurplat_probe_instance, module);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(lurplat_probe_detaches, 1);
}

// Every spelling has to reach the one probe file: any case of the extension, none at all, a
// trailing dot, or the native .so. The row with "../bin" resolves only if the program's own folder
// is named bin.
INSTANTIATE_TEST_SUITE_P(Names, ModuleNameTest,
                         ::testing::Values("lurplat_probe.dll", "lurplat_probe.DLL", "lurplat_probe",
                                           "lurplat_probe.", "lurplat_probe.so", "@lurplat_probe.dll",
                                           "@lurplat_probe", "@../bin/lurplat_probe.dll"));

TEST_F(ModuleTest, BackslashesSeparateFolders) {
  std::string name = program_folder() + "lurplat_probe.dll";
  // Replaces every slash, the leading one of the absolute path included.
  for (char &c : name) c = c == '/' ? '\\' : c;
  HMODULE module = LoadLibraryExA(name.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  ASSERT_NE(module, nullptr) << name;
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModuleTest, DllMainRunsOncePerLoadCycle) {
  HMODULE first = LoadLibraryA("lurplat_probe.dll");
  ASSERT_NE(first, nullptr);
  // The full path must lead to the module already loaded, so this raises its reference count to 2
  // and runs no second attach.
  HMODULE second = LoadLibraryA((program_folder() + "lurplat_probe.dll").c_str());
  EXPECT_EQ(second, first);
  EXPECT_EQ(lurplat_probe_attaches, 1);
  EXPECT_EQ(lurplat_probe_instance, first);
  // The module may ask for its own file name while it attaches.
  EXPECT_EQ(std::string(lurplat_probe_path), program_folder() + "lurplat_probe.so");

  EXPECT_TRUE(FreeLibrary(second));
  // The first release only lowers the count from 2 to 1.
  EXPECT_EQ(lurplat_probe_detaches, 0);
  EXPECT_EQ(call(first, "probe_value"), 42);  // still loaded
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(lurplat_probe_detaches, 1);
  // Unloaded for real: its static objects were destroyed.
  EXPECT_EQ(lurplat_probe_statics_destroyed, 2);
  SetLastError(0);
  // The last reference is gone, so the old handle is refused.
  EXPECT_FALSE(FreeLibrary(first));

  HMODULE again = LoadLibraryA("lurplat_probe.dll");
  ASSERT_NE(again, nullptr);
  // The counter is not cleared within a test: 2 means that the new load ran DllMain once more.
  EXPECT_EQ(lurplat_probe_attaches, 2);
  EXPECT_TRUE(FreeLibrary(again));
  EXPECT_EQ(lurplat_probe_detaches, 2);
}

TEST_F(ModuleTest, FailedAttachFailsTheLoad) {
  lurplat_probe_attach_result = FALSE;
  SetLastError(0);
  EXPECT_EQ(LoadLibraryA("lurplat_probe.dll"), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_DLL_INIT_FAILED);
  EXPECT_EQ(lurplat_probe_attaches, 1);
  // A refused attach is followed by a detach call, so the count is 1 although the load never
  // succeeded.
  EXPECT_EQ(lurplat_probe_detaches, 1);
  EXPECT_EQ(GetModuleHandleA("lurplat_probe.dll"), nullptr);

  lurplat_probe_attach_result = TRUE;
  HMODULE module = LoadLibraryA("lurplat_probe.dll");
  ASSERT_NE(module, nullptr);
  // The failed load left nothing behind, so this one attaches afresh instead of finding a
  // half-loaded module.
  EXPECT_EQ(lurplat_probe_attaches, 2);
  EXPECT_TRUE(FreeLibrary(module));
}

// The label serves as the test's name, since gtest allows no dots or slashes there.
struct MissingCase {
  const char *label;
  const char *name;
  const char *hidden;  // module hidden by the hook, or null
};

class MissingModuleTest : public ModuleTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingModuleTest, LoadFailsWith126) {
  if (GetParam().hidden) lurplat_hide_module(GetParam().hidden);
  SetLastError(0);
  EXPECT_EQ(LoadLibraryA(GetParam().name), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_MOD_NOT_FOUND);
  SetLastError(0);
  EXPECT_EQ(LoadLibraryExA(GetParam().name, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_MOD_NOT_FOUND);
  // In the hidden rows the file does exist, so this shows that the hook stops the load before any
  // code of the probe runs.
  EXPECT_EQ(lurplat_probe_attaches, 0);
}

// The last two rows show that the hook ignores case and extension: "LURPLAT_PROBE" hides
// "lurplat_probe.dll", and "lurplat_probe.dll" hides the bare name.
INSTANTIATE_TEST_SUITE_P(Cases, MissingModuleTest,
                         ::testing::Values(MissingCase{"NoSuchFile", "lurplat_nothing.dll", nullptr},
                                           MissingCase{"NoSuchFolder", "/nonexistent/lurplat_probe.dll", nullptr},
                                           MissingCase{"Hidden", "lurplat_probe.dll", "lurplat_probe.dll"},
                                           MissingCase{"HiddenAnyCase", "lurplat_probe.dll", "LURPLAT_PROBE"},
                                           MissingCase{"HiddenNoExtension", "lurplat_probe", "lurplat_probe.dll"}),
                         [](const ::testing::TestParamInfo<MissingCase> &param_info) {
                           return std::string(param_info.param.label);
                         });

TEST_F(ModuleTest, HiddenModuleLoadsAgainAfterReset) {
  lurplat_hide_module("lurplat_probe.dll");
  EXPECT_EQ(LoadLibraryA("lurplat_probe.dll"), nullptr);
  EXPECT_NE(LoadLibraryA("lurplat_probe_user.dll"), nullptr) << "only the named module is hidden";
  lurplat_reset_hooks();
  HMODULE module = LoadLibraryA("lurplat_probe.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(FreeLibrary(module));
}

struct ProcCase {
  const char *label;
  const char *module;
  const char *proc;
  const char *hidden_proc;  // of lurplat_probe.dll, or null
  int expected;             // result of the call, -1 when GetProcAddress fails with 127
};

class ProcTest : public ModuleTest, public ::testing::WithParamInterface<ProcCase> {};

TEST_P(ProcTest, FindsOnlyTheModulesOwnEntryPoints) {
  const ProcCase &c = GetParam();
  // The hook is given the probe's name whichever module the row loads, which lets
  // HiddenInOtherModule check that it leaves other modules alone.
  if (c.hidden_proc) lurplat_hide_proc("lurplat_probe.dll", c.hidden_proc);
  HMODULE module = LoadLibraryA(c.module);
  ASSERT_NE(module, nullptr);
  SetLastError(0);
  EXPECT_EQ(call(module, c.proc), c.expected);
  // The last error means something only after a failure, so rows that find their entry point skip
  // it.
  if (c.expected == -1) {
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PROC_NOT_FOUND);
  }
  EXPECT_TRUE(FreeLibrary(module));
}

// strlen and GetLastError exist in the process but are not the probe's own, and a dlsym lookup
// would also search a module's dependencies; such hits must be turned down with 127.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProcTest,
    ::testing::Values(ProcCase{"Export", "lurplat_probe.dll", "probe_value", nullptr, 42},
                      ProcCase{"Missing", "lurplat_probe.dll", "probe_missing", nullptr, -1},
                      ProcCase{"Hidden", "lurplat_probe.dll", "probe_value", "probe_value", -1},
                      ProcCase{"OtherThanHidden", "lurplat_probe.dll", "probe_other", "probe_value", 7},
                      ProcCase{"OfLibc", "lurplat_probe.dll", "strlen", nullptr, -1},
                      ProcCase{"OfKernel32", "lurplat_probe.dll", "GetLastError", nullptr, -1},
                      ProcCase{"UserExport", "lurplat_probe_user.dll", "probe_user_value", nullptr, 43},
                      ProcCase{"OfDependency", "lurplat_probe_user.dll", "probe_value", nullptr, -1},
                      ProcCase{"HiddenInOtherModule", "lurplat_probe_user.dll", "probe_user_value",
                               "probe_user_value", 43}),
    [](const ::testing::TestParamInfo<ProcCase> &param_info) { return std::string(param_info.param.label); });

TEST_F(ModuleTest, OrdinalsAndNullNamesAreNotFound) {
  HMODULE module = LoadLibraryA("lurplat_probe.dll");
  ASSERT_NE(module, nullptr);
  SetLastError(0);
  // Windows passes an ordinal as a small integer in place of the name pointer. It has to be
  // recognized before anything reads it as a string, since address 1 cannot be read.
  EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(1))), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PROC_NOT_FOUND);
  EXPECT_EQ(GetProcAddress(module, nullptr), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModuleTest, DependencysDllMainIsNotTakenForTheModules) {
  HMODULE user = LoadLibraryA("lurplat_probe_user.dll");
  ASSERT_NE(user, nullptr);
  // If the search for the user module's DllMain went on into its dependencies, the probe's would
  // run and be counted here.
  EXPECT_EQ(lurplat_probe_attaches, 0);
  EXPECT_EQ(call(user, "probe_user_value"), 43);
  EXPECT_TRUE(FreeLibrary(user));
  EXPECT_EQ(lurplat_probe_detaches, 0);
}

TEST_F(ModuleTest, FileNamesOfModulesAndProgram) {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  ASSERT_GT(n, 0u);
  // The returned length leaves out the terminating NUL.
  EXPECT_EQ(n, strlen(path));
  EXPECT_TRUE(ends_with(path, "/lurplat_module_test")) << path;

  HMODULE module = LoadLibraryA("lurplat_probe.dll");
  ASSERT_NE(module, nullptr);
  n = GetModuleFileNameA(module, path, sizeof path);
  // The name is that of the file really loaded, ending in .so, not the .dll name asked for.
  EXPECT_EQ(std::string(path, n), program_folder() + "lurplat_probe.so");

  // A short buffer gets the cut, terminated name and its own size.
  char small[8];
  SetLastError(0);
  EXPECT_EQ(GetModuleFileNameA(module, small, sizeof small), (DWORD)sizeof small);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
  // Of the 8 bytes, 7 hold the start of the path and the last the NUL, while the return value is
  // the full 8.
  EXPECT_EQ(strlen(small), sizeof small - 1);
  EXPECT_EQ(std::string(small), std::string(path).substr(0, sizeof small - 1));
  EXPECT_TRUE(FreeLibrary(module));

  SetLastError(0);
  // 0x1000 is no handle that a load returned; it must be looked up and refused, not followed.
  EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x1000)), path, sizeof path), 0u);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_MOD_NOT_FOUND);
}

TEST_F(ModuleTest, FreeLibraryAndExitThreadDropsTheThreadsReference) {
  HMODULE module = LoadLibraryA("lurplat_probe.dll");
  ASSERT_NE(module, nullptr);
  // The lambda captures nothing, so it converts to a plain thread function; the module travels as
  // the thread's argument.
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID arg) -> DWORD {
        // Drops the test's only reference and ends the thread with code 9 in one call.
        FreeLibraryAndExitThread(static_cast<HMODULE>(arg), 9);
        return 1;  // not reached
      },
      module, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // The exit code and the detach count are final only once the thread has ended; the limit of 10
  // seconds turns a hang into a failure.
  ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 9u);
  EXPECT_TRUE(CloseHandle(thread));
  EXPECT_EQ(lurplat_probe_detaches, 1);
  // The thread used up the one reference, so there is nothing left to release here.
  EXPECT_FALSE(FreeLibrary(module));
}

}  // namespace
