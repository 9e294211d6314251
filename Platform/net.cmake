# Network stand-ins: ws2_32 and wsock32 (Winsock over BSD sockets), iphlpapi
# (adapter, routing, interface and address tables from the host's),
# inetmib1 (the MIB-II extension agent over the same tables) and advapi32
# (the entry points the SNMP library binds; of them only the CryptoAPI's
# hashing subset works).
# Each is a module of its own, named after its Windows DLL, that kernel32's
# LoadLibraryA finds.
set(LURPLAT_WS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ws2_32/winsock_api.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ws2_32/posix_sockets.cpp)

lur_module(ws2_32 ${LURPLAT_WS_SOURCES})
# The old Winsock library: the same functions without getaddrinfo,
# getnameinfo and freeaddrinfo.
lur_module(wsock32 ${LURPLAT_WS_SOURCES})
target_compile_definitions(wsock32 PRIVATE LURWS_WSOCK32)

# The host's interfaces and IPv4 tables, compiled into iphlpapi and inetmib1:
# each module keeps its own fixed tables for the tests.
set(LURPLAT_NETTABLE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/iphlpapi/iphlp_posix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nettables/net_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nettables/net_tables_linux.cpp)

lur_module(iphlpapi
  ${CMAKE_CURRENT_LIST_DIR}/iphlpapi/iphlp_api.cpp
  ${CMAKE_CURRENT_LIST_DIR}/iphlpapi/iphlp_tables.cpp
  ${LURPLAT_NETTABLE_SOURCES})

lur_module(inetmib1
  ${CMAKE_CURRENT_LIST_DIR}/inetmib1/mib2_agent.cpp
  ${LURPLAT_NETTABLE_SOURCES})

lur_module(advapi32
  ${CMAKE_CURRENT_LIST_DIR}/advapi32/module.cpp
  ${CMAKE_CURRENT_LIST_DIR}/advapi32/crypt_api.cpp
  ${CMAKE_CURRENT_LIST_DIR}/advapi32/digest.cpp)

foreach(m ws2_32 wsock32 iphlpapi inetmib1 advapi32)
  target_include_directories(${m} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/include)
  target_link_libraries(${m} PRIVATE lur_warnings)
endforeach()
# advapi32 reports its failures through SetLastError; inetmib1 hands out
# process-heap blocks.
target_link_libraries(advapi32 PRIVATE kernel32)
target_link_libraries(inetmib1 PRIVATE kernel32)
# The CryptoAPI hashing subset of advapi32 computes its digests with OpenSSL's
# libcrypto; nothing else links it.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
target_link_libraries(advapi32 PRIVATE OpenSSL::Crypto)

# Everything that loads the network stand-ins at run time depends on this.
add_custom_target(lurplat_net DEPENDS ws2_32 wsock32 iphlpapi inetmib1 advapi32)
