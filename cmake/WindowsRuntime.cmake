# A Windows install runs on a machine that has none of the build's
# dependencies: the DLLs the libraries and programs load are installed beside
# them in bin/. The C++ runtime stays a DLL shared by all of them (linked
# statically, each DLL would have a global locale of its own, and the
# formatter must read the process-wide one).
if(NOT WIN32)
  return()
endif()

install(IMPORTED_RUNTIME_ARTIFACTS glog::glog RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)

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
