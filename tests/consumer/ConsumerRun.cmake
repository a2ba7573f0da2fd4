# What the scripts that build and run the consumer program share. Included
# by them in script mode.

# run(<command>...): runs a command; when it fails, the script fails with the
# command's output. Its standard output is left in run_output.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}\n${output}\n${errors}")
  endif()
  set(run_output "${output}" PARENT_SCOPE)
endfunction()

# expect_consumer_output(<output>): fails unless <output> is what the
# consumer program (main.cpp) prints, as expected-output.txt holds it.
file(READ "${CMAKE_CURRENT_LIST_DIR}/expected-output.txt" consumer_expected_output)
function(expect_consumer_output output)
  if(NOT output STREQUAL consumer_expected_output)
    message(FATAL_ERROR "consumer printed:\n${output}\nexpected:\n${consumer_expected_output}")
  endif()
endfunction()
