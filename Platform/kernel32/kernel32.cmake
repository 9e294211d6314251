# kernel32.so: the kernel services and all process-wide state of the platform
# layer (last error, module table, TLS, heaps, code page, test hooks), so that
# programs, product modules and the other stand-ins share one copy.
lur_module(kernel32
  ${CMAKE_CURRENT_LIST_DIR}/CodePage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CriticalSection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Heap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Modules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Objects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Resources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TestHooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextConvert.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Threads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Time.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Tls.cpp)
target_include_directories(kernel32 PUBLIC ${CMAKE_CURRENT_LIST_DIR}/../include)
target_link_libraries(kernel32 PRIVATE lur_warnings ${CMAKE_DL_LIBS} pthread)
# Windows unloads a DLL at its last FreeLibrary, running its static
# destructors.  g++ marks objects with inline-function statics as "unique"
# symbols, which the dynamic loader never unloads; everything that sees the
# Windows API is compiled without them.
target_compile_options(kernel32 PUBLIC $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
