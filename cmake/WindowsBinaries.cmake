# What the project's Windows binaries carry besides their code:
#
# - __FILE__ and the debug information name the source and build folders
#   relative to the tree (GCC and clang-cl), and a PDB is referred to by its
#   file name, so that no binary names a folder of the build machine;
# - with Microsoft's toolchain, Control Flow Guard (/guard:cf at compile and
#   link time; DYNAMICBASE, HIGH_ENTROPY_VA and NXCOMPAT are the linkers'
#   defaults);
# - guiint_add_version_resource(<target> <description>): a VERSIONINFO
#   resource made from cmake/VersionInfo.rc.in, with project(VERSION) as file
#   and product version.
#
# guiint_install_pdb(<target> <component>) installs a target's PDB beside it
# (Microsoft's toolchain only; MinGW keeps DWARF in the binary).
if(NOT WIN32)
  function(guiint_add_version_resource)
  endfunction()
  function(guiint_install_pdb)
  endfunction()
  return()
endif()

enable_language(RC)

set(_guiint_prefix_map "")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(_guiint_prefix_map -ffile-prefix-map)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC")
  set(_guiint_prefix_map /clang:-ffile-prefix-map)
endif()
if(_guiint_prefix_map)
  add_compile_options(
    "$<$<COMPILE_LANGUAGE:CXX>:${_guiint_prefix_map}=${PROJECT_BINARY_DIR}/=>"
    "$<$<COMPILE_LANGUAGE:CXX>:${_guiint_prefix_map}=${PROJECT_SOURCE_DIR}/=>")
endif()

if(MSVC)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:/guard:cf>)
  add_link_options(/guard:cf)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "MSVC")
    add_link_options(/PDBALTPATH:%_PDB%)
  endif()
endif()

function(guiint_add_version_resource target description)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(GUIINT_RC_FILE_TYPE "0x1L") # VFT_APP
    set(suffix "${CMAKE_EXECUTABLE_SUFFIX}")
  else()
    set(GUIINT_RC_FILE_TYPE "0x2L") # VFT_DLL
    set(suffix "${CMAKE_SHARED_LIBRARY_SUFFIX}")
  endif()
  get_target_property(output_name ${target} OUTPUT_NAME)
  if(NOT output_name)
    set(output_name ${target})
  endif()
  get_target_property(prefix ${target} PREFIX)
  if(NOT prefix OR prefix STREQUAL "prefix-NOTFOUND")
    set(prefix "")
  endif()
  set(GUIINT_RC_DESCRIPTION "${description}")
  set(GUIINT_RC_ORIGINAL_FILENAME "${prefix}${output_name}${suffix}")
  set(GUIINT_RC_INTERNAL_NAME "${output_name}")
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}.version.rc")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/VersionInfo.rc.in" "${rc}" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
endfunction()

function(guiint_install_pdb target component)
  if(MSVC)
    install(FILES $<TARGET_PDB_FILE:${target}> DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
  endif()
endfunction()
