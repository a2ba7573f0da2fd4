# Installation: the shared library, its public headers, a CMake package and
# pkg-config files, and while it is built the stand-in core library with its
# headers. A consumer of the CMake package writes
#
#   find_package(GuiInt CONFIG REQUIRED)
#   target_link_libraries(app PRIVATE GuiInt::GuiInt)
#
# and a test program that sweeps its formatters over the machine's locales
# links GuiInt::Sweep as well.
#
# The private headers under Gui/Interfaces/detail are not part of any header
# file set and are never installed.
include(CMakePackageConfigHelpers)

set(GUIINT_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/GuiInt"
  CACHE STRING "Where the CMake package files of GuiInt are installed")

# Components: Runtime (what a program that uses the library needs),
# Development (headers, link names, package files) and Tools (valuefmt); the
# distribution packages follow them.
set(_guiint_install_targets GuiInt)
if(TARGET CoreIntShipped)
  list(APPEND _guiint_install_targets CoreIntShipped)
elseif(TARGET CoreInt)
  list(APPEND _guiint_install_targets CoreInt)
endif()
install(TARGETS ${_guiint_install_targets}
  EXPORT GuiIntTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development
  FILE_SET generated_headers DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)

# The header-only locale sweep, GuiInt::Sweep, for the application's tests.
install(TARGETS GuiIntSweep
  EXPORT GuiIntTargets
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)

foreach(_target IN LISTS _guiint_install_targets)
  guiint_install_pdb(${_target} Runtime)
endforeach()

# The targets are imported as GuiInt::CoreInt, GuiInt::GuiInt and
# GuiInt::Sweep, the same names as the ALIAS targets of the build tree.
install(EXPORT GuiIntTargets
  NAMESPACE GuiInt::
  DESTINATION ${GUIINT_INSTALL_CMAKEDIR}
  COMPONENT Development)

# What the package config finds besides Boost's headers: the package of a real
# core library, and glog only when it is part of the link interface, as it is
# for a static GuiInt. A shared GuiInt keeps glog to itself.
set(GUIINT_CONFIG_DEPENDENCIES "")
if(GUIINT_CORE_PACKAGE)
  string(APPEND GUIINT_CONFIG_DEPENDENCIES "find_dependency(${GUIINT_CORE_PACKAGE} CONFIG)\n")
endif()
get_target_property(_guiint_type GuiInt TYPE)
if(_guiint_type STREQUAL "STATIC_LIBRARY")
  string(APPEND GUIINT_CONFIG_DEPENDENCIES "find_dependency(glog CONFIG)\n")
elseif(WIN32)
  # On Windows the package carries the glog GuiInt.dll loads, with its
  # headers, import library and CMake package (WindowsDevelopment.cmake):
  # glog::glog of that package, so that $<TARGET_RUNTIME_DLLS> of a program
  # linked with GuiInt has glog's DLL and a host that routes the records
  # links the same glog.
  file(RELATIVE_PATH _guiint_glog_package "/${GUIINT_INSTALL_CMAKEDIR}" "/${CMAKE_INSTALL_LIBDIR}/cmake/glog")
  string(APPEND GUIINT_CONFIG_DEPENDENCIES "
# glog's DLL, which GuiInt.dll loads; a project that found glog itself keeps
# its own target, which must be this package's glog.
include(\"\${CMAKE_CURRENT_LIST_DIR}/${_guiint_glog_package}/glog-config.cmake\")
")
endif()
# Boost's headers are part of the interface (boost::bad_lexical_cast): a
# Windows package carries those it needs, elsewhere the system's are found.
if(WIN32)
  set(GUIINT_CONFIG_BOOST "# Boost's headers that the public headers need are in this package's include/.")
else()
  set(GUIINT_CONFIG_BOOST
    "find_dependency(Boost ${Boost_VERSION_MAJOR}.${Boost_VERSION_MINOR} CONFIG COMPONENTS headers)")
endif()

configure_package_config_file(cmake/GuiIntConfig.cmake.in
  ${PROJECT_BINARY_DIR}/GuiIntConfig.cmake
  INSTALL_DESTINATION ${GUIINT_INSTALL_CMAKEDIR})

# Same major version: the exported classes are part of the binary interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/GuiIntConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)

install(FILES
  ${PROJECT_BINARY_DIR}/GuiIntConfig.cmake
  ${PROJECT_BINARY_DIR}/GuiIntConfigVersion.cmake
  DESTINATION ${GUIINT_INSTALL_CMAKEDIR}
  COMPONENT Development)

install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/guiint COMPONENT Runtime)

include(${CMAKE_CURRENT_LIST_DIR}/PkgConfig.cmake)

include(${CMAKE_CURRENT_LIST_DIR}/WindowsRuntime.cmake)
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsDevelopment.cmake)
endif()
