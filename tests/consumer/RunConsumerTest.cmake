# Checks the headers of the installed package in PREFIX, then configures,
# builds and runs the consumer project against that prefix only.
#
# Expects: PREFIX, SOURCE_DIR, WORK_DIR, GENERATOR, CXX_COMPILER,
# SANITIZE_COMPILE_OPTIONS and SANITIZE_LINK_OPTIONS (the build's, empty when
# it is not instrumented); when cross-compiling also TOOLCHAIN_FILE, EMULATOR
# and EXE_SUFFIX. On Windows also RUNTIME_DLLS, the names of the DLLs
# (separated by commas) the consumer's build must have copied beside it with
# $<TARGET_RUNTIME_DLLS>, nothing else, and RUNTIME_DLL_PATH, the folders of
# the compiler's own runtime: the program runs with those alone on the DLL
# path.
cmake_minimum_required(VERSION 3.25)

set(prefix "${PREFIX}")
set(consumer_build "${WORK_DIR}/build")
file(REMOVE_RECURSE "${WORK_DIR}")

include("${CMAKE_CURRENT_LIST_DIR}/ConsumerRun.cmake")

foreach(header Gui/Interfaces/UIValueFormatter.h Gui/Interfaces/Export.h Quillon/Core/Property.h
               Quillon/PropertyTypes.h Quillon/IRefCountable.h)
  if(NOT EXISTS "${prefix}/include/${header}")
    message(FATAL_ERROR "not installed: include/${header}")
  endif()
endforeach()
if(EXISTS "${prefix}/include/Gui/Interfaces/detail")
  message(FATAL_ERROR "private headers were installed")
endif()

# A sanitized library needs the same runtime in the program that loads it.
list(JOIN SANITIZE_COMPILE_OPTIONS " " compile_flags)
list(JOIN SANITIZE_LINK_OPTIONS " " link_flags)

# A cross build uses the same toolchain, which searches only its own roots
# and the prefixes of CMAKE_PREFIX_PATH: a consumer names the package there
# alone, as on Windows.
if(TOOLCHAIN_FILE)
  set(compiler_options "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}")
else()
  set(compiler_options "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}")
endif()

run(${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${consumer_build}" -G "${GENERATOR}"
    ${compiler_options}
    -DCMAKE_BUILD_TYPE=Release
    "-DCMAKE_CXX_FLAGS=${compile_flags}"
    "-DCMAKE_EXE_LINKER_FLAGS=${link_flags}"
    -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
    # glog is private to the shared library: the package must not need its
    # CMake files.
    -DCMAKE_DISABLE_FIND_PACKAGE_glog=ON
    -Dglog_DIR=${WORK_DIR}/no-glog)
run(${CMAKE_COMMAND} --build "${consumer_build}")
set(emulator ${EMULATOR})
if(DEFINED RUNTIME_DLLS)
  file(GLOB copied RELATIVE "${consumer_build}" "${consumer_build}/*.dll")
  list(SORT copied)
  string(REPLACE "," ";" expected "${RUNTIME_DLLS}")
  list(SORT expected)
  if(NOT copied STREQUAL expected)
    message(FATAL_ERROR "the consumer's build copied [${copied}] beside it, expected [${expected}]")
  endif()
  # The runner's last --dll-path counts.
  if(emulator)
    list(APPEND emulator "--dll-path=${RUNTIME_DLL_PATH}")
  endif()
endif()
run(${emulator} "${consumer_build}/consumer${EXE_SUFFIX}")

expect_consumer_output("${run_output}")
message(STATUS "consumer built and ran against ${prefix}")
