# lus_codec: the codec registry and the BER codec "TransStream".
lur_area(lus_codec
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CLusTranslatorBase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLusTranslatorRegistry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LusBer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CBerReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CTransStreamEncoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CTransStreamDecoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CTransStreamFactory.cpp
  DEPENDS lus_message)
