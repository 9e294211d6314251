# vek_binding: the run-time bindings of the printer management library
# (zeltrak5) and of the address-resolution library that the driver names.
vek_area(vek_binding
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CDllLoader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CIlvaneDll.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CAddResoDll.cpp
  DEPENDS vek_kit)
# The TIQ interface's public header.
target_include_directories(vek_binding PUBLIC ${PROJECT_SOURCE_DIR}/Device/TovalaORV)
