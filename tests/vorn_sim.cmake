# Run as a script (cmake -P) by the tests below: runs SIM with ARGS and checks its exit code, and
# that its standard output matches OUTPUT when given.
if(CMAKE_SCRIPT_MODE_FILE)
  separate_arguments(arguments UNIX_COMMAND "${ARGS}")
  execute_process(COMMAND "${SIM}" ${arguments} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE errors)
  if(NOT result STREQUAL "${EXIT}")
    message(FATAL_ERROR "vorn-sim ${ARGS}: exit ${result}, expected ${EXIT}\n${output}${errors}")
  endif()
  if(DEFINED OUTPUT AND NOT output MATCHES "${OUTPUT}")
    message(FATAL_ERROR "vorn-sim ${ARGS}: output does not match '${OUTPUT}'\n${output}")
  endif()
  return()
endif()

# The end-to-end runs start the vorn-sim harness as a child process.
if(TARGET app_ControllerHarness_test)
  add_dependencies(app_ControllerHarness_test vorn-sim)
  target_compile_definitions(app_ControllerHarness_test
                             PRIVATE VORN_SIM_PATH="$<TARGET_FILE:vorn-sim>")
endif()

# The command line is read before the application exists: help and refusals need no display.
function(vorn_sim_command_line_test name arguments exit_code)
  add_test(NAME vorn_sim_${name}
           COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                   --unset=QT_QPA_PLATFORM ${CMAKE_COMMAND} -DSIM=$<TARGET_FILE:vorn-sim>
                   "-DARGS=${arguments}" -DEXIT=${exit_code} ${ARGN} -P
                   ${CMAKE_CURRENT_LIST_FILE})
endfunction()
vorn_sim_command_line_test(help "--help" 0 "-DOUTPUT=--temp-raw <N>.*--unplug-at-request <N>")
vorn_sim_command_line_test(unknown_option "--no-such-option" 2)
vorn_sim_command_line_test(bad_value "--rh-raw 70000" 2)
vorn_sim_command_line_test(stray_argument "stray" 2)
