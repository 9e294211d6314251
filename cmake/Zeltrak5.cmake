# The folders of zeltrak5's areas: every area sees the headers of all of them.
get_filename_component(lur_source_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(LUR_AREA_INCLUDE_DIRS)
foreach(dir Main/Base Main/Logging Main/Network
            Main/Snmp/Smi Main/Snmp/Message Main/Snmp/Codec Main/Snmp/Session Main/Snmp/Request Main/Snmp/V3 Main/Snmp/Trap
            Device/TovalaORV)
  list(APPEND LUR_AREA_INCLUDE_DIRS ${lur_source_root}/${dir})
endforeach()

# lur_object_area(NAME REGISTRY PROPERTY INCLUDES dirs... LIBS libs...
# SOURCES... [DEPENDS areas...]) declares one object library of a module:
# hidden symbols, the given include folders and libraries, the areas it
# depends on (for lur_link_areas) and its name added to the global property
# that lists the module's areas.
function(lur_object_area name)
  cmake_parse_arguments(A "" "REGISTRY" "INCLUDES;LIBS;SOURCES;DEPENDS" ${ARGN})
  add_library(${name} OBJECT ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${A_INCLUDES})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PUBLIC lur_winapi ${A_LIBS} ${A_DEPENDS} PRIVATE lur_warnings)
  set_property(GLOBAL APPEND PROPERTY ${A_REGISTRY} ${name})
  set_property(TARGET ${name} PROPERTY LUR_AREA_DEPENDS ${A_DEPENDS})
endfunction()

# lur_area(NAME SOURCES... [DEPENDS areas...]) declares one object library of
# zeltrak5.  Its objects become part of the zeltrak5 module, and tests link the
# areas they need with lur_link_areas().
function(lur_area name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPENDS" ${ARGN})
  lur_object_area(${name} REGISTRY ZELTRAK5_AREAS INCLUDES ${LUR_AREA_INCLUDE_DIRS} ${CMAKE_CURRENT_SOURCE_DIR}
                  SOURCES ${A_SOURCES} DEPENDS ${A_DEPENDS})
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
