# Archives of the whole install with CPack (cpack --config
# <build>/CPackConfig.cmake):
#
#   Linux:   a .tar.gz, whose pkg-config files find their prefix relative to
#            themselves, so that it may be unpacked anywhere;
#   Windows: a .zip, which is self-contained there.
#
# The Debian packages are built the Debian way, from debian/ with debhelper
# (scripts/package.sh), which also gives the symbols file, the -dbgsym
# packages, the multiarch paths and the ldconfig trigger.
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
  set(CPACK_GENERATOR TGZ)
endif()
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)

set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake")

include(CPack)
