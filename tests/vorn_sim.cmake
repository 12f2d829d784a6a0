# The end-to-end runs start the vorn-sim harness as a child process.
if(TARGET app_ControllerHarness_test)
  add_dependencies(app_ControllerHarness_test vorn-sim)
  target_compile_definitions(app_ControllerHarness_test
                             PRIVATE VORN_SIM_PATH="$<TARGET_FILE:vorn-sim>")
endif()
