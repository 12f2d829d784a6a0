# Every folder of src/ (and every role folder of src/platform) is one static library made of the
# files it holds. Headers are included by their path below src/ ("platform/hid/HidManager.h"), so
# every include names the layer it reaches into; the test "layers" (tests/layers) holds each
# include to the table of docs/ARCHITECTURE.md.
#
#   vorn_library(name PUBLIC <what its headers include> PRIVATE <what only its sources use>)
#
# A library whose public headers include another's links it PUBLIC, so its users compile against
# it; everything else is PRIVATE and reaches the users only at link time.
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
    return()
  endif()
  add_library(${name} STATIC ${sources} ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()
