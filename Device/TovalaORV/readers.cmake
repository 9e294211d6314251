# tiq_readers: the option readers (CTIQDevCommOption and the model reader
# CTIQTovalaORVOption, both exported) with their requests and the
# supported-model test.
lur_area(tiq_readers
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TIQRequest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CTIQDevCommOption.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CTIQDevCommOptionReaders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CTIQTovalaORVOption.cpp
  DEPENDS tiq_base lus_message lur_log)
