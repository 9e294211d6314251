# lur_net: network addresses, the run-time binding of Winsock, IP Helper and
# advapi32, the local network information (routes and source addresses), the
# socket utility and the datagram sockets.
lur_area(lur_net
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CLurNetworkAddress.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LurLibrary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LurBindingStatics.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LusLibraryLock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NLurSocketAPI.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NLurIpHelpAPI.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NLurAdvapiAPI.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurWinsockGuard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LurNetworkRecords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurDynamicLibrary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurIpHelpNetworkInfo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurMib2NetworkInfo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurNetworkInfo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LurRouteSource.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurAdapterTable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurSocketUtility.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurSocketUtilityIPv6.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurSocketUtilityIPv4.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataGramSocket.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataGramSocketFamilies.cpp
  DEPENDS lur_log)
