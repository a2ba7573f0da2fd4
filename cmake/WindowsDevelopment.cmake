# What a Windows host builds with, besides GuiInt's own headers and import
# libraries: the package must work with nothing but its own include/ and lib/
# on the paths, as a Visual Studio project without CMake uses it.
#
#   include/boost/   the Boost headers the public headers include
#                    (boost::bad_lexical_cast), with Boost's licence
#   include/glog/, lib/<glog's import library>, lib/cmake/glog/
#                    glog as GuiInt's DLLs use it: GuiInt.dll is linked with
#                    that glog's decorated names, so a host that routes the
#                    library's records uses this glog, not one of its own
#
# glog's DLL, its PDB and its licence are installed with the runtime
# (WindowsRuntime.cmake); everything here is taken from the imported targets
# Boost::headers and glog::glog, glog's files of the configuration GuiInt is
# built in. Included by Install.cmake on Windows only.

# guiint_boost_closure(<include dir> <header> <variable>): <header> and every
# Boost header it may include, as paths relative to <include dir>. A header
# counts wherever its name appears in another one, in an #include or in a
# macro (Boost.Config picks the files of the compiler, platform and standard
# library through macros), so the set serves every compiler, not just the one
# this build uses. Names that are no file (examples in comments) are skipped.
function(guiint_boost_closure include_dir header variable)
  set(todo "${header}")
  set(found "")
  while(todo)
    list(POP_FRONT todo file)
    if(file IN_LIST found OR NOT EXISTS "${include_dir}/${file}")
      continue()
    endif()
    list(APPEND found "${file}")
    file(STRINGS "${include_dir}/${file}" lines REGEX "[<\"]boost/[A-Za-z0-9_./]+\\.hp?p?[>\"]")
    foreach(line IN LISTS lines)
      string(REGEX MATCHALL "[<\"]boost/[A-Za-z0-9_./]+\\.hp?p?[>\"]" names "${line}")
      foreach(name IN LISTS names)
        string(REGEX REPLACE "^.(.*).$" "\\1" name "${name}")
        list(APPEND todo "${name}")
      endforeach()
    endforeach()
  endwhile()
  list(SORT found)
  set(${variable} "${found}" PARENT_SCOPE)
endfunction()

# guiint_include_dir_of(<target> <header> <variable>): the folder of the
# target's INTERFACE_INCLUDE_DIRECTORIES that holds <header>.
function(guiint_include_dir_of target header variable)
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  foreach(dir IN LISTS dirs)
    if(EXISTS "${dir}/${header}")
      set(${variable} "${dir}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${target} has no ${header} in [${dirs}]")
endfunction()

set(_guiint_boost_header boost/lexical_cast/bad_lexical_cast.hpp)
guiint_include_dir_of(Boost::headers ${_guiint_boost_header} _guiint_boost_dir)
guiint_boost_closure("${_guiint_boost_dir}" ${_guiint_boost_header} _guiint_boost_files)
foreach(_file IN LISTS _guiint_boost_files)
  get_filename_component(_dir "${_file}" DIRECTORY)
  install(FILES "${_guiint_boost_dir}/${_file}" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/${_dir}"
    COMPONENT Development)
endforeach()
# Every Boost header names the Boost Software License 1.0, whose text this is.
install(FILES "${PROJECT_SOURCE_DIR}/cmake/licenses/BSL-1.0.txt"
  DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/guiint/third-party" RENAME Boost.txt COMPONENT Development)

# glog: the import library GuiInt.dll is linked with in the configuration
# being installed, and the headers beside it.
install(FILES "$<TARGET_LINKER_FILE:glog::glog>" DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
guiint_include_dir_of(glog::glog glog/logging.h _guiint_glog_include)
install(DIRECTORY "${_guiint_glog_include}/glog" DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)

# glog's CMake package in the install, over the files above: found by
# find_package(glog) with the install on CMAKE_PREFIX_PATH, and included by
# GuiIntConfig.cmake itself, so that a host that links glog::glog gets this
# glog either way. The definitions are glog's own interface (without
# GLOG_NO_ABBREVIATED_SEVERITIES its header fails beside <windows.h>).
set(_guiint_glog_cmakedir "${CMAKE_INSTALL_LIBDIR}/cmake/glog")
file(RELATIVE_PATH _guiint_glog_up "/${_guiint_glog_cmakedir}" "/")
string(CONFIGURE [=[
# glog as the DLLs of this GuiInt package use it: their glog DLL, its import
# library and headers. GuiInt.dll is linked with this glog's decorated names;
# a host uses it rather than a glog of its own.
if(NOT TARGET glog::glog)
  get_filename_component(_glog_prefix "${CMAKE_CURRENT_LIST_DIR}/@_guiint_glog_up@" ABSOLUTE)
  add_library(glog::glog SHARED IMPORTED)
  set_target_properties(glog::glog PROPERTIES
    IMPORTED_LOCATION "${_glog_prefix}/@CMAKE_INSTALL_BINDIR@/$<TARGET_FILE_NAME:glog::glog>"
    IMPORTED_IMPLIB "${_glog_prefix}/@CMAKE_INSTALL_LIBDIR@/$<TARGET_LINKER_FILE_NAME:glog::glog>"
    INTERFACE_INCLUDE_DIRECTORIES "${_glog_prefix}/@CMAKE_INSTALL_INCLUDEDIR@"
    INTERFACE_COMPILE_DEFINITIONS "$<TARGET_PROPERTY:glog::glog,INTERFACE_COMPILE_DEFINITIONS>")
  unset(_glog_prefix)
endif()
set(glog_FOUND TRUE)
]=] _guiint_glog_config @ONLY)
# One file a configuration: a multi-configuration build installs the one of
# the configuration it installs.
set(_guiint_glog_package "${PROJECT_BINARY_DIR}/glog-package/$<CONFIG>")
file(GENERATE OUTPUT "${_guiint_glog_package}/glog-config.cmake" CONTENT "${_guiint_glog_config}")
# The DLL's decorated names hold within glog's minor version.
write_basic_package_version_file("${PROJECT_BINARY_DIR}/glog-package/glog-config-version.cmake"
  VERSION ${glog_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES "${_guiint_glog_package}/glog-config.cmake"
  "${PROJECT_BINARY_DIR}/glog-package/glog-config-version.cmake"
  DESTINATION ${_guiint_glog_cmakedir} COMPONENT Development)
