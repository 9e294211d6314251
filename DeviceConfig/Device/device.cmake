# vek_device: the JOMVEK exports, the device object with its attributes,
# values and messages, and the selection strategy (modes, set-up, search).
vek_area(vek_device
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CVekDevice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CVekDeviceSelect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JOMVEKExports.cpp
  DEPENDS vek_kit vek_binding vek_workers vek_wizard)
# The default SNMPv3 credentials, compiled in from the settings file that
# zeltrak5 uses too.
target_link_libraries(vek_device PRIVATE tiq_usm_defaults)
