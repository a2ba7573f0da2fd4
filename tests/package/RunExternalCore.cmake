# GuiInt built against an application's core library instead of the
# stand-in: installs the package AppCore (external-core/), configures and
# builds GuiInt with GUIINT_CORE_PACKAGE and GUIINT_CORE_TARGET, installs it,
# and checks that the install holds no stand-in and that the CMake consumer
# builds and runs against both prefixes.
#
# Expects: PROJECT_SOURCE (GuiInt's sources), CONSUMER_SOURCE, WORK_DIR,
# GENERATOR, CXX_COMPILER.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
set(core_prefix "${WORK_DIR}/core-prefix")
set(prefix "${WORK_DIR}/prefix")

include("${CMAKE_CURRENT_LIST_DIR}/../consumer/ConsumerRun.cmake")

set(common -G "${GENERATOR}" -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
get_filename_component(here "${CMAKE_CURRENT_LIST_FILE}" DIRECTORY)

run("${CMAKE_COMMAND}" -S "${here}/external-core" -B "${WORK_DIR}/core-build" ${common}
    "-DCORE_SOURCE_DIR=${PROJECT_SOURCE}/core-contract")
run("${CMAKE_COMMAND}" --build "${WORK_DIR}/core-build")
run("${CMAKE_COMMAND}" --install "${WORK_DIR}/core-build" --prefix "${core_prefix}")

run("${CMAKE_COMMAND}" -S "${PROJECT_SOURCE}" -B "${WORK_DIR}/build" ${common}
    -DGUIINT_CORE_PACKAGE=AppCore -DGUIINT_CORE_TARGET=AppCore::CoreInt
    -DGUIINT_BUILD_TOOLS=OFF "-DCMAKE_PREFIX_PATH=${core_prefix}")
run("${CMAKE_COMMAND}" --build "${WORK_DIR}/build")
run("${CMAKE_COMMAND}" --install "${WORK_DIR}/build" --prefix "${prefix}")

file(GLOB_RECURSE standin "${prefix}/*CoreInt*" "${prefix}/*coreint*" "${prefix}/include/Quillon/*")
if(standin)
  message(FATAL_ERROR "the install holds parts of the stand-in core library: ${standin}")
endif()
file(GLOB_RECURSE config "${prefix}/*/GuiIntConfig.cmake")
file(READ "${config}" config_text)
if(NOT config_text MATCHES "find_dependency\\(AppCore CONFIG\\)")
  message(FATAL_ERROR "${config} does not find AppCore")
endif()

run("${CMAKE_COMMAND}" -S "${CONSUMER_SOURCE}" -B "${WORK_DIR}/consumer" ${common}
    "-DCMAKE_PREFIX_PATH=${prefix}\;${core_prefix}")
run("${CMAKE_COMMAND}" --build "${WORK_DIR}/consumer")
run("${WORK_DIR}/consumer/consumer")
expect_consumer_output("${run_output}")
