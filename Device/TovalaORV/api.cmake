# tiq_api: the TIQ C interface (the 38 exported functions) and the handle
# behind it, which owns the finder, the settings object and the two readers,
# and the registry of the handles given out.
lur_area(tiq_api
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CTIQHandle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CTIQHandleRegistry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TIQApiHandle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TIQApiFind.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TIQApiDevice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TIQApiInfo.cpp
  DEPENDS tiq_readers tiq_finder tiq_devinfo lus_request lur_net lur_log)
