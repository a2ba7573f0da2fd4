# Installation: the two shared libraries, their public headers, and a CMake
# package so that a consumer writes
#
#   find_package(GuiInt CONFIG REQUIRED)
#   target_link_libraries(app PRIVATE GuiInt::GuiInt)
#
# The private headers under Gui/Interfaces/detail are not part of any header
# file set and are never installed.
include(CMakePackageConfigHelpers)

set(GUIINT_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/GuiInt"
  CACHE STRING "Where the CMake package files of GuiInt are installed")

install(TARGETS CoreInt GuiInt
  EXPORT GuiIntTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The targets are imported as GuiInt::CoreInt and GuiInt::GuiInt, the same
# names as the ALIAS targets of the build tree.
install(EXPORT GuiIntTargets
  NAMESPACE GuiInt::
  DESTINATION ${GUIINT_INSTALL_CMAKEDIR})

configure_package_config_file(cmake/GuiIntConfig.cmake.in
  ${PROJECT_BINARY_DIR}/GuiIntConfig.cmake
  INSTALL_DESTINATION ${GUIINT_INSTALL_CMAKEDIR})

# Same major version: the exported classes are part of the binary interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/GuiIntConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)

install(FILES
  ${PROJECT_BINARY_DIR}/GuiIntConfig.cmake
  ${PROJECT_BINARY_DIR}/GuiIntConfigVersion.cmake
  DESTINATION ${GUIINT_INSTALL_CMAKEDIR})

include(${CMAKE_CURRENT_LIST_DIR}/WindowsRuntime.cmake)
