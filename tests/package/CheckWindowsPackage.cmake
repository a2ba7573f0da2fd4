# Checks a Windows package (an install prefix or an unpacked .zip) in PREFIX
# as a Windows developer receives it:
#
# - the project's own binaries (OWN, file names in bin/) each carry a
#   VERSIONINFO resource whose file and product version are VERSION and whose
#   original file name is its own;
# - with MSVC=ON every binary in bin/ has its .pdb beside it;
# - every binary in bin/ is built with DYNAMICBASE, HIGH_ENTROPY_VA and
#   NXCOMPAT; with MSVC=ON each has a load configuration with a /GS cookie,
#   and with CFG=ON the own ones are built with Control Flow Guard;
# - none of them exports a test hook (a name of Quillon::Testing), and each
#   program embeds a manifest that runs it asInvoker;
# - every other DLL in bin/ has its licence in share/doc/guiint/third-party/
#   as <DLL>.txt, and valuefmt.exe, which contains CLI11, has CLI11.txt there;
# - no file of the package holds one of BUILD_PATHS (folders of the build
#   machine, separated by "|"), in any spelling Windows tools give them.
#
# Expects: PREFIX, OWN (separated by ","), VERSION, READOBJ, MSVC, CFG,
# BUILD_PATHS.
cmake_minimum_required(VERSION 3.25)

set(failures "")
string(REPLACE "," ";" own "${OWN}")
string(REPLACE "|" ";" build_paths "${BUILD_PATHS}")

# readobj(<variable> <options>... <file>): llvm-readobj's listing.
function(readobj variable)
  execute_process(COMMAND "${READOBJ}" ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${READOBJ} ${ARGN} failed (${status}):\n${errors}")
  endif()
  set(${variable} "${listing}" PARENT_SCOPE)
endfunction()

# utf16_hex(<variable> <text>): the UTF-16LE bytes of an ASCII text, as the
# hexadecimal digits file(READ ... HEX) gives.
function(utf16_hex variable text)
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/utf16.txt" "${text}")
  file(READ "${CMAKE_CURRENT_BINARY_DIR}/utf16.txt" hex HEX)
  file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/utf16.txt")
  string(REGEX REPLACE "(..)" "\\100" hex "${hex}")
  set(${variable} "${hex}" PARENT_SCOPE)
endfunction()

# The version as VS_FIXEDFILEINFO holds it: each 32-bit half little-endian.
string(REPLACE "." ";" parts "${VERSION}")
list(GET parts 0 major)
list(GET parts 1 minor)
list(GET parts 2 patch)
function(le16 variable value)
  math(EXPR low "${value} % 256" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR high "${value} / 256" OUTPUT_FORMAT HEXADECIMAL)
  string(REGEX REPLACE "^0x" "" low "${low}")
  string(REGEX REPLACE "^0x" "" high "${high}")
  string(LENGTH "${low}" n)
  if(n LESS 2)
    set(low "0${low}")
  endif()
  string(LENGTH "${high}" n)
  if(n LESS 2)
    set(high "0${high}")
  endif()
  set(${variable} "${low}${high}" PARENT_SCOPE)
endfunction()
le16(h_major ${major})
le16(h_minor ${minor})
le16(h_patch ${patch})
# Signature 0xFEEF04BD, structure version 1.0, then FileVersionMS/LS and
# ProductVersionMS/LS.
set(fixed_info "bd04effe00000100${h_minor}${h_major}0000${h_patch}${h_minor}${h_major}0000${h_patch}")

file(GLOB binaries RELATIVE "${PREFIX}/bin" "${PREFIX}/bin/*.dll" "${PREFIX}/bin/*.exe")
foreach(name IN LISTS own)
  if(NOT name IN_LIST binaries)
    string(APPEND failures "bin/${name} is missing\n")
  endif()
endforeach()

foreach(name IN LISTS binaries)
  set(file "${PREFIX}/bin/${name}")
  readobj(headers --file-headers --coff-load-config "${file}")
  foreach(flag IN ITEMS DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT)
    if(NOT headers MATCHES "IMAGE_DLL_CHARACTERISTICS_${flag}")
      string(APPEND failures "bin/${name} is built without ${flag}\n")
    endif()
  endforeach()
  if(MSVC)
    string(REGEX MATCH "SecurityCookie: (0x[0-9A-Fa-f]+)" cookie "${headers}")
    if(NOT cookie OR CMAKE_MATCH_1 MATCHES "^0x0+$")
      string(APPEND failures "bin/${name} has no load configuration with a /GS cookie\n")
    endif()
  endif()
  if(MSVC)
    string(REGEX REPLACE "\\.[a-z]+$" ".pdb" pdb "${name}")
    if(NOT EXISTS "${PREFIX}/bin/${pdb}")
      string(APPEND failures "bin/${name} has no bin/${pdb}\n")
    endif()
  endif()
  if(NOT name IN_LIST own)
    if(name MATCHES "\\.dll$" AND NOT EXISTS "${PREFIX}/share/doc/guiint/third-party/${name}.txt")
      string(APPEND failures "bin/${name} has no licence in share/doc/guiint/third-party/${name}.txt\n")
    endif()
    continue()
  endif()

  if(CFG)
    # GuardFlags, as LLVM's tools of any version print it ("GuardFlags:
    # 0x10500" or "GuardFlags [ (0x10500)"): CF_INSTRUMENTED is 0x100.
    set(instrumented 0)
    if(headers MATCHES "GuardFlags[: \\[(]+(0x[0-9A-Fa-f]+)")
      math(EXPR instrumented "${CMAKE_MATCH_1} & 0x100")
    endif()
    if(NOT headers MATCHES "IMAGE_DLL_CHARACTERISTICS_GUARD_CF" OR instrumented EQUAL 0)
      string(APPEND failures "bin/${name} is built without Control Flow Guard\n")
    endif()
  endif()
  # The shipped stand-in core library exports no test hook (Quillon::Testing).
  readobj(exports --coff-exports "${file}")
  string(REGEX MATCHALL "Name: [^\n]*Testing[^\n]*" hooks "${exports}")
  if(hooks)
    string(APPEND failures "bin/${name} exports test hooks: ${hooks}\n")
  endif()
  readobj(resources --coff-resources "${file}")
  if(NOT resources MATCHES "Type: kRT_VERSION|VERSIONINFO|Type: \\(ID 16\\)")
    string(APPEND failures "bin/${name} has no version resource\n")
  endif()
  if(name MATCHES "\\.exe$")
    file(STRINGS "${file}" manifest REGEX "requestedExecutionLevel")
    if(NOT resources MATCHES "RT_MANIFEST|\\(ID 24\\)" OR NOT manifest MATCHES "level=\"asInvoker\"")
      string(APPEND failures "bin/${name} embeds no manifest with the execution level asInvoker\n")
    endif()
  endif()
  file(READ "${file}" hex HEX)
  string(FIND "${hex}" "${fixed_info}" at)
  if(at EQUAL -1)
    string(APPEND failures "bin/${name}: no version resource of version ${VERSION}\n")
  endif()
  utf16_hex(original "OriginalFilename")
  utf16_hex(value "${name}")
  if(NOT hex MATCHES "${original}(0000)+${value}0000")
    string(APPEND failures "bin/${name}: its version resource gives another original file name\n")
  endif()
endforeach()

if("valuefmt.exe" IN_LIST binaries AND NOT EXISTS "${PREFIX}/share/doc/guiint/third-party/CLI11.txt")
  string(APPEND failures "bin/valuefmt.exe contains CLI11, whose licence share/doc/guiint/third-party/CLI11.txt is missing\n")
endif()

# Folders of the build machine: as given, with backslashes, and as Wine's
# drive Z: names them.
set(spellings "")
foreach(path IN LISTS build_paths)
  if(path STREQUAL "")
    continue()
  endif()
  string(REPLACE "/" "\\" backslashed "${path}")
  list(APPEND spellings "${path}" "${backslashed}" "Z:${backslashed}" "Z:${path}")
endforeach()
file(GLOB_RECURSE files LIST_DIRECTORIES false "${PREFIX}/*")
foreach(file IN LISTS files)
  file(STRINGS "${file}" strings LENGTH_MINIMUM 4)
  string(JOIN "\n" text ${strings})
  foreach(spelling IN LISTS spellings)
    string(FIND "${text}" "${spelling}" at)
    if(NOT at EQUAL -1)
      file(RELATIVE_PATH shown "${PREFIX}" "${file}")
      string(REGEX MATCH "[^\n]*" line "${text}")
      string(SUBSTRING "${text}" ${at} 120 excerpt)
      string(REGEX REPLACE "\n.*" "" excerpt "${excerpt}")
      string(APPEND failures "${shown} names a folder of the build machine: ${excerpt}\n")
      break()
    endif()
  endforeach()
endforeach()

list(LENGTH binaries count)
list(LENGTH files file_count)
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${count} binaries and ${file_count} files checked in ${PREFIX}")
