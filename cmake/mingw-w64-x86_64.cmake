# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (posix threads,
# SEH) and runs the programs it builds under Wine (tests, test discovery).
#
# The MinGW builds of the dependencies live in one prefix, by default the one
# scripts/windows.sh fills (build/windows-deps); GUIINT_WINDOWS_DEPS in the
# environment names another. Packages are searched only there, in further
# roots given with -DCMAKE_FIND_ROOT_PATH=..., and in MinGW's own tree, never
# on the build machine, whose headers and libraries are Linux ones. The
# prefixes of CMAKE_PREFIX_PATH are searched as they are.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)

if(DEFINED ENV{GUIINT_WINDOWS_DEPS})
  set(_deps "$ENV{GUIINT_WINDOWS_DEPS}")
else()
  get_filename_component(_deps "${CMAKE_CURRENT_LIST_DIR}/../build/windows-deps" ABSOLUTE)
endif()

list(APPEND CMAKE_FIND_ROOT_PATH "${_deps}" /usr/${_mingw})
include("${CMAKE_CURRENT_LIST_DIR}/CrossFindRoots.cmake")

# The DLLs a program of this toolchain needs at run time: the compiler's
# runtime and the dependencies'. The wrapper puts them on Wine's search path.
set(_dll_dirs "${_deps}/bin")
foreach(_dll libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_dll}
    OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(_dir "${_path}" DIRECTORY)
  get_filename_component(_dir "${_dir}" ABSOLUTE)
  list(APPEND _dll_dirs "${_dir}")
endforeach()
list(JOIN _dll_dirs ":" _dll_path)
get_filename_component(_wine_run "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${_wine_run};--dll-path=${_dll_path}")
