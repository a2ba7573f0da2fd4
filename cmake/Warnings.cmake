# guiint_set_warnings(<target>): the warning level every target of the project
# is built with. Kept as a function so that consumers of the package never
# inherit it.
#
# GUIINT_STRICT_WARNINGS adds the conversion, shadowing and cast warnings that
# the tree is kept clean of, and the warning for a function defined with
# external linkage but declared in no header, which belongs in an anonymous
# namespace (GCC calls it -Wmissing-declarations; clang's flag of that name
# means something else, its -Wmissing-prototypes is the same check, clang-cl
# included); GUIINT_WERROR makes every warning an error. CI builds with both.
option(GUIINT_STRICT_WARNINGS "Warn about shadowing, implicit conversions, C-style casts and functions no header declares" OFF)
option(GUIINT_WERROR "Treat compiler warnings as errors" OFF)

function(guiint_set_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive- /utf-8)
    if(GUIINT_STRICT_WARNINGS AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      target_compile_options(${target} PRIVATE -Wmissing-prototypes)
    endif()
    if(GUIINT_WERROR)
      target_compile_options(${target} PRIVATE /WX)
    endif()
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(GUIINT_STRICT_WARNINGS)
      target_compile_options(${target} PRIVATE -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
        $<IF:$<CXX_COMPILER_ID:GNU>,-Wmissing-declarations,-Wmissing-prototypes>)
    endif()
    if(GUIINT_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()
