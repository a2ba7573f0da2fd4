# Cross-compiles for 64-bit Windows with the MSVC C++ ABI: clang-cl and
# lld-link with Microsoft's STL, as scripts/msvc.sh sets them up, and runs the
# programs it builds under Wine (tests, test discovery).
#
# The compiler and linker are the wrappers of the kit msvc-abi/kit.sh builds
# (by default build/msvc-kit; GUIINT_MSVC_KIT in the environment names
# another): they carry the include paths, the runtime and the import
# libraries, so that a project that empties CMAKE_CXX_FLAGS or the linker
# flags still gets them. The dependencies built with this toolchain live in
# build/msvc-deps (GUIINT_MSVC_DEPS names another).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
if(DEFINED ENV{GUIINT_MSVC_KIT})
  set(_kit "$ENV{GUIINT_MSVC_KIT}")
else()
  set(_kit "${_root}/build/msvc-kit")
endif()
if(DEFINED ENV{GUIINT_MSVC_DEPS})
  set(_deps "$ENV{GUIINT_MSVC_DEPS}")
else()
  set(_deps "${_root}/build/msvc-deps")
endif()

set(CMAKE_C_COMPILER "${_kit}/bin/clang-cl")
set(CMAKE_CXX_COMPILER "${_kit}/bin/clang-cl")
set(CMAKE_LINKER "${_kit}/bin/lld-link")
set(CMAKE_AR /usr/lib/llvm-19/bin/llvm-lib)
set(CMAKE_RC_COMPILER /usr/lib/llvm-19/bin/llvm-rc)
set(CMAKE_MT /usr/lib/llvm-19/bin/llvm-mt)
# The linker wrapper names the runtime and system import libraries itself.
set(CMAKE_C_STANDARD_LIBRARIES "" CACHE STRING "")
set(CMAKE_CXX_STANDARD_LIBRARIES "" CACHE STRING "")
# No manifest from the linker: llvm-mt cannot merge them here. A program that
# needs one embeds it as a resource (valuefmt.exe).
set(CMAKE_EXE_LINKER_FLAGS_INIT "/MANIFEST:NO")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "/MANIFEST:NO")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "/MANIFEST:NO")

list(APPEND CMAKE_FIND_ROOT_PATH "${_deps}")
include("${CMAKE_CURRENT_LIST_DIR}/CrossFindRoots.cmake")

# The dependencies' DLLs; the runtime DLLs are Wine's builtin ones.
set(CMAKE_CROSSCOMPILING_EMULATOR "${_root}/scripts/wine-run.sh;--dll-path=${_deps}/bin")
