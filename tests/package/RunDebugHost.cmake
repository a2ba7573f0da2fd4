# A host compiled with Microsoft's compiler in its Debug configuration (/MDd:
# _DEBUG, _ITERATOR_DEBUG_LEVEL 2) against the installed release package in
# PREFIX: its compile must fail with the headers' message, which names both
# runtimes and what to do, before any other error. A host of the library's
# own configuration passes the same check in PackageConsumer. Then a program
# (MIXED_DIR) whose objects record two GuiInt builds' runtimes must fail to
# link on the mismatch.
#
# Expects: PREFIX, SOURCE_DIR (the consumer project), MIXED_DIR, WORK_DIR,
# GENERATOR, TOOLCHAIN_FILE (empty for a native build), CXX_COMPILER.
cmake_minimum_required(VERSION 3.25)

set(build "${WORK_DIR}/build")
file(REMOVE_RECURSE "${WORK_DIR}")
if(TOOLCHAIN_FILE)
  set(compiler_options "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}")
else()
  set(compiler_options "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}")
endif()
# Configures `source` into `build` as `type` and builds it, which must fail
# (`built` says what it means if it does not); the output goes to `log`.
function(build_must_fail what built source build type)
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${source}" -B "${build}" -G "${GENERATOR}" ${compiler_options}
      -DCMAKE_BUILD_TYPE=${type} -DCMAKE_PREFIX_PATH=${PREFIX} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} does not configure (${status}):\n${output}\n${errors}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${build}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  set(log "${output}\n${errors}" PARENT_SCOPE)
  if(status EQUAL 0)
    message(FATAL_ERROR "${built}:\n${output}\n${errors}")
  endif()
endfunction()

build_must_fail("the Debug host" "the Debug host built against a release GuiInt" "${SOURCE_DIR}" "${build}" Debug)
set(expected "GuiInt (this package's GuiInt.dll) is built with the runtime /MD and _ITERATOR_DEBUG_LEVEL 0, "
  "this translation unit with /MDd: std::string and GuiInt's classes would differ in layout between them. "
  "Build it with /MD (a Release or RelWithDebInfo configuration), or use a GuiInt built with /MDd "
  "(a Debug configuration: the preset windows-msvc-debug with Visual Studio).")
string(JOIN "" expected ${expected})
string(REGEX MATCH "[^\n]*error[^\n]*" first_error "${log}")
string(FIND "${first_error}" "${expected}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the Debug host failed, but its first error is not the headers' check:\n"
    "${first_error}\nexpected:\n${expected}\nwhole output:\n${log}")
endif()
message(STATUS "the Debug host fails to compile: ${first_error}")

set(mixed "${WORK_DIR}/mixed")
build_must_fail("the mixed program" "a program of objects made against two GuiInt builds linked" "${MIXED_DIR}"
  "${mixed}" Release)
if(NOT log MATCHES "mismatch detected for 'GuiInt_RuntimeLibrary'")
  message(FATAL_ERROR "the mixed program failed, but not on the runtime mismatch:\n${log}")
endif()
message(STATUS "the mixed program fails to link on GuiInt_RuntimeLibrary")
