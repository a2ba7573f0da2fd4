# A Windows install runs on a machine that has none of the build's
# dependencies: the DLLs the libraries and programs load are installed beside
# them in bin/. The C++ runtime stays a DLL shared by all of them (linked
# statically, each DLL would have a global locale of its own, and the
# formatter must read the process-wide one).
if(NOT WIN32)
  return()
endif()

install(IMPORTED_RUNTIME_ARTIFACTS glog::glog RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
# Its PDB where the dependency's build left one beside the DLL (MSVC ABI).
if(MSVC)
  foreach(_config IN ITEMS RELEASE RELWITHDEBINFO NOCONFIG)
    get_target_property(_location glog::glog IMPORTED_LOCATION_${_config})
    if(_location)
      string(REGEX REPLACE "\\.dll$" ".pdb" _pdb "${_location}")
      if(EXISTS "${_pdb}")
        install(FILES "${_pdb}" DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
      endif()
      break()
    endif()
  endforeach()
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
# libraries, <name>.txt for code linked into them. Debian's copyright files
# are the licence texts of the Debian packages the pieces come from.
set(_guiint_third_party "${CMAKE_INSTALL_DATAROOTDIR}/doc/guiint/third-party")

# guiint_install_licence(<file> <name>): <file> installed as <name>.txt.
function(guiint_install_licence file name)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "no licence text for ${name}: ${file} is missing")
  endif()
  install(FILES "${file}" DESTINATION ${_guiint_third_party} RENAME "${name}.txt" COMPONENT Runtime)
endfunction()

# guiint_debian_copyright(<file> <variable>): the copyright file of the Debian
# package that installed <file>.
function(guiint_debian_copyright file variable)
  execute_process(COMMAND dpkg-query -S "${file}" OUTPUT_VARIABLE owner RESULT_VARIABLE status
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "no Debian package holds ${file}: its licence cannot be found")
  endif()
  string(REGEX REPLACE ":.*$" "" owner "${owner}")
  set(${variable} "/usr/share/doc/${owner}/copyright" PARENT_SCOPE)
endfunction()

# glog: the licence of the source it was built from, which the build of the
# dependencies keeps beside its CMake files.
get_target_property(_guiint_glog_dll glog::glog IMPORTED_LOCATION_RELEASE)
if(NOT _guiint_glog_dll)
  get_target_property(_guiint_glog_dll glog::glog IMPORTED_LOCATION)
endif()
get_filename_component(_guiint_glog_name "${_guiint_glog_dll}" NAME)
get_filename_component(_guiint_glog_prefix "${glog_DIR}/../../.." ABSOLUTE)
guiint_install_licence("${_guiint_glog_prefix}/share/doc/glog/COPYING" "${_guiint_glog_name}")

# CLI11 is compiled into valuefmt.exe.
if(TARGET valuefmt)
  guiint_debian_copyright(/usr/include/CLI/CLI.hpp _guiint_cli11)
  guiint_install_licence("${_guiint_cli11}" CLI11)
endif()

if(MINGW)
  foreach(_dll IN LISTS _guiint_runtime_dlls)
    file(REAL_PATH "${_dll}" _real)
    guiint_debian_copyright("${_real}" _copyright)
    get_filename_component(_name "${_dll}" NAME)
    guiint_install_licence("${_copyright}" "${_name}")
  endforeach()
endif()

# The static parts of Microsoft's STL linked into every binary of the
# MSVC-ABI cross build: its licence and notice, from the kit.
get_filename_component(_guiint_kit "${CMAKE_CXX_COMPILER}/../.." ABSOLUTE)
if(MSVC AND EXISTS "${_guiint_kit}/share/licenses/msvc-stl/LICENSE.txt")
  guiint_install_licence("${_guiint_kit}/share/licenses/msvc-stl/LICENSE.txt" Microsoft-STL)
  guiint_install_licence("${_guiint_kit}/share/licenses/msvc-stl/NOTICE.txt" Microsoft-STL-NOTICE)
endif()
