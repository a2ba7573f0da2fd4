# GUIINT_SANITIZE selects instrumented builds for the whole tree: the libraries,
# the tests and the tools must all carry the same instrumentation, so it is set
# on the directory rather than on single targets.
#
# The flags are made here only. What is built outside this tree against an
# instrumented build (the consumer tests, the Qt example) takes them from
# GUIINT_SANITIZE_COMPILE_OPTIONS and GUIINT_SANITIZE_LINK_OPTIONS, which the
# cache keeps for scripts; a program that loads a sanitized library needs the
# same runtime, and stops at the first report as the tree's own programs do.

# guiint_sanitizer_options(<out> <sanitizer>...): the option that builds or
# links with the sanitizers named, one -fsanitize= a sanitizer.
function(guiint_sanitizer_options out)
  set(options "")
  foreach(sanitizer IN LISTS ARGN)
    list(APPEND options "-fsanitize=${sanitizer}")
  endforeach()
  set(${out} "${options}" PARENT_SCOPE)
endfunction()

guiint_sanitizer_options(_guiint_sanitize_flags ${GUIINT_SANITIZE})
set(_guiint_sanitize_compile "")
if(GUIINT_SANITIZE)
  set(_guiint_sanitize_compile ${_guiint_sanitize_flags} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_compile_options(${_guiint_sanitize_compile})
  add_link_options(${_guiint_sanitize_flags})
  message(STATUS "GuiInt: building with ${_guiint_sanitize_flags}")
endif()
set(GUIINT_SANITIZE_COMPILE_OPTIONS "${_guiint_sanitize_compile}" CACHE INTERNAL
  "Compile options of the sanitizers of GUIINT_SANITIZE")
set(GUIINT_SANITIZE_LINK_OPTIONS "${_guiint_sanitize_flags}" CACHE INTERNAL
  "Link options of the sanitizers of GUIINT_SANITIZE")
