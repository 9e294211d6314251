# zvres_use_resource_module(TARGET): TARGET reads zelvek3's resources from the
# module beside it, zelvek3.dll; until that module is built by the project, a
# resource-only stand-in made from the same script takes its place.
include(${PROJECT_SOURCE_DIR}/DeviceConfig/Resources/resources.cmake)
if(NOT TARGET zelvek3 AND NOT TARGET zelvek3_resources)
  enable_language(RC)
  add_library(zelvek3_resources MODULE ${ZELVEK3_RC} ${CMAKE_CURRENT_LIST_DIR}/ResourceOnly.c)
  set_source_files_properties(${ZELVEK3_RC} PROPERTIES OBJECT_DEPENDS "${ZELVEK3_RC_DEPENDS}")
  set_target_properties(zelvek3_resources PROPERTIES PREFIX "")
endif()

function(zvres_use_resource_module target)
  if(TARGET zelvek3)
    add_dependencies(${target} zelvek3)
    target_compile_definitions(${target} PRIVATE "ZVRES_MODULE=\"$<TARGET_FILE_NAME:zelvek3>\"")
  else()
    add_dependencies(${target} zelvek3_resources)
    target_compile_definitions(${target} PRIVATE "ZVRES_MODULE=\"$<TARGET_FILE_NAME:zelvek3_resources>\"")
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
endfunction()
