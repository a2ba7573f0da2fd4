# Builds the consumer program against the package installed in PREFIX with
# nothing but the compiler and the flags of `pkg-config --cflags --libs
# guiint`, and runs it against the installed libraries. pkg-config sees only
# the prefix's own files.
#
# Expects: PREFIX, SOURCE (the program), WORK_DIR, LIBDIR (relative to the
# prefix), CXX_COMPILER, PKG_CONFIG, SANITIZE_COMPILE_OPTIONS and
# SANITIZE_LINK_OPTIONS (the build's, empty when it is not instrumented).
cmake_minimum_required(VERSION 3.25)

set(prefix "${PREFIX}")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

include("${CMAKE_CURRENT_LIST_DIR}/../consumer/ConsumerRun.cmake")

set(ENV{PKG_CONFIG_LIBDIR} "${prefix}/${LIBDIR}/pkgconfig")
unset(ENV{PKG_CONFIG_PATH})
run("${PKG_CONFIG}" --cflags --libs guiint)
string(STRIP "${run_output}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
run("${PKG_CONFIG}" --modversion guiint)
string(STRIP "${run_output}" version)
message(STATUS "guiint ${version}: ${flags}")

# A sanitized library needs the same runtime in the program that loads it;
# one command compiles and links.
set(sanitize_flags ${SANITIZE_COMPILE_OPTIONS} ${SANITIZE_LINK_OPTIONS})
list(REMOVE_DUPLICATES sanitize_flags)

run("${CXX_COMPILER}" ${sanitize_flags} "${SOURCE}" ${flags} -o "${WORK_DIR}/consumer")
set(ENV{LD_LIBRARY_PATH} "${prefix}/${LIBDIR}")
run("${WORK_DIR}/consumer")

expect_consumer_output("${run_output}")
