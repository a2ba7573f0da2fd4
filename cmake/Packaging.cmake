# Distribution packages with CPack (cpack --preset package or
# cpack --config <build>/CPackConfig.cmake):
#
#   Linux: Debian packages following the install components, and a .tar.gz
#          of the whole install:
#            libguiint<major>  Runtime: the shared libraries, the licence
#            libguiint-dev     Development: headers, link names, CMake and
#                              pkg-config files
#            guiint-tools      Tools: valuefmt
#   Windows: a .zip of the whole install, which is self-contained there.
#
# The shared libraries' package is named after the SOVERSION, as Debian names
# library packages, so that two major versions can be installed side by side.
set(CPACK_PACKAGE_NAME guiint)
set(CPACK_PACKAGE_VENDOR "The GuiInt developers")
set(CPACK_PACKAGE_CONTACT "The GuiInt developers <maintainers@guiint.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
# A source package (cpack --config CPackSourceConfig.cmake) holds the tree
# without build directories and the repository.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/\\\\.git/" "/\\\\.git$" "/fuzz/artifacts/")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB TGZ)
endif()
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY "=")
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# valuefmt links the project's own libraries, which belong to no installed
# package: dpkg-shlibdeps finds them in the build tree and leaves them to the
# dependency on the runtime package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "")
foreach(_target IN ITEMS GuiInt CoreInt)
  if(TARGET ${_target})
    get_target_property(_dir ${_target} LIBRARY_OUTPUT_DIRECTORY)
    if(NOT _dir)
      get_target_property(_dir ${_target} BINARY_DIR)
    endif()
    list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${_dir}")
  endif()
endforeach()

set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "Value formatter and GUI interfaces: shared libraries")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME "libguiint${PROJECT_VERSION_MAJOR}")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)

set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "Value formatter and GUI interfaces: development files")
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS Runtime)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libguiint-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# The headers include Boost's (boost::bad_lexical_cast is part of the
# interface); glog stays private to the shared library.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libboost-dev (>= ${Boost_VERSION_MAJOR}.${Boost_VERSION_MINOR})")

set(CPACK_COMPONENT_TOOLS_DESCRIPTION "valuefmt: shows and reads setting values from a shell")
set(CPACK_COMPONENT_TOOLS_DEPENDS Runtime)
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME guiint-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)

set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake")

include(CPack)
