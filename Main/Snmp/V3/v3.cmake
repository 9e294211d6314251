# lus_v3: the SNMPv3 request session over the Net-SNMP library (lur_netsnmp):
# our transports, wait loop, engine-ID probe and key generation around the
# library, the glue between the own message model and the library's PDUs,
# and the session the dispatcher uses for user-based targets.
lur_area(lus_v3
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/LusV3Platform.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LusUsmKeys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LusNetSnmpLibrary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LusNetSnmpBracket.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LusNetSnmpTransport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LusNetSnmpSession.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LusV3ErrorMaps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/v3RequestBuilder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/v3ResponseReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/v3RequestSession.cpp
  DEPENDS lus_session lur_netsnmp)
