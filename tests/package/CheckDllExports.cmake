# Lists the export tables of the DLLs of an MSVC-ABI build installed in
# PREFIX: each name, undecorated, must be a Quillon:: declaration (a member, a
# function, a static datum, or a class's vftable). A standard template
# instantiation or anything of a dependency is a name that leaked out of the
# library and fails the test.
#
# Expects: PREFIX, READOBJ, UNDNAME and LIBRARIES as in CheckExports.cmake,
# the symbols there given decorated.
cmake_minimum_required(VERSION 3.25)

set(prefix "${PREFIX}")

set(failures "")
string(REPLACE "|" ";" libraries "${LIBRARIES}")
foreach(entry IN LISTS libraries)
  string(REPLACE "=" ";" expected "${entry}")
  list(POP_FRONT expected library)
  set(file "${prefix}/bin/${library}")
  execute_process(COMMAND "${READOBJ}" --coff-exports "${file}"
    RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${READOBJ} failed on ${file} (${status}):\n${errors}")
  endif()
  string(REGEX MATCHALL "\n  Name: [^\n]+" names "${listing}")
  list(TRANSFORM names REPLACE "^\n  Name: " "")
  list(LENGTH names count)
  if(count GREATER 0)
    execute_process(COMMAND "${UNDNAME}" ${names}
      RESULT_VARIABLE status OUTPUT_VARIABLE undecorated ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${UNDNAME} failed (${status}):\n${errors}")
    endif()
    # llvm-undname prints each decorated name, then its meaning.
    string(REPLACE "\n" ";" lines "${undecorated}")
    list(FILTER lines EXCLUDE REGEX "^(\\?|$)")
    foreach(meaning IN LISTS lines)
      # The declared entity: the last word before the parameter list (a
      # vftable of a base names that base behind it, in braces).
      string(REGEX REPLACE "\\(.*$" "" head "${meaning}")
      string(REGEX REPLACE "'\\{for .*$" "'" head "${head}")
      # Special members are spelt in quotes, some with a blank ("`vbase dtor'").
      string(REGEX REPLACE "`([^' ]+) ([^']+)'" "`\\1_\\2'" head "${head}")
      string(REGEX MATCH "[^ ]+$" entity "${head}")
      # (A word that closes template arguments belongs to a template of
      # another namespace instantiated with a Quillon:: type.)
      if(NOT entity MATCHES "^Quillon::[^<>]*$")
        string(APPEND failures "${library} exports ${meaning}\n")
      endif()
    endforeach()
  endif()
  # An empty or truncated listing must not pass.
  foreach(symbol IN LISTS expected)
    if(NOT symbol IN_LIST names)
      string(APPEND failures "${library} does not export ${symbol}\n")
    endif()
  endforeach()
  message(STATUS "${library}: ${count} exported names")
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
