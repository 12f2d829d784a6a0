# Every folder of src/ (and every role folder of src/platform) is one static library made of the
# files it holds. Headers are included by their path below src/ ("platform/hid/HidManager.h"), so
# every include names the layer it reaches into; the build step vorn_layers holds each include to
# the table of docs/ARCHITECTURE.md before any library is compiled.
#
#   vorn_library(name PUBLIC <what its headers include> PRIVATE <what only its sources use>)
#
# A library whose public headers include another's links it PUBLIC, so its users compile against
# it; everything else is PRIVATE and reaches the users only at link time.
# The layer check (tests/layers/check_layers.cmake) runs again whenever a source, the table or the
# check changes; an include against the table fails the build there.
file(GLOB_RECURSE vorn_layer_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.h
     ${PROJECT_SOURCE_DIR}/src/*.cpp)
set(vorn_layer_table ${PROJECT_SOURCE_DIR}/docs/ARCHITECTURE.md)
set(vorn_layer_check ${PROJECT_SOURCE_DIR}/tests/layers/check_layers.cmake)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/layers.checked
  COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR}/src -DTABLE=${vorn_layer_table}
          -P ${vorn_layer_check}
  COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/layers.checked
  DEPENDS ${vorn_layer_sources} ${vorn_layer_table} ${vorn_layer_check}
  COMMENT "Checking the includes of src/ against the layers of docs/ARCHITECTURE.md"
  VERBATIM)
add_custom_target(vorn_layers DEPENDS ${PROJECT_BINARY_DIR}/layers.checked)

function(vorn_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main[^/]*\\.cpp$")
  if(NOT sources MATCHES "\\.cpp")
    # Headers alone: nothing is private to them.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC})
    add_dependencies(${name} vorn_layers)
    return()
  endif()
  add_library(${name} STATIC ${sources} ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  add_dependencies(${name} vorn_layers)
endfunction()
