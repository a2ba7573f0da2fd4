# guiint_limit_exports(<target>): links a shared library of the project with
# the version script cmake/Exports.map, so that it exports only its own
# interface. Only ELF linkers that understand version scripts take it; a
# Windows DLL exports only what the export macros mark anyway.
include(CheckLinkerFlag)
set(GUIINT_EXPORTS_MAP "${CMAKE_CURRENT_LIST_DIR}/Exports.map")
if(NOT WIN32 AND NOT APPLE)
  check_linker_flag(CXX "LINKER:--version-script=${GUIINT_EXPORTS_MAP}" GUIINT_LINKER_HAS_VERSION_SCRIPT)
endif()

function(guiint_limit_exports target)
  if(GUIINT_LINKER_HAS_VERSION_SCRIPT)
    target_link_options(${target} PRIVATE "LINKER:--version-script=${GUIINT_EXPORTS_MAP}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${GUIINT_EXPORTS_MAP}")
  endif()
endfunction()
