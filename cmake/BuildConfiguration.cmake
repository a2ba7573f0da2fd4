# guiint_msvc_build_check(<output>): writes the public header <output>
# (Gui/Interfaces/BuildConfiguration.h) that makes a translation unit built
# with Microsoft's compiler fail unless it uses the C runtime and the
# iterator-debug level GuiInt itself is built with. Both change the layout of
# std::string, which the interface passes by value, and of the library's
# classes: a Debug host (/MDd, _ITERATOR_DEBUG_LEVEL 2) against a release DLL
# would read every value wrongly without a word. The header also records the
# values with #pragma detect_mismatch, so that linking objects made against
# GuiInt builds of both kinds fails. Elsewhere the header is empty.
#
# The values are those of this single-configuration build: the runtime from
# CMAKE_MSVC_RUNTIME_LIBRARY (default: /MDd for Debug, /MD otherwise) and the
# iterator-debug level from GUIINT_MSVC_ITERATOR_DEBUG_LEVEL (default: 2 with
# a debug runtime, 0 otherwise, as Microsoft's STL chooses). The library's
# own sources include the header too, so a value that does not match the
# build fails the library's compile first.
function(guiint_msvc_build_check output)
  set(GUIINT_BUILD_CHECK "")
  if(MSVC)
    get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
    if(multi_config)
      message(FATAL_ERROR "GuiInt records its build configuration in its headers: "
        "use a single-configuration generator (Ninja, as the presets do) and CMAKE_BUILD_TYPE")
    endif()
    set(runtime "${CMAKE_MSVC_RUNTIME_LIBRARY}")
    if(runtime STREQUAL "")
      set(runtime "MultiThreaded$<$<CONFIG:Debug>:Debug>DLL")
    endif()
    if(CMAKE_BUILD_TYPE STREQUAL "Debug")
      string(REPLACE "$<$<CONFIG:Debug>:Debug>" "Debug" runtime "${runtime}")
    else()
      string(REPLACE "$<$<CONFIG:Debug>:Debug>" "" runtime "${runtime}")
    endif()
    # The four runtimes: option, _DLL, _DEBUG, how to get a build of it.
    set(runtimes
      "MultiThreadedDLL|/MD|1|0|a Release or RelWithDebInfo configuration"
      "MultiThreadedDebugDLL|/MDd|1|1|a Debug configuration: the preset windows-msvc-debug with Visual Studio"
      "MultiThreaded|/MT|0|0|CMAKE_MSVC_RUNTIME_LIBRARY=MultiThreaded"
      "MultiThreadedDebug|/MTd|0|1|CMAKE_MSVC_RUNTIME_LIBRARY=MultiThreadedDebug")
    set(built "")
    foreach(entry IN LISTS runtimes)
      string(REPLACE "|" ";" fields "${entry}")
      list(GET fields 0 name)
      if(name STREQUAL runtime)
        set(built "${fields}")
      endif()
    endforeach()
    if(NOT built)
      message(FATAL_ERROR "CMAKE_MSVC_RUNTIME_LIBRARY=${CMAKE_MSVC_RUNTIME_LIBRARY}: "
        "GuiInt needs one of the four runtimes, named plainly or with the default $<$<CONFIG:Debug>:Debug>")
    endif()
    list(GET built 1 option)
    list(GET built 2 dll)
    list(GET built 3 debug)
    list(GET built 4 how)
    if(debug)
      set(default_level 2)
    else()
      set(default_level 0)
    endif()
    set(GUIINT_MSVC_ITERATOR_DEBUG_LEVEL "${default_level}" CACHE STRING
      "_ITERATOR_DEBUG_LEVEL GuiInt is compiled with (MSVC; default: 2 with a debug runtime, 0 otherwise)")
    set(level "${GUIINT_MSVC_ITERATOR_DEBUG_LEVEL}")
    if(NOT level MATCHES "^[012]$")
      message(FATAL_ERROR "GUIINT_MSVC_ITERATOR_DEBUG_LEVEL=${level}: 0, 1 or 2")
    endif()

    set(library "GuiInt (this package's GuiInt.dll)")
    set(c "#if defined(_MSC_VER)\n")
    string(APPEND c "// Microsoft's STL defines _ITERATOR_DEBUG_LEVEL in every one of its headers.\n")
    string(APPEND c "#  include <cstddef>\n")
    string(APPEND c "#  define GUIINT_BUILD_RUNTIME \"${option}\"\n")
    string(APPEND c "#  define GUIINT_BUILD_ITERATOR_DEBUG_LEVEL ${level}\n")
    set(keyword "if")
    foreach(entry IN LISTS runtimes)
      string(REPLACE "|" ";" fields "${entry}")
      list(GET fields 1 other)
      list(GET fields 2 other_dll)
      list(GET fields 3 other_debug)
      list(GET fields 4 other_how)
      if(other STREQUAL option)
        continue()
      endif()
      set(condition "")
      if(other_dll)
        string(APPEND condition "defined(_DLL)")
      else()
        string(APPEND condition "!defined(_DLL)")
      endif()
      if(other_debug)
        string(APPEND condition " && defined(_DEBUG)")
      else()
        string(APPEND condition " && !defined(_DEBUG)")
      endif()
      string(APPEND c "#  ${keyword} ${condition}\n")
      string(APPEND c "#    error \"${library} is built with the runtime ${option} and _ITERATOR_DEBUG_LEVEL ${level}, "
        "this translation unit with ${other}: std::string and GuiInt's classes would differ in layout between them. "
        "Build it with ${option} (${how}), or use a GuiInt built with ${other} (${other_how}).\"\n")
      set(keyword "elif")
    endforeach()
    string(APPEND c "#  elif _ITERATOR_DEBUG_LEVEL != ${level}\n")
    foreach(other_level IN ITEMS 0 1 2)
      if(other_level EQUAL level)
        continue()
      endif()
      string(APPEND c "#    if _ITERATOR_DEBUG_LEVEL == ${other_level}\n")
      string(APPEND c "#      error \"${library} is built with the runtime ${option} and _ITERATOR_DEBUG_LEVEL ${level}, "
        "this translation unit with _ITERATOR_DEBUG_LEVEL ${other_level}: std::string and GuiInt's classes would differ "
        "in layout between them. Build it with _ITERATOR_DEBUG_LEVEL ${level} (leave it undefined for the default), "
        "or use a GuiInt built with ${other_level} (GUIINT_MSVC_ITERATOR_DEBUG_LEVEL).\"\n")
      string(APPEND c "#    endif\n")
    endforeach()
    string(APPEND c "#  endif\n")
    string(APPEND c "#  pragma detect_mismatch(\"GuiInt_RuntimeLibrary\", \"${option}\")\n")
    string(APPEND c "#  pragma detect_mismatch(\"GuiInt_ITERATOR_DEBUG_LEVEL\", \"${level}\")\n")
    string(APPEND c "#endif")
    set(GUIINT_BUILD_CHECK "${c}")
  endif()
  configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/BuildConfiguration.h.in" "${output}" @ONLY)
endfunction()
