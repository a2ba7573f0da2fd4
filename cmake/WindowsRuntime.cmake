# A Windows install runs on a machine that has none of the build's
# dependencies: the DLLs the libraries and programs load are installed beside
# them in bin/. The C++ runtime stays a DLL shared by all of them (linked
# statically, each DLL would have a global locale of its own, and the
# formatter must read the process-wide one).
#
# Nothing here asks a package manager: glog's DLL and PDB are the imported
# target's files in whatever configuration it was built, and each licence
# text is looked up where the dependency's package puts it (see
# _guiint_find_licence below), so that the tree configures on a Windows
# machine with vcpkg or Conan as on Debian.
if(NOT WIN32)
  return()
endif()

set(GUIINT_THIRD_PARTY_LICENSES_DIR "" CACHE PATH
  "A folder with the licence texts of the Windows package's dependencies, searched first: <name>.txt or <name in lower case>/copyright (vcpkg's share/ folder has this form), <name> being glog, CLI11 or a runtime DLL's file name")

# glog's DLL in the configuration CMake maps this build's to, under the file
# name that configuration gives it.
set(_guiint_glog_imported FALSE)
set(_guiint_glog_type "")
if(TARGET glog::glog)
  get_target_property(_guiint_glog_imported glog::glog IMPORTED)
  get_target_property(_guiint_glog_type glog::glog TYPE)
endif()
if(_guiint_glog_imported AND _guiint_glog_type STREQUAL "SHARED_LIBRARY")
  install(IMPORTED_RUNTIME_ARTIFACTS glog::glog RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
  # Its PDB where the dependency's build left one beside the DLL (MSVC ABI;
  # vcpkg and the project's own prefix do).
  if(MSVC)
    install(FILES "$<PATH:REPLACE_EXTENSION,LAST_ONLY,$<TARGET_FILE:glog::glog>,.pdb>"
      DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime OPTIONAL)
  endif()
endif()

# MinGW's runtime: the C++ library, the unwinder and the threads library.
# MSVC's runtime is the system's redistributable and is not copied.
if(MINGW)
  set(_guiint_runtime_dlls "")
  foreach(_dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_dll}
      OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${_path}" OR NOT EXISTS "${_path}")
      message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${_dll} is")
    endif()
    list(APPEND _guiint_runtime_dlls "${_path}")
  endforeach()
  install(FILES ${_guiint_runtime_dlls} DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
endif()

# Licences of what the Windows binaries ship or contain of others, in
# share/doc/guiint/third-party/: <DLL>.txt for each DLL installed beside the
# libraries, <name>.txt for code linked into them.
set(_guiint_third_party "${CMAKE_INSTALL_DATAROOTDIR}/doc/guiint/third-party")

# _guiint_find_licence(<variable> NAME <name> [PREFIXES <dir>...]
#                      [FILES <file>...] [DEBIAN <package>...]):
# the first licence text of <name> found, or "" (and a warning) where there
# is none. In this order:
# - GUIINT_THIRD_PARTY_LICENSES_DIR: <name>.txt, <name in lower case>/copyright;
# - each package prefix (the dependency's install): vcpkg's
#   share/<port>/copyright, Conan's licenses/ (the one text there),
#   share/doc/<name>/ and share/licenses/<name>/ (COPYING, LICENSE, copyright);
# - FILES, such as a source tree's COPYING;
# - Debian's /usr/share/doc/<package>/copyright of each package named.
function(_guiint_find_licence variable)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME" "PREFIXES;FILES;DEBIAN")
  string(TOLOWER "${arg_NAME}" port)
  set(candidates "")
  if(GUIINT_THIRD_PARTY_LICENSES_DIR)
    list(APPEND candidates "${GUIINT_THIRD_PARTY_LICENSES_DIR}/${arg_NAME}.txt"
      "${GUIINT_THIRD_PARTY_LICENSES_DIR}/${port}/copyright")
  endif()
  foreach(prefix IN LISTS arg_PREFIXES)
    list(APPEND candidates "${prefix}/share/${port}/copyright")
    file(GLOB conan LIST_DIRECTORIES false "${prefix}/licenses/*")
    list(LENGTH conan count)
    if(count EQUAL 1)
      list(APPEND candidates ${conan})
    endif()
    foreach(dir IN ITEMS "share/doc/${port}" "share/licenses/${port}")
      foreach(file IN ITEMS copyright COPYING LICENSE LICENSE.txt)
        list(APPEND candidates "${prefix}/${dir}/${file}")
      endforeach()
    endforeach()
  endforeach()
  list(APPEND candidates ${arg_FILES})
  foreach(package IN LISTS arg_DEBIAN)
    list(APPEND candidates "/usr/share/doc/${package}/copyright")
  endforeach()
  foreach(candidate IN LISTS candidates)
    if(NOT IS_DIRECTORY "${candidate}" AND EXISTS "${candidate}")
      set(${variable} "${candidate}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(WARNING "No licence text for ${arg_NAME} found, so the package lacks it and its test "
    "package.windows fails. Set GUIINT_THIRD_PARTY_LICENSES_DIR to a folder holding ${arg_NAME}.txt.")
  set(${variable} "" PARENT_SCOPE)
endfunction()

# _guiint_package_prefixes(<variable> <package> <target>): the folders the
# package's install may be rooted at: above its CMake files (vcpkg:
# share/<port>/, CMake's lib/cmake/<name>/), its headers and its DLL, and
# Conan's package folders.
function(_guiint_package_prefixes variable package target)
  set(prefixes "")
  if(${package}_DIR)
    foreach(up IN ITEMS .. ../.. ../../..)
      get_filename_component(prefix "${${package}_DIR}/${up}" ABSOLUTE)
      list(APPEND prefixes "${prefix}")
    endforeach()
  endif()
  get_target_property(includes ${target} INTERFACE_INCLUDE_DIRECTORIES)
  get_target_property(configs ${target} IMPORTED_CONFIGURATIONS)
  set(locations "")
  foreach(config IN LISTS configs)
    get_target_property(location ${target} IMPORTED_LOCATION_${config})
    list(APPEND locations "${location}")
    list(APPEND prefixes "${${package}_PACKAGE_FOLDER_${config}}")
  endforeach()
  get_target_property(location ${target} IMPORTED_LOCATION)
  foreach(dir IN LISTS includes locations location)
    if(dir AND NOT dir MATCHES "-NOTFOUND$" AND NOT dir MATCHES "^\\$<")
      if(NOT IS_DIRECTORY "${dir}")
        get_filename_component(dir "${dir}" DIRECTORY)
      endif()
      get_filename_component(prefix "${dir}/.." ABSOLUTE)
      list(APPEND prefixes "${prefix}")
    endif()
  endforeach()
  list(REMOVE_ITEM prefixes "")
  list(REMOVE_DUPLICATES prefixes)
  set(${variable} "${prefixes}" PARENT_SCOPE)
endfunction()

# _guiint_install_licence(<file> <name>): <file> installed as <name>.txt, a
# name that may hold generator expressions; nothing when <file> is "".
function(_guiint_install_licence file name)
  if(file)
    install(FILES "${file}" DESTINATION ${_guiint_third_party} RENAME "${name}.txt" COMPONENT Runtime)
  endif()
endfunction()

# glog: under the file name of the DLL installed. Built in this tree
# (add_subdirectory, FetchContent), its source's COPYING.
if(TARGET glog::glog)
  set(_guiint_glog_files "")
  set(_guiint_glog_prefixes "")
  if(_guiint_glog_imported)
    _guiint_package_prefixes(_guiint_glog_prefixes glog glog::glog)
  else()
    get_target_property(_guiint_glog_target glog::glog ALIASED_TARGET)
    get_target_property(_guiint_glog_source ${_guiint_glog_target} SOURCE_DIR)
    list(APPEND _guiint_glog_files "${_guiint_glog_source}/COPYING" "${_guiint_glog_source}/../COPYING")
  endif()
  _guiint_find_licence(_guiint_licence NAME glog PREFIXES ${_guiint_glog_prefixes}
    FILES ${_guiint_glog_files} DEBIAN libgoogle-glog-dev libgoogle-glog0v6)
  # A glog linked into the DLL (or one whose target names no file) has its
  # licence under its own name.
  if(_guiint_glog_type STREQUAL "SHARED_LIBRARY")
    _guiint_install_licence("${_guiint_licence}" "$<TARGET_FILE_NAME:glog::glog>")
  else()
    _guiint_install_licence("${_guiint_licence}" glog)
  endif()
endif()

# CLI11 is compiled into valuefmt.exe. Its imported target belongs to the
# tool's folder: found once more here, for where its package lies.
if(TARGET valuefmt)
  find_package(CLI11 CONFIG REQUIRED)
  _guiint_package_prefixes(_guiint_cli11_prefixes CLI11 CLI11::CLI11)
  _guiint_find_licence(_guiint_licence NAME CLI11 PREFIXES ${_guiint_cli11_prefixes} DEBIAN libcli11-dev)
  _guiint_install_licence("${_guiint_licence}" CLI11)
endif()

# MinGW's runtime DLLs: the toolchain's own install, or Debian's packages of
# the runtime (GCC's with its exception, MinGW-w64's).
if(MINGW)
  get_filename_component(_guiint_toolchain_prefix "${CMAKE_CXX_COMPILER}" DIRECTORY)
  get_filename_component(_guiint_toolchain_prefix "${_guiint_toolchain_prefix}/.." ABSOLUTE)
  foreach(_dll IN LISTS _guiint_runtime_dlls)
    get_filename_component(_name "${_dll}" NAME)
    if(_name STREQUAL "libwinpthread-1.dll")
      set(_debian mingw-w64-x86-64-dev)
    else()
      set(_debian gcc-mingw-w64-x86-64-posix-runtime gcc-mingw-w64-x86-64-win32-runtime)
    endif()
    _guiint_find_licence(_guiint_licence NAME "${_name}" PREFIXES "${_guiint_toolchain_prefix}" DEBIAN ${_debian})
    _guiint_install_licence("${_guiint_licence}" "${_name}")
  endforeach()
endif()

# The static parts of Microsoft's STL linked into every binary of the
# MSVC-ABI cross build: its licence and notice, from the kit.
get_filename_component(_guiint_kit "${CMAKE_CXX_COMPILER}/../.." ABSOLUTE)
if(MSVC AND EXISTS "${_guiint_kit}/share/licenses/msvc-stl/LICENSE.txt")
  _guiint_install_licence("${_guiint_kit}/share/licenses/msvc-stl/LICENSE.txt" Microsoft-STL)
  _guiint_install_licence("${_guiint_kit}/share/licenses/msvc-stl/NOTICE.txt" Microsoft-STL-NOTICE)
endif()
