# lus_session: the session dispatcher, the SNMPv1 request session with its
# broadcast collection, and the get-data and find-device request objects.
lur_area(lus_session
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SessionChannel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RequestSession.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SessionDispatcher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurSnmpRequest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurGetData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurFindDeviceSnmp.cpp
  DEPENDS lus_message lur_net)
