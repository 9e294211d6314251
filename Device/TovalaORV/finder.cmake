# tiq_finder: the device finder with its filters and result cursor.
lur_area(tiq_finder
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CTIQFinder.cpp
  DEPENDS tiq_base lus_message lur_log)
