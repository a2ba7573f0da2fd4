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

# The flags name no language standard: the program's own choice stands. The
# headers need C++20 or newer; a newer one must not be turned back, which a
# -std among the flags would do, as the last -std wins.
foreach(flag IN LISTS flags)
  if(flag MATCHES "^-std=")
    message(FATAL_ERROR "pkg-config --cflags names a language standard: ${flag}")
  endif()
endforeach()
file(WRITE "${WORK_DIR}/newer.cpp" [=[
#include <Gui/Interfaces/FixedDecimalsFormatter.h>
#include <Gui/Interfaces/UIValueFormatter.h>
static_assert(__cplusplus > 202002L, "compiled as C++20 although a newer standard was asked for");
int main() { return 0; }
]=])
# GCC 12 knows -std=c++23, clang before 17 only -std=c++2b; both mean the same.
execute_process(COMMAND "${CXX_COMPILER}" -std=c++23 -fsyntax-only -x c++ /dev/null
  RESULT_VARIABLE knows_cxx23 OUTPUT_QUIET ERROR_QUIET)
if(knows_cxx23 EQUAL 0)
  set(newer_standard -std=c++23)
else()
  set(newer_standard -std=c++2b)
endif()
run("${CXX_COMPILER}" ${newer_standard} -fsyntax-only "${WORK_DIR}/newer.cpp" ${flags})

run("${CXX_COMPILER}" -std=c++20 ${sanitize_flags} "${SOURCE}" ${flags} -o "${WORK_DIR}/consumer")
set(ENV{LD_LIBRARY_PATH} "${prefix}/${LIBDIR}")
run("${WORK_DIR}/consumer")

expect_consumer_output("${run_output}")
