# tiq_devinfo: the device-information reader CTIQDevInfo with its records:
# storage, devices, printer status, input and output trays, toner, alerts,
# jobs, the job cancel and the character sets.
lur_area(tiq_devinfo
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CTIQDevInfo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CTIQDevInfoRow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CTIQDevInfoTables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CTIQDevInfoJobs.cpp
  DEPENDS tiq_base lus_message lur_log)
