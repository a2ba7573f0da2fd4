# Lists the dynamic symbols of the libraries installed in PREFIX: each must be
# a Quillon:: declaration or the vtable, VTT, type information or a thunk of a
# Quillon:: class. Anything else (a standard template instantiation, Boost's
# type information) is a symbol that leaked out of the library and fails the
# test.
#
# Expects: PREFIX, NM, LIBDIR (relative to the prefix) and LIBRARIES, a list
# of <file name>=<symbol that must be there>... entries separated by '|'.
cmake_minimum_required(VERSION 3.25)

set(prefix "${PREFIX}")

set(own "^(Quillon::|(vtable|VTT|typeinfo|typeinfo name) for Quillon::|(non-)?virtual thunk to Quillon::)")
set(failures "")
string(REPLACE "|" ";" libraries "${LIBRARIES}")
foreach(entry IN LISTS libraries)
  string(REPLACE "=" ";" expected "${entry}")
  list(POP_FRONT expected library)
  set(file "${prefix}/${LIBDIR}/${library}")
  execute_process(COMMAND "${NM}" --dynamic --defined-only --demangle "${file}"
    RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${file} (${status}):\n${errors}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(names "")
  foreach(line IN LISTS lines)
    # <address> <kind> <name>; the name may contain spaces.
    if(line MATCHES "^[0-9a-fA-F]+ [A-Za-z] (.+)$")
      set(name "${CMAKE_MATCH_1}")
      list(APPEND names "${name}")
      if(NOT name MATCHES "${own}")
        string(APPEND failures "${library} exports ${name}\n")
      endif()
    endif()
  endforeach()
  # An empty or truncated listing must not pass.
  foreach(symbol IN LISTS expected)
    if(NOT symbol IN_LIST names)
      string(APPEND failures "${library} does not export ${symbol}\n")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(LENGTH names count)
  message(STATUS "${library}: ${count} exported names")
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
