# lur_area(NAME SOURCES... [DEPENDS areas...]) declares one object library of
# zeltrak5.  Its objects become part of the zeltrak5 module, and tests link the
# areas they need with lur_link_areas().
function(lur_area name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} OBJECT ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../Main
                                            ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../Main/Snmp
                                            ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../Device/TovalaORV
                                            ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PUBLIC lur_winapi ${A_DEPENDS} PRIVATE lur_warnings)
  set_property(GLOBAL APPEND PROPERTY ZELTRAK5_AREAS ${name})
  set_property(TARGET ${name} PROPERTY LUR_AREA_DEPENDS ${A_DEPENDS})
endfunction()

# Links target with the objects of the given areas and of every area they
# depend on (object files are not passed on transitively by CMake).
function(lur_link_areas target)
  set(todo ${ARGN})
  set(done)
  while(todo)
    list(POP_FRONT todo a)
    if(NOT a IN_LIST done)
      list(APPEND done ${a})
      get_property(deps TARGET ${a} PROPERTY LUR_AREA_DEPENDS)
      list(APPEND todo ${deps})
    endif()
  endwhile()
  foreach(a ${done})
    target_link_libraries(${target} PRIVATE ${a})
  endforeach()
endfunction()
