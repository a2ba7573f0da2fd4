# Installs the build tree into a fresh prefix, for the tests that read the
# installed package: whatever an earlier run left there is removed first, so
# that a file the install no longer puts there cannot pass for one.
#
# Expects: BUILD_DIR, PREFIX.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "install failed (${status}):\n${errors}")
endif()
message(STATUS "installed into ${PREFIX}")
