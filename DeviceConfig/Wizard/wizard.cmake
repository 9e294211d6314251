# vek_wizard: the printer search wizard (method, search results and address
# pages, the "Search Details" dialog), which JOMVEK_SelectDevice shows when
# the driver's port leads to no printer.  Its pages call the device and its
# workers, whose headers this area sees.
vek_area(vek_wizard
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CVekWizardUI.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CSelectMethodPage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CBroadcastPage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CInputAddressPage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CBroadcastDetailDialog.cpp
  DEPENDS vek_kit vek_controls vek_binding vek_workers)
target_include_directories(vek_wizard PUBLIC ${CMAKE_CURRENT_LIST_DIR}/../Device)
