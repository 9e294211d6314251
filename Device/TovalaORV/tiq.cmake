# tiq_base: the TIQ public header and its records, the SNMPv3 user settings
# object with the default credentials, the option keywords and the paper
# sizes.  Included from Device/TovalaORV/CMakeLists.txt before the areas are
# collected into zeltrak5.
#
# The default SNMPv3 credentials come from one settings file, shared by
# zeltrak5 and zelvek3 (a target links tiq_usm_defaults to include the
# generated TIQUsmDefaults.h).  An installation names its own file with
#   cmake -DTIQ_USM_DEFAULTS_FILE=/path/to/usm-defaults.ini ...
include(${CMAKE_CURRENT_LIST_DIR}/TIQUsmDefaults.cmake)

set(TIQ_USM_DEFAULTS_FILE ${PROJECT_SOURCE_DIR}/config/usm-defaults.ini
    CACHE FILEPATH "Settings file of the default SNMPv3 credentials")
set(tiq_generated_dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
tiq_generate_usm_defaults(${TIQ_USM_DEFAULTS_FILE} ${tiq_generated_dir}/TIQUsmDefaults.h)
add_library(tiq_usm_defaults INTERFACE)
target_include_directories(tiq_usm_defaults INTERFACE ${tiq_generated_dir})

lur_area(tiq_base
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TIQFixedText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CTIQPluginUSM.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TIQOptionKeywords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TIQMediumSize.cpp
  DEPENDS lur_base)
target_link_libraries(tiq_base PUBLIC tiq_usm_defaults)
