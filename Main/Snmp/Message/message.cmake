# lus_message: variable bindings, PDUs, packets and their lists, and the SNMP
# targets.
set(lus_message_depends lus_smi lur_log)
if(TARGET lur_net)
  # Targets keep their own copy of the peer's network address.
  list(APPEND lus_message_depends lur_net)
endif()
lur_area(lus_message
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CLusVarBind.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLusVarBindList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLusPdu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLusSnmpPacket.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLusSnmpTarget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLusCommunityTarget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLusUsmTarget.cpp
  DEPENDS ${lus_message_depends})
