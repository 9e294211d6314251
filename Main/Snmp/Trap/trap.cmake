# lus_trap: the SNMPv1 trap session with its observer dispatch and the thread
# class under both.
lur_area(lus_trap
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Thread.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ObserverInvoker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TrapSession.cpp
  DEPENDS lus_session)
