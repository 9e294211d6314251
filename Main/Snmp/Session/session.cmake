# lus_session: the session dispatcher and the SNMPv1 request session with its
# broadcast collection.
lur_area(lus_session
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SessionChannel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RequestSession.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SessionDispatcher.cpp
  DEPENDS lus_codec lur_net)
