# Cross-compilation for 64-bit Windows with Debian's mingw-w64 (posix threads
# variant, so that the C++ runtime's threads work in the tests).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The DLLs and programs carry their C and C++ runtime, so they run on a bare
# Windows (and under Wine) without mingw's runtime DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# A DLL exports what its module-definition file lists (or what is marked
# dllexport) and nothing else: without this, GNU ld exports every global symbol
# of a DLL that has no explicit exports.
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--exclude-all-symbols")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--exclude-all-symbols")

# Tools that inspect the Windows binaries (the export-table check).
set(LUR_MINGW_OBJDUMP x86_64-w64-mingw32-objdump)

# ctest runs the Windows programs under Wine, in a prefix of the build tree's
# own (see tools/wine-run.sh; tests/CMakeLists.txt adds the fixtures that
# create the prefix and stop its wineserver).
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  get_filename_component(LUR_WINE_RUN "${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh" ABSOLUTE)
  set(LUR_WINE_STATE "${CMAKE_BINARY_DIR}/wine")
  set(CMAKE_CROSSCOMPILING_EMULATOR "${LUR_WINE_RUN};${LUR_WINE_STATE}")
endif()
