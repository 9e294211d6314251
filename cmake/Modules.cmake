# lur_module(NAME SOURCES...) builds a loadable module with its Windows name.
# On Windows that is NAME.dll; on Linux it is NAME.so without the "lib" prefix:
# the platform layer's LoadLibraryA maps "NAME.dll" to "NAME.so".
function(lur_module name)
  add_library(${name} SHARED ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
                                           VISIBILITY_INLINES_HIDDEN ON)
  if(NOT WIN32)
    set_target_properties(${name} PROPERTIES SUFFIX ".so")
  endif()
endfunction()

# Product code sees the Windows API: on Linux through the platform layer's
# headers and kernel32 stand-in, on Windows through the real SDK.
add_library(lur_winapi INTERFACE)
if(NOT WIN32)
  target_link_libraries(lur_winapi INTERFACE kernel32)
endif()
