# guiint_add_shared_library(<name>
#     EXPORT_DEFINITION <macro> SHARED_DEFINITION <macro>
#     [HEADERS_BASE_DIR <dir>] [HEADERS <file>...]
#     [SOURCES <file>...]
#     [PUBLIC_LINK <item>...] [PRIVATE_LINK <item>...]
#     [UNLOADABLE])
#
# A shared library of the project, built and named the same way on every
# platform: the target <name> with the ALIAS GuiInt::<name>, exported and
# installed (cmake/Install.cmake) as GuiInt::<name>, with the project's
# version as VERSION and its major version as SOVERSION, the warning level of
# the tree, and only its own interface exported (cmake/Exports.cmake).
#
# EXPORT_DEFINITION is defined while the library itself is compiled and
# SHARED_DEFINITION for everything that links it: the library's export macro
# chooses dllexport on Windows with the first and dllimport without it, so
# the second only spells out what a host gets anyway (with hidden visibility
# elsewhere the macro marks what stays visible).
#
# HEADERS are the public headers, a header file set under HEADERS_BASE_DIR
# (default: the calling directory) that is installed with the library.
# SOURCES are compiled into it; PUBLIC_LINK and PRIVATE_LINK go to
# target_link_libraries, an object library's objects among them. More sources
# and file sets can be added to <name> after the call.
#
# UNLOADABLE: the library must really leave the process when its last user
# closes it (guiint_keep_unloadable).
function(guiint_add_shared_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "UNLOADABLE" "EXPORT_DEFINITION;SHARED_DEFINITION;HEADERS_BASE_DIR"
    "HEADERS;SOURCES;PUBLIC_LINK;PRIVATE_LINK")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "guiint_add_shared_library(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  foreach(required IN ITEMS EXPORT_DEFINITION SHARED_DEFINITION)
    if(NOT arg_${required})
      message(FATAL_ERROR "guiint_add_shared_library(${name}): ${required} is required")
    endif()
  endforeach()
  if(NOT arg_HEADERS_BASE_DIR)
    set(arg_HEADERS_BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()

  add_library(${name} SHARED)
  add_library(GuiInt::${name} ALIAS ${name})

  if(arg_SOURCES)
    target_sources(${name} PRIVATE ${arg_SOURCES})
  endif()
  if(arg_HEADERS)
    target_sources(${name} PUBLIC
      FILE_SET HEADERS
      BASE_DIRS ${arg_HEADERS_BASE_DIR}
      FILES ${arg_HEADERS})
  endif()

  target_compile_features(${name} PUBLIC cxx_std_20)
  target_compile_definitions(${name}
    PRIVATE ${arg_EXPORT_DEFINITION}
    INTERFACE ${arg_SHARED_DEFINITION})
  if(arg_PUBLIC_LINK OR arg_PRIVATE_LINK)
    target_link_libraries(${name}
      PUBLIC ${arg_PUBLIC_LINK}
      PRIVATE ${arg_PRIVATE_LINK})
  endif()

  set_target_properties(${name} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    EXPORT_NAME ${name})
  # The application loads <name>.dll: no "lib" in front, as MinGW would put.
  if(WIN32)
    set_target_properties(${name} PROPERTIES PREFIX "")
  endif()

  guiint_set_warnings(${name})
  guiint_limit_exports(${name})
  if(arg_UNLOADABLE)
    guiint_keep_unloadable(${name})
  endif()
endfunction()

# guiint_keep_unloadable(<target>): the objects of <target> leave a library
# that links them unloadable. GCC marks the function-local statics of inline
# templates (std::regex has some) as unique symbols, and the loader never
# unloads a library that has one; -fno-gnu-unique keeps them ordinary weak
# symbols.
function(guiint_keep_unloadable target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fno-gnu-unique)
  endif()
endfunction()
