# lur_netsnmp: the Net-SNMP library (libnetsnmp) for the SNMPv3 code.
#
# Linux: the distribution's own libsnmp (Debian package libsnmp-dev), found
# through pkg-config (netsnmp.pc) or else net-snmp-config.
#
# Windows: Net-SNMP cross-built with mingw-w64 by tools/netsnmp/build.sh from
# the distribution's source package and the project's patch
# (tools/netsnmp/*.patch): the static library and its headers land in
# <build>/netsnmp and are made once per build tree, at build time, by the first
# target that links lur_netsnmp (about two minutes); later builds reuse them
# until the script or the patch changes.  The downloaded source package is kept
# in LUR_NETSNMP_SOURCE_CACHE, outside the build tree, so that a clean build on
# the same machine does not download it again.

if(NOT WIN32)
  add_library(lur_netsnmp INTERFACE)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(LUR_NETSNMP_PC QUIET IMPORTED_TARGET netsnmp)
  endif()
  if(LUR_NETSNMP_PC_FOUND)
    target_link_libraries(lur_netsnmp INTERFACE PkgConfig::LUR_NETSNMP_PC)
  else()
    find_program(LUR_NET_SNMP_CONFIG net-snmp-config)
    if(NOT LUR_NET_SNMP_CONFIG)
      message(FATAL_ERROR "Net-SNMP's library was not found: install libsnmp-dev")
    endif()
    execute_process(COMMAND ${LUR_NET_SNMP_CONFIG} --netsnmp-libs
                    OUTPUT_VARIABLE libs OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${LUR_NET_SNMP_CONFIG} --base-cflags
                    OUTPUT_VARIABLE cflags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(libs UNIX_COMMAND "${libs}")
    separate_arguments(cflags UNIX_COMMAND "${cflags}")
    target_link_libraries(lur_netsnmp INTERFACE ${libs})
    target_compile_options(lur_netsnmp INTERFACE ${cflags})
  endif()
  return()
endif()

if(DEFINED ENV{LUR_NETSNMP_SOURCE_CACHE})
  set(lur_netsnmp_cache_default "$ENV{LUR_NETSNMP_SOURCE_CACHE}")
else()
  set(lur_netsnmp_cache_default /var/cache/lur-netsnmp)
endif()
set(LUR_NETSNMP_SOURCE_CACHE "${lur_netsnmp_cache_default}" CACHE PATH
    "Folder that keeps the downloaded Net-SNMP source package between clean builds")

set(lur_netsnmp_tools ${CMAKE_CURRENT_LIST_DIR}/../tools/netsnmp)
get_filename_component(lur_netsnmp_tools ${lur_netsnmp_tools} ABSOLUTE)
file(GLOB lur_netsnmp_patches ${lur_netsnmp_tools}/*.patch)
list(LENGTH lur_netsnmp_patches lur_netsnmp_patch_count)
if(NOT lur_netsnmp_patch_count EQUAL 1)
  message(FATAL_ERROR "tools/netsnmp must hold exactly one patch, found: ${lur_netsnmp_patches}")
endif()

set(LUR_NETSNMP_PREFIX ${CMAKE_BINARY_DIR}/netsnmp)
set(lur_netsnmp_library ${LUR_NETSNMP_PREFIX}/lib/libnetsnmp.a)
add_custom_command(
  OUTPUT ${lur_netsnmp_library}
  COMMAND bash ${lur_netsnmp_tools}/build.sh
          --prefix ${LUR_NETSNMP_PREFIX}
          --work ${CMAKE_BINARY_DIR}/netsnmp-work
          --source-cache ${LUR_NETSNMP_SOURCE_CACHE}
          --fallback-cache ${CMAKE_BINARY_DIR}/netsnmp-download
          --patch ${lur_netsnmp_patches}
          --host x86_64-w64-mingw32
          --cc ${CMAKE_C_COMPILER}
  DEPENDS ${lur_netsnmp_tools}/build.sh ${lur_netsnmp_patches}
  COMMENT "Cross-building Net-SNMP for Windows (once per build tree; logs in netsnmp-work/)"
  VERBATIM)
add_custom_target(lur_netsnmp_build DEPENDS ${lur_netsnmp_library})

add_library(lur_netsnmp INTERFACE)
add_dependencies(lur_netsnmp lur_netsnmp_build)
target_include_directories(lur_netsnmp SYSTEM INTERFACE ${LUR_NETSNMP_PREFIX}/include)
# The library was compiled with WIN32 defined (its configure does so for
# mingw); its headers choose Windows types and declarations by it, so its users
# must see them the same way.
target_compile_definitions(lur_netsnmp INTERFACE WIN32)
target_link_libraries(lur_netsnmp INTERFACE ${lur_netsnmp_library} ws2_32)
