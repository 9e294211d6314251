# lus_smi: SMI values, address values and object identifiers.
lur_area(lus_smi
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/LusNumberText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLusSnmpValue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLusOctetString.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLusAddressValues.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLusNumberValues.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLusNull.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLusExceptionValue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLusOid.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LusValueFactory.cpp
  DEPENDS lur_base)
