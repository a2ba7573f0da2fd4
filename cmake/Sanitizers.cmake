# GUIINT_SANITIZE selects instrumented builds for the whole tree: the libraries,
# the tests and the tools must all carry the same instrumentation, so it is set
# on the directory rather than on single targets.
if(GUIINT_SANITIZE)
  set(_guiint_sanitize_flags "")
  foreach(_sanitizer IN LISTS GUIINT_SANITIZE)
    list(APPEND _guiint_sanitize_flags "-fsanitize=${_sanitizer}")
  endforeach()
  add_compile_options(${_guiint_sanitize_flags} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(${_guiint_sanitize_flags})
  message(STATUS "GuiInt: building with ${_guiint_sanitize_flags}")
endif()
