# lus_request: the get-data and find-device request objects.
lur_area(lus_request
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CLurSnmpRequest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurGetData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLurFindDeviceSnmp.cpp
  DEPENDS lus_session)
