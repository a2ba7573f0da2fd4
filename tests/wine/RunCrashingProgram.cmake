# Runs CrashingProgram through the test runner RUNS times with MODE and fails
# unless every run failed; with VERDICT set, each run must also have been
# failed by the runner's own check for Wine's report, not by the program's
# exit status alone.
#
# Expects: EMULATOR (the runner and its options), PROGRAM, MODE, RUNS,
# VERDICT (ON or OFF).
cmake_minimum_required(VERSION 3.25)

set(passed 0)
set(statuses "")
foreach(run RANGE 1 ${RUNS})
  execute_process(COMMAND ${EMULATOR} "${PROGRAM}" ${MODE}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  list(APPEND statuses "${status}")
  if(status EQUAL 0)
    math(EXPR passed "${passed} + 1")
    message(SEND_ERROR "run ${run} passed:\n${errors}")
  elseif(VERDICT AND NOT errors MATCHES "wine-run\\.sh: [^\n]* ended with an unhandled exception")
    message(SEND_ERROR "run ${run} failed (${status}) without the runner's verdict:\n${errors}")
  endif()
endforeach()
message(STATUS "${MODE}: exit statuses ${statuses}")
if(passed GREATER 0)
  message(FATAL_ERROR "${passed} of ${RUNS} crashing runs passed")
endif()
