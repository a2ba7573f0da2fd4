# Included by the cross toolchain files after they list their own roots in
# CMAKE_FIND_ROOT_PATH: headers, libraries and packages are searched only
# under the roots, never on the build machine, whose are Linux ones; programs
# on the build machine. A prefix named by CMAKE_PREFIX_PATH (a package
# unpacked anywhere, a vcpkg tree) is a root of its own, so that a project
# needs no CMAKE_FIND_ROOT_PATH besides it.
cmake_path(CONVERT "$ENV{CMAKE_PREFIX_PATH}" TO_CMAKE_PATH_LIST _env_prefixes)
foreach(_prefix IN LISTS CMAKE_PREFIX_PATH _env_prefixes)
  if(IS_ABSOLUTE "${_prefix}")
    list(APPEND CMAKE_FIND_ROOT_PATH "${_prefix}")
  endif()
endforeach()
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
