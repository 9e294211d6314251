# The resource script of zelvek3 and the files it includes, for the targets
# that compile it (the build does not see a resource script's includes by
# itself): ZELVEK3_RC and ZELVEK3_RC_DEPENDS.
set(ZELVEK3_RC ${CMAKE_CURRENT_LIST_DIR}/zelvek3.rc)
file(GLOB ZELVEK3_RC_DEPENDS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/lang/*.rc)
list(APPEND ZELVEK3_RC_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/layout.rc ${CMAKE_CURRENT_LIST_DIR}/resource.h
     ${CMAKE_CURRENT_LIST_DIR}/wizard.ico)
