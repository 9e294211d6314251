# vek_controls: the entry controls bound to the edits of a dialog: IPv4
# octets, name or address, IPX address and community name.
vek_area(vek_controls
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CUiEditControl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CTcpipControl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CInetAddrControl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CIpxControl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CCommuNamControl.cpp
  DEPENDS vek_kit)
