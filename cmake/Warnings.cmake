# guiint_set_warnings(<target>): the warning level every target of the project
# is built with. Kept as a function so that consumers of the package never
# inherit it.
function(guiint_set_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive-)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  endif()
endfunction()
