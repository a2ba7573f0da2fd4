# pkg-config files: guiint.pc, and coreint.pc while the stand-in core library
# is installed. They are written at install time, so that they hold the prefix
# the files really go to (cmake --install --prefix, or the packaging prefix of
# CPack) rather than the one configured. Absolute CMAKE_INSTALL_LIBDIR and
# CMAKE_INSTALL_INCLUDEDIR are kept as they are.
#
# Boost's headers are part of the interface but Boost has no pkg-config file,
# so its include directory goes into Cflags unless the compiler searches it
# anyway. glog is private to the shared library: it is listed only for static
# linking.

# Windows packages have none: their compilers' flags are not pkg-config's,
# and a Windows project uses the CMake package.
if(WIN32)
  return()
endif()

if(GUIINT_CORE_PC_MODULE)
  set(_guiint_pc_requires "${GUIINT_CORE_PC_MODULE}")
elseif(TARGET CoreInt)
  set(_guiint_pc_requires coreint)
else()
  set(_guiint_pc_requires "")
endif()

set(_guiint_pc_cflags "")
get_target_property(_guiint_boost_includes Boost::headers INTERFACE_INCLUDE_DIRECTORIES)
foreach(_dir IN LISTS _guiint_boost_includes)
  if(NOT _dir IN_LIST CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    string(APPEND _guiint_pc_cflags " -I${_dir}")
  endif()
endforeach()

# guiint_install_pc(<name> <requires> <extra cflags>)
function(guiint_install_pc name requires cflags)
  set(template "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${name}.pc.in")
  set(output "${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc")
  install(CODE "
    set(PROJECT_DESCRIPTION [[${PROJECT_DESCRIPTION}]])
    set(PROJECT_VERSION [[${PROJECT_VERSION}]])
    set(PC_REQUIRES [[${requires}]])
    set(PC_EXTRA_CFLAGS [[${cflags}]])
    set(PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    # An archive made by CPack may be unpacked anywhere: its file finds the
    # prefix relative to itself (cmake/CPackProjectConfig.cmake).
    if(\"\$ENV{GUIINT_PC_RELOCATABLE}\" AND NOT IS_ABSOLUTE [[${CMAKE_INSTALL_LIBDIR}]])
      file(RELATIVE_PATH _up \"/p/${CMAKE_INSTALL_LIBDIR}/pkgconfig\" /p)
      string(REGEX REPLACE \"/\$\" \"\" _up \"\${_up}\")
      set(PC_PREFIX \"\\\${pcfiledir}/\${_up}\")
    endif()
    if(IS_ABSOLUTE [[${CMAKE_INSTALL_LIBDIR}]])
      set(PC_LIBDIR [[${CMAKE_INSTALL_LIBDIR}]])
    else()
      set(PC_LIBDIR [[\${exec_prefix}/${CMAKE_INSTALL_LIBDIR}]])
    endif()
    if(IS_ABSOLUTE [[${CMAKE_INSTALL_INCLUDEDIR}]])
      set(PC_INCLUDEDIR [[${CMAKE_INSTALL_INCLUDEDIR}]])
    else()
      set(PC_INCLUDEDIR [[\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}]])
    endif()
    configure_file([[${template}]] [[${output}]] @ONLY)
  " COMPONENT Development)
  install(FILES "${output}" DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)
endfunction()

guiint_install_pc(guiint "${_guiint_pc_requires}" "${_guiint_pc_cflags}")
if(TARGET CoreInt)
  guiint_install_pc(coreint "" "")
endif()
