# Runs the valuefmt executable the way its users do and checks what it prints
# and its exit status. One CASE per CTest test; every failed expectation of a
# case is reported, with the command line that produced it. Each branch
# `elseif(CASE STREQUAL "<name>")` below is a group that
# tests/valuefmt/CMakeLists.txt registers as the test valuefmt.<name>: a new
# group is a new branch, spelled so.
#
# Expects: VALUEFMT (the executable), CASE, WORK_DIR; the installed case also
# PREFIX (the build tree installed there), the manual and readme cases SOURCE_DIR (the project's) and
# VERSION; the every-locale case CONFIG (the sweep's options) and optionally
# MIN_LOCALES. EMULATOR, when cross-compiling, is the command that runs it.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(failures "")

# expect(ARGS <argument>... [INPUT <stdin text>] [STATUS <n>] [STDOUT <text>]
#        [STDERR_HAS <text>...] [STDOUT_HAS <text>...] [STDERR_LACKS <text>...]
#        [PROGRAM <executable>] [OUTPUT_VARIABLE <variable>])
#
# STATUS defaults to 0; ANY accepts every status. STDOUT is compared whole; give it with no value to
# expect nothing on standard output. Arguments cannot be empty (CMake drops
# empty list elements); empty items go through INPUT. OUTPUT_VARIABLE gets
# standard output for further checks.
function(expect)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "INPUT;STATUS;STDOUT;PROGRAM;OUTPUT_VARIABLE"
    "ARGS;STDERR_HAS;STDOUT_HAS;STDERR_LACKS")
  if(NOT DEFINED arg_STATUS)
    set(arg_STATUS 0)
  endif()
  if(NOT DEFINED arg_PROGRAM)
    set(arg_PROGRAM "${VALUEFMT}")
  endif()
  set(input_option "")
  if(DEFINED arg_INPUT)
    file(WRITE "${WORK_DIR}/stdin.txt" "${arg_INPUT}")
    set(input_option INPUT_FILE "${WORK_DIR}/stdin.txt")
  endif()
  execute_process(COMMAND ${EMULATOR} "${arg_PROGRAM}" ${arg_ARGS}
    ${input_option}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)

  string(REPLACE ";" " " command "valuefmt ${arg_ARGS}")
  if(DEFINED arg_INPUT)
    string(APPEND command " (standard input: \"${arg_INPUT}\")")
  endif()
  set(problems "")
  if(NOT arg_STATUS STREQUAL "ANY" AND NOT status STREQUAL arg_STATUS)
    string(APPEND problems "  exit status ${status}, expected ${arg_STATUS}\n")
  endif()
  if(DEFINED arg_STDOUT OR "STDOUT" IN_LIST arg_KEYWORDS_MISSING_VALUES)
    if(NOT out STREQUAL "${arg_STDOUT}")
      string(APPEND problems "  standard output:\n[${out}]\n  expected:\n[${arg_STDOUT}]\n")
    endif()
  endif()
  foreach(text IN LISTS arg_STDOUT_HAS)
    string(FIND "${out}" "${text}" at)
    if(at EQUAL -1)
      string(APPEND problems "  standard output lacks [${text}]:\n[${out}]\n")
    endif()
  endforeach()
  foreach(text IN LISTS arg_STDERR_HAS)
    string(FIND "${err}" "${text}" at)
    if(at EQUAL -1)
      string(APPEND problems "  standard error lacks [${text}]:\n[${err}]\n")
    endif()
  endforeach()
  foreach(text IN LISTS arg_STDERR_LACKS)
    string(FIND "${err}" "${text}" at)
    if(NOT at EQUAL -1)
      string(APPEND problems "  standard error has [${text}]:\n[${err}]\n")
    endif()
  endforeach()
  if(problems)
    set(failures "${failures}${command}\n${problems}" PARENT_SCOPE)
  endif()
  if(arg_OUTPUT_VARIABLE)
    set(${arg_OUTPUT_VARIABLE} "${out}" PARENT_SCOPE)
  endif()
endfunction()

# json_expect(<json> <expected> <member>...): the member of the sweep's JSON
# report, compared as text; a report that is no valid JSON fails.
function(json_expect json expected)
  string(JSON value ERROR_VARIABLE error GET "${json}" ${ARGN})
  if(error)
    set(failures "${failures}JSON ${ARGN}: ${error}\n" PARENT_SCOPE)
  elseif(NOT value STREQUAL "${expected}")
    set(failures "${failures}JSON ${ARGN}: [${value}], expected [${expected}]\n" PARENT_SCOPE)
  endif()
endfunction()

# help_text(<command or empty> <variable>): what valuefmt [command] --help
# prints.
function(help_text command variable)
  set(arguments ${command} --help)
  execute_process(COMMAND ${EMULATOR} "${VALUEFMT}" ${arguments}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "valuefmt ${command} --help failed (${status}):\n${err}")
  endif()
  set(${variable} "${out}" PARENT_SCOPE)
endfunction()

# Shown texts per preset, and the kinds VALUE is read as.
if(CASE STREQUAL "format")
  expect(ARGS format 128000 -5 STDOUT "128000\n-5\n")
  expect(ARGS format --kind double 0.1 2.5 44.1 1234567 -0 inf STDOUT "0.1\n2.5\n44.1\n1.23457e+06\n-0\ninf\n")
  expect(ARGS format --kind string abc STDOUT "abc\n")
  expect(ARGS format --preset bitrate 128000 128500 320000 1411200 STDOUT "128\n128.5\n320\n1411.2\n")
  expect(ARGS format --preset samplerate 44100 8000 1000000 500 STDOUT "44 100\n8 000\n1 000 000\n500\n")
  # A String value is grouped like a number text.
  expect(ARGS format --preset samplerate --kind string 12345 STDOUT "12 345\n")
  # --scale alone keeps the preset's point, --point alone its scale.
  expect(ARGS format --preset bitrate --scale 1 128500 STDOUT "12850\n")
  expect(ARGS format --preset bitrate --point , 128500 STDOUT "128,5\n")
  # An empty point, either way it is written: the locale's own mark.
  expect(ARGS format --point= --scale 1 5 STDOUT ".5\n")
  expect(ARGS format --scale 1 --point= 5 STDOUT ".5\n")
  expect(ARGS format --kind double -- -inf STDOUT "-inf\n")
  # The ready-made formatters, made from the configured one.
  expect(ARGS format --scale 6 --decimals 2 --unit " MB" 1500000 1234567 STDOUT "1.50 MB\n1.23 MB\n")
  expect(ARGS format --preset bitrate --unit " kbit/s" 128500 STDOUT "128.5 kbit/s\n")
  expect(ARGS format --preset bitrate --decimals 1 128000 STDOUT "128.0\n")
  # VALUE is the tool's own notation: a bad one is an item failure.
  expect(ARGS format 1.5 STATUS 1 STDOUT ""
         STDERR_HAS "valuefmt: cannot read \"1.5\" as int64: not an integer")
  expect(ARGS format 9223372036854775808 STATUS 1 STDOUT ""
         STDERR_HAS "valuefmt: cannot read \"9223372036854775808\" as int64: outside the int64 range")

# Typed text per preset; the kind printed is the one the result has.
elseif(CASE STREQUAL "parse")
  expect(ARGS parse 42 7.9 STDOUT "int64 42\nint64 7\n")
  expect(ARGS parse --kind double 2.5 0.1 STDOUT "double 2.5\ndouble 0.1\n")
  expect(ARGS parse --kind string "say \"hi\"" STDOUT "string \"say \\\"hi\\\"\"\n")
  expect(ARGS parse --preset bitrate 128 128.5 1411.2 STDOUT "int64 128000\nint64 128500\nint64 1411200\n")
  expect(ARGS parse --preset samplerate "44 100" 44100 "1 000 000" 44.1
         STDOUT "int64 44100\nint64 44100\nint64 1000000\nint64 44\n")
  # An empty field: the bit-rate preset's preparsed value, the sample-rate
  # preset's zero.
  expect(ARGS parse --preset bitrate INPUT "\n" STDOUT "string \"\"\n")
  expect(ARGS parse --preset samplerate INPUT "\n" STDOUT "int64 0\n")
  expect(ARGS parse abc STATUS 1 STDOUT ""
         STDERR_HAS "valuefmt: cannot read \"abc\" as int64: not a number")
  expect(ARGS parse --scale 6 --decimals 2 --unit " MB" "1.5 MB" 2MB STDOUT "int64 1500000\nint64 2000000\n")
  expect(ARGS parse --preset samplerate --unit " Hz" "44 100 Hz" STDOUT "int64 44100\n")
  # --strict refuses what the field would store otherwise than typed, and
  # says why; the rest reads as without it.
  expect(ARGS parse --strict 44.100 44 STATUS 1 STDOUT "int64 44\n"
         STDERR_HAS "valuefmt: cannot read \"44.100\" as int64: a whole number is expected")
  expect(ARGS parse --preset samplerate --unit " Hz" --strict "44.1 Hz" "44 100 Hz" STATUS 1 STDOUT "int64 44100\n"
         STDERR_HAS "valuefmt: cannot read \"44.1 Hz\" as int64: a whole number is expected")
  expect(ARGS parse --kind double --decimals 1 --unit " dB" --strict "nan dB" "-3.5 dB" STATUS 1 STDOUT "double -3.5\n"
         STDERR_HAS "valuefmt: cannot read \"nan dB\" as double: a finite number is expected")
  expect(ARGS parse --preset bitrate 9300000000000000 STATUS 1 STDOUT ""
         STDERR_HAS "as int64: outside the int64 range")
  # The other items are still read.
  expect(ARGS parse --preset bitrate 128 abc 320 STATUS 1 STDOUT "int64 128000\nint64 320000\n"
         STDERR_HAS "valuefmt: cannot read \"abc\" as int64: not a number" STDERR_LACKS "line ")

# One line out for each line in, also for a line that fails, whose message
# names its line.
elseif(CASE STREQUAL "batch")
  expect(ARGS format --preset bitrate INPUT "128000\nabc\n320000\n" STATUS 1 STDOUT "128\n\n320\n"
         STDERR_HAS "valuefmt: line 2: cannot read \"abc\" as int64: not a number")
  expect(ARGS parse --preset samplerate INPUT "44 100\r\nx\r\n\r\n48 000\r\n" STATUS 1
         STDOUT "int64 44100\n\nint64 0\nint64 48000\n"
         STDERR_HAS "valuefmt: line 2: cannot read \"x\" as int64: not a number")
  expect(ARGS parse --preset bitrate INPUT "128\n192" STDOUT "int64 128000\nint64 192000\n")
  expect(ARGS parse INPUT "" STDOUT "")
  # A long item is echoed cut, whole characters kept (the euro sign is three
  # bytes, the 47th to the 49th).
  string(REPEAT "9" 46 nines)
  string(REPEAT "x" 100000 long)
  expect(ARGS parse INPUT "1\n${nines}€${long}\n3\n" STATUS 1 STDOUT "int64 1\n\nint64 3\n"
         STDERR_HAS "valuefmt: line 2: cannot read \"${nines}...\" (100049 bytes) as int64: not a number"
         STDERR_LACKS "xxxxxxxx")
  expect(ARGS format --kind string --check --preset samplerate INPUT "${long}\n" STDOUT "${long}\n")
  # More lines than one block of output, and a line longer than a block of
  # input, come out whole and in order.
  string(REPEAT "128000\n129000\n" 20000 many)
  string(REPEAT "128\n129\n" 20000 shown)
  expect(ARGS format --preset bitrate INPUT "${many}" STDOUT "${shown}")
  expect(ARGS format --kind string INPUT "a\n${long}\nb" STDOUT "a\n${long}\nb\n")

# Usage errors: exit status 2, nothing on standard output, a hint, and the
# tool's own words naming the option and what it expects, never the
# command-line parser's.
elseif(CASE STREQUAL "usage")
  set(hint "Run \"valuefmt format --help\" for the options.")
  set(parser_words "required" "Could not convert" "not expected" "not in {" "Expected")
  expect(ARGS STATUS 2 STDOUT STDERR_HAS "valuefmt: no command given; the commands are format, parse, sweep and demo"
         "Run \"valuefmt --help\"")
  expect(ARGS frobnicate STATUS 2 STDOUT STDERR_HAS "valuefmt: unknown command \"frobnicate\"")
  expect(ARGS format --kind float 1 STATUS 2 STDOUT
         STDERR_HAS "valuefmt: --kind \"float\": expected KIND, one of double, int64 and string" "${hint}"
         STDERR_LACKS ${parser_words})
  expect(ARGS format --preset mp3 1 STATUS 2 STDOUT
         STDERR_HAS "valuefmt: --preset \"mp3\": expected NAME, one of default, bitrate and samplerate" "${hint}"
         STDERR_LACKS ${parser_words})
  expect(ARGS format --no-such-option 1 STATUS 2 STDOUT
         STDERR_HAS "valuefmt: format has no option \"--no-such-option\"" "${hint}" STDERR_LACKS ${parser_words})
  expect(ARGS format --scale x 1 STATUS 2 STDOUT
         STDERR_HAS "valuefmt: --scale \"x\": expected N, a whole number, the power of ten" "${hint}"
         STDERR_LACKS ${parser_words})
  expect(ARGS format --scale 2.5 1 STATUS 2 STDOUT STDERR_HAS "valuefmt: --scale \"2.5\": expected N, a whole number")
  expect(ARGS format --scale 3000000000 1 STATUS 2 STDOUT
         STDERR_HAS "valuefmt: --scale \"3000000000\": expected a whole number from -2147483648 to 2147483647")
  # An option at the end, or before another option, has no value.
  expect(ARGS format 1 --scale STATUS 2 STDOUT
         STDERR_HAS "valuefmt: --scale needs a value: N, a whole number" STDERR_LACKS ${parser_words})
  expect(ARGS format --marker auto 1 STATUS 2 STDOUT
         STDERR_HAS "valuefmt: --marker \"auto\": expected VALUE=TEXT" "${hint}")
  expect(ARGS format --marker x=auto 1 STATUS 2 STDOUT
         STDERR_HAS "valuefmt: --marker \"x=auto\": cannot read \"x\" as int64: not a number" "${hint}")
  expect(ARGS parse --check 1 STATUS 2 STDOUT
         STDERR_HAS "valuefmt: parse has no option \"--check\"" "Run \"valuefmt parse --help\"")
  expect(ARGS demo bitrate --preset STATUS 2 STDOUT
         STDERR_HAS "valuefmt: demo takes no argument \"bitrate\"" "Run \"valuefmt demo --help\""
         STDERR_LACKS ${parser_words})
  # An int64 at a scale whose text would be millions of zeros is refused
  # before anything is shown; a double at that scale is only a small number.
  expect(ARGS format --scale 20000000 1 STATUS 2 STDOUT
         STDERR_HAS "valuefmt: --scale \"20000000\": an int64 cannot be shown at a scale beyond -16777216 to 16777216"
         STDERR_LACKS "bad_alloc")
  expect(ARGS format --scale -16777217 1 STATUS 2 STDOUT STDERR_HAS "an int64 cannot be shown")
  expect(ARGS format --kind double --scale 20000000 1 STDOUT "1e-20000000\n")
  expect(ARGS format --scale 16777216 0 STDOUT "0\n")
  expect(ARGS format --decimals x 1 STATUS 2 STDOUT
         STDERR_HAS "valuefmt: --decimals \"x\": expected N, the number of decimals shown, a whole number from 0 to 1000"
         "${hint}")
  expect(ARGS format --decimals 1001 1 STATUS 2 STDOUT STDERR_HAS "valuefmt: --decimals \"1001\": expected N")
  expect(ARGS format --decimals -1 1 STATUS 2 STDOUT STDERR_HAS "valuefmt: --decimals \"-1\": expected N")
  expect(ARGS sweep --scale 20000000 STATUS 2 STDOUT STDERR_HAS "an int64 cannot be shown")
  expect(ARGS sweep --values many STATUS 2 STDOUT
         STDERR_HAS "valuefmt: --values \"many\": expected N, the number of values to generate, a whole number from 0")
  expect(ARGS sweep --seed -1 STATUS 2 STDOUT STDERR_HAS "valuefmt: --seed \"-1\": expected S")
  expect(ARGS sweep --locale STATUS 2 STDOUT STDERR_HAS "valuefmt: --locale needs a value: NAME")
  expect(ARGS sweep --locale xx_NO.SUCH-LOCALE STATUS 2 STDOUT
         STDERR_HAS "valuefmt: --locale \"xx_NO.SUCH-LOCALE\": the locale is not available on this machine")
  expect(ARGS sweep --c-locale xx_NO.SUCH-LOCALE STATUS 2 STDOUT
         STDERR_HAS "valuefmt: --c-locale \"xx_NO.SUCH-LOCALE\": the C library does not have this locale")
  expect(ARGS sweep --all-locales --locale C STATUS 2 STDOUT STDERR_HAS "--locale and --all-locales exclude each other")
  expect(ARGS sweep --values-from ${WORK_DIR}/no-such-file STATUS 2 STDOUT STDERR_HAS "cannot open the file")
  expect(ARGS sweep --values-from - --values 5 STATUS 2 STDOUT STDERR_HAS "--values-from excludes --values and --seed")
  expect(ARGS sweep --locale C --values-from - INPUT "5\nfive\n" STATUS 2 STDOUT
         STDERR_HAS "valuefmt: --values-from standard input, line 2: cannot read \"five\" as int64: not a number")
  expect(ARGS format --regional=maybe 1 STATUS 2 STDOUT
         STDERR_HAS "valuefmt: --regional takes no value" STDERR_LACKS ${parser_words})
  # "--scale=" is the empty text, which is no number; the next argument is
  # not taken for it.
  expect(ARGS format --scale= 1 STATUS 2 STDOUT STDERR_HAS "valuefmt: --scale \"\": expected N, a whole number")
  expect(ARGS --version STDOUT "valuefmt (GuiInt) ${VERSION}\n")

# Regional settings: full-precision numbers and no transforms either way.
elseif(CASE STREQUAL "regional")
  expect(ARGS format --preset bitrate --regional 128500 STDOUT "128500\n")
  expect(ARGS format --preset samplerate --regional 44100 STDOUT "44100\n")
  expect(ARGS format --kind double --regional 0.1 1234567 STDOUT "0.10000000000000001\n1234567\n")
  expect(ARGS parse --preset bitrate --regional 128500 +0042 STDOUT "int64 128500\nint64 42\n")
  expect(ARGS parse --preset bitrate --regional 128.5 STATUS 1 STDOUT ""
         STDERR_HAS "valuefmt: cannot read \"128.5\" as int64: not an integer")
  expect(ARGS parse --preset samplerate --regional "44 100" STATUS 1 STDOUT ""
         STDERR_HAS "valuefmt: cannot read \"44 100\" as int64: not a number")
  expect(ARGS parse --regional 9223372036854775808 STATUS 1
         STDERR_HAS "as int64: outside the int64 range")
  # The preparsed empty field is looked up before anything else.
  expect(ARGS parse --preset bitrate --regional INPUT "\n" STDOUT "string \"\"\n")

# --check reads each shown text back and flags the values that change.
elseif(CASE STREQUAL "check")
  expect(ARGS format --kind double --check 2.5 1234567 44.1 STATUS 1 STDOUT "2.5\n1.23457e+06\n44.1\n"
         STDERR_HAS "valuefmt: check: double 1234567 shows as \"1.23457e+06\" and reads back as double 1234570")
  expect(ARGS format --kind double --check --regional 1234567 0.1 STDOUT "1234567\n0.10000000000000001\n")
  expect(ARGS format --preset bitrate --check 128000 128500 1411200 STDOUT "128\n128.5\n1411.2\n")
  expect(ARGS format --preset samplerate --check 44100 1000000 STDOUT "44 100\n1 000 000\n")
  # A marker text that no preparsed value reads back.
  expect(ARGS format --marker 0=auto --check 0 STATUS 1 STDOUT "auto\n"
         STDERR_HAS "valuefmt: check: int64 0 shows as \"auto\" and does not read back: not a number")
  expect(ARGS format --marker 0=auto --preparsed auto=0 --check 0 STDOUT "auto\n")

# --pattern: a custom grouping, and an invalid expression.
elseif(CASE STREQUAL "pattern")
  set(triples [[\d{1,3}(?=(?:\d{3})*$)]])
  set(hint "Run \"valuefmt format --help\" for the options.")
  expect(ARGS format --pattern "${triples}" --separator , 1234567 STDOUT "1,234,567\n")
  expect(ARGS parse --pattern "${triples}" --separator , 1,234,567 STDOUT "int64 1234567\n")
  # --separator alone keeps the sample-rate preset's pattern.
  expect(ARGS format --preset samplerate --separator . 48000 STDOUT "48.000\n")
  expect(ARGS format --pattern "(" 1 STATUS 2 STDOUT
         STDERR_HAS "valuefmt: --pattern \"(\": not a valid regular expression: " "${hint}")
  expect(ARGS parse --pattern "*x" 1 STATUS 2 STDOUT STDERR_HAS "valuefmt: --pattern \"*x\": not a valid")
  # A pattern the separator stage refuses to compile is refused at once, by
  # the library's bound rather than after an unbounded compile of the tool's.
  expect(ARGS format --kind string --pattern [[\d(?:){45000}]] 1 STATUS 2 STDOUT
         STDERR_HAS "beyond the bounds of the separator stage")
  # Echoed as typed: a backslash stays one.
  expect(ARGS format --pattern [[(\d]] 1 STATUS 2 STDOUT STDERR_HAS [[valuefmt: --pattern "(\d": not a valid]])

# Marker and preparsed lists: order, and where VALUE=TEXT and TEXT=VALUE split.
elseif(CASE STREQUAL "lists")
  expect(ARGS format --preset bitrate --marker 0=auto --marker 0=off 0 128000 STDOUT "auto\n128\n")
  expect(ARGS format --marker 1=a=b 1 STDOUT "a=b\n")
  expect(ARGS format --kind double --marker 0=zero 0 STDOUT "zero\n")
  expect(ARGS parse --preparsed x=y=5 x=y STDOUT "int64 5\n")
  expect(ARGS parse --preparsed auto=0 --preparsed auto=1 auto Auto STATUS 1 STDOUT "int64 0\n"
         STDERR_HAS "valuefmt: cannot read \"Auto\" as int64: not a number")
  expect(ARGS parse --kind string --preparsed none= none STDOUT "string \"\"\n")

elseif(CASE STREQUAL "locale")
  expect(ARGS format --locale xx_NO.SUCH-LOCALE 1 STATUS 2 STDOUT
         STDERR_HAS "valuefmt: --locale \"xx_NO.SUCH-LOCALE\": the locale is not available on this machine")
  expect(ARGS demo --locale xx_NO.SUCH-LOCALE STATUS 2 STDOUT STDERR_HAS "is not available")
  expect(ARGS format --locale C --kind double --regional 0.1 STDOUT "0.10000000000000001\n")
  # glibc's user locales (scripts/locales.sh): where the group separator is
  # the scale's point, every shown text still reads back as its value.
  if(NOT EMULATOR)
    set(de --locale de_DE.UTF-8 --check)
    expect(ARGS format ${de} --preset bitrate --kind double 1234000 128000000 1234500 STDOUT "1234\n128000\n1234,5\n")
    expect(ARGS format ${de} --preset bitrate 1001 128500 STDOUT "1.001\n128.5\n")
    expect(ARGS format ${de} --scale 0 --point . 548000 1234567 STDOUT "548.000\n1.234.567\n")
    expect(ARGS format ${de} --scale -2 --point . --kind double 1000 STDOUT "100000\n")
    expect(ARGS format --locale en_US.UTF-8 --check --scale 2 --point , --kind double 100000 STDOUT "1000\n")
    expect(ARGS parse --locale de_DE.UTF-8 --scale 0 --point . 1.234.567 STDOUT "int64 1234567\n")
  endif()

# The sweep's report and exit statuses: nothing lost, values changed by a
# separator that is a mark of the number, texts that fail loudly, texts not
# valid in the locale's character set.
elseif(CASE STREQUAL "sweep")
  # No progress line where standard error is no terminal.
  expect(ARGS sweep --locale C --preset bitrate
         STDOUT_HAS "Swept --preset bitrate over 1 locale, " "In 1 locale every value read back."
         " 0 failed loudly, 0 came back changed, 0 texts invalid."
         STDERR_LACKS "locales, ")
  expect(ARGS sweep --locale C --kind double --separator . STATUS 1
         STDOUT_HAS "values came back changed: the separator \".\" is a mark of the number"
         "double -2.5 shows as \"-2.5\", reads back as double -25")
  expect(ARGS sweep --locale C --scale 2 --point , --values-from - INPUT "5764\n100\n" STATUS 3
         STDOUT "Swept --scale 2 --point ',' over 1 locale, 2 values each.

locale  mark  group  values  read back  loud  changed  invalid
C       \".\"   \"\"     2       1          1     0        0

C:
  1 text fails loudly (cannot be typed back): the point \",\" is not the locale's decimal mark \".\"
    int64 5764 shows as \"57,64\", error: not a number

Total: 2 round trips, 1 read back, 1 failed loudly, 0 came back changed, 0 texts invalid.
")
  # The ready-made formatters: a unit read off again, and a number shown
  # rounded at its last digit reads back as the value rounded there.
  expect(ARGS sweep --locale C --preset samplerate --unit " Hz"
         STDOUT_HAS "Swept --preset samplerate --unit ' Hz' over 1 locale, " "In 1 locale every value read back.")
  expect(ARGS sweep --locale C --scale 6 --decimals 2 --unit " MB" --values-from - INPUT "1234567\n1235000\n-1500000\n"
         STDOUT_HAS "In 1 locale every value read back." "3 round trips, 3 read back")
  expect(ARGS sweep --locale C --scale 3 --decimals 0 --values-from - INPUT "1499\n1500\n" STATUS 0
         STDOUT_HAS "2 round trips, 2 read back")
  # A Double's text with more digits than its reading keeps comes back
  # changed, although the value had them.
  expect(ARGS sweep --locale C --kind double --decimals 1 --values-from - INPUT "1000001\n-3.5\n" STATUS 1
         STDOUT_HAS "1 value came back changed: the text is not the value rounded at its last digit"
         "double 1000001 shows as \"1000001.0\", reads back as double 1e+06" "2 round trips, 1 read back")
  # A strict Double field cannot take back what it shows for the special
  # doubles: loud, with the refusal's reason.
  expect(ARGS sweep --locale C --kind double --strict --values 0 STATUS 3
         STDOUT_HAS "Swept --kind double --strict over 1 locale, "
         "double nan shows as \"nan\", error: a finite number is expected: 'nan'")
  # A marker with no preparsed value fails loudly; with one it reads back.
  expect(ARGS sweep --locale C --marker 0=auto --values 0 STATUS 3
         STDOUT_HAS "int64 0 shows as \"auto\", error: not a number")
  expect(ARGS sweep --locale C --marker 0=auto --preparsed auto=0 --values 0 STDOUT_HAS "every value read back")
  # The generated values are the same for a seed: the edge cases and N more.
  expect(ARGS sweep --locale C --kind double --separator . --values 50 --seed 7 --json OUTPUT_VARIABLE first STATUS 1)
  expect(ARGS sweep --locale C --kind double --separator . --values 50 --seed 7 --json OUTPUT_VARIABLE again STATUS 1)
  string(JSON first_locales GET "${first}" locales)
  string(JSON again_locales GET "${again}" locales)
  json_expect("${first}" 260 values_per_locale)
  if(NOT first_locales STREQUAL again_locales)
    string(APPEND failures "--seed 7 gave [${first_locales}] and then [${again_locales}]\n")
  endif()
  # The whole result as JSON.
  expect(ARGS sweep --locale C --preset bitrate --separator . --values 20 --json STATUS 1 OUTPUT_VARIABLE json)
  json_expect("${json}" "--preset bitrate --separator ." configuration)
  json_expect("${json}" 1 exit_status)
  json_expect("${json}" C locales 0 name)
  json_expect("${json}" "." locales 0 decimal_mark)
  json_expect("${json}" "int64 1" locales 0 changed examples 0 value)
  json_expect("${json}" ".001" locales 0 changed examples 0 shown)
  json_expect("${json}" "int64 1000" locales 0 changed examples 0 read_back)
  # With no --locale, every locale of the machine: C at least.
  expect(ARGS sweep --preset bitrate --values 0 --json STATUS ANY OUTPUT_VARIABLE all)
  json_expect("${all}" 0 totals changed)
  string(FIND "${all}" "{\"name\": \"C\", \"loaded\": true" at)
  if(at EQUAL -1)
    string(APPEND failures "sweep with no --locale did not sweep the C locale:\n${all}\n")
  endif()
  if(NOT EMULATOR)
    # A byte that is no UTF-8 character, shown under a UTF-8 locale: its
    # bytes in the JSON report, which stays valid.
    string(ASCII 255 stray)
    expect(ARGS sweep --locale C.UTF-8 --marker "1=${stray}" --preparsed "${stray}=1" --values-from - INPUT "1\n"
           STATUS 1 STDOUT_HAS "1 text is not valid in the locale's character set" "int64 1 shows as \"\\xff\", reads back as int64 1")
    expect(ARGS sweep --locale C.UTF-8 --marker "1=${stray}" --values-from - --json INPUT "1\n" STATUS 1
           OUTPUT_VARIABLE stray_json)
    json_expect("${stray_json}" "ff" locales 0 invalid examples 0 shown_bytes)
    json_expect("${stray_json}" 1 locales 0 invalid count)
    # The C library's numeric locale apart from the C++ one: reported.
    expect(ARGS sweep --locale C --c-locale de_DE.UTF-8 --values 0 --json OUTPUT_VARIABLE mixed)
    json_expect("${mixed}" "de_DE.UTF-8" c_locale)
    json_expect("${mixed}" "," locales 0 c_decimal_mark)
    json_expect("${mixed}" "." locales 0 decimal_mark)
    # Under a locale that groups with "," the point "," reads back.
    expect(ARGS sweep --locale en_US.UTF-8 --scale 2 --point , STDOUT_HAS "every value read back")
  endif()

# One configuration over every locale of the machine (CONFIG): nothing may
# come back changed and no text may be invalid; loud failures are allowed.
# With MIN_LOCALES, at least that many must have loaded.
elseif(CASE STREQUAL "every-locale")
  string(REPLACE "|" ";" CONFIG "${CONFIG}")
  execute_process(COMMAND ${EMULATOR} "${VALUEFMT}" sweep --json ${CONFIG}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(JSON totals ERROR_VARIABLE error GET "${out}" totals)
  if(error)
    message(FATAL_ERROR "valuefmt sweep ${CONFIG} (status ${status}) gave no valid report: ${error}\n${err}\n${out}")
  endif()
  foreach(member locales not_loaded values read_back loud changed invalid)
    string(JSON ${member} GET "${totals}" ${member})
  endforeach()
  string(REPLACE ";" " " shown "${CONFIG}")
  message(STATUS "valuefmt sweep ${shown}: ${locales} locales (${not_loaded} not loaded), ${values} round trips, "
    "${read_back} read back, ${loud} loud, ${changed} changed, ${invalid} invalid; exit status ${status}")
  # A locale whose decimal mark is also its group separator (one of Wine's
  # has them both ",") cannot have its grouped numbers read back by anyone:
  # reported, not held against the formatter.
  set(ambiguous "")
  set(faults "")
  string(JSON count LENGTH "${out}" locales)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON c ERROR_VARIABLE unloaded GET "${out}" locales ${i} changed count)
    string(JSON v ERROR_VARIABLE unloaded GET "${out}" locales ${i} invalid count)
    if(unloaded OR (c EQUAL 0 AND v EQUAL 0))
      continue()
    endif()
    string(JSON name GET "${out}" locales ${i} name)
    string(JSON mark GET "${out}" locales ${i} decimal_mark)
    string(JSON group GET "${out}" locales ${i} group_separator)
    if(v EQUAL 0 AND NOT mark STREQUAL "" AND mark STREQUAL group)
      list(APPEND ambiguous "${name} (${c} changed)")
    else()
      string(JSON entry GET "${out}" locales ${i})
      string(APPEND faults "${entry}\n")
    endif()
  endforeach()
  if(ambiguous)
    message(STATUS "decimal mark and group separator alike, not counted: ${ambiguous}")
  endif()
  if(faults OR NOT (status EQUAL 0 OR status EQUAL 3 OR (status EQUAL 1 AND ambiguous)))
    string(APPEND failures "${faults}valuefmt sweep ${shown}: ${changed} values came back changed, ${invalid} texts invalid (exit status ${status})\n")
  endif()
  if(MIN_LOCALES AND locales LESS MIN_LOCALES)
    string(APPEND failures "only ${locales} locales were swept, expected at least ${MIN_LOCALES}: is LOCPATH set?\n")
  endif()

elseif(CASE STREQUAL "help")
  expect(ARGS --help STDOUT_HAS "format" "parse" "sweep" "demo" "--version" "Examples:")
  expect(ARGS sweep --help STDOUT_HAS "--all-locales" "--c-locale" "--values-from" "--json"
         "3 when only loud failures occurred")
  foreach(command format parse)
    expect(ARGS ${command} --help STDOUT_HAS "--preset" "--marker VALUE=TEXT" "empty line in batch mode" "Examples:")
  endforeach()
  expect(ARGS demo --help STDOUT_HAS "--locale")

elseif(CASE STREQUAL "demo")
  expect(ARGS demo STDOUT_HAS "\"1411.2\"" "int64 1411200" "\"44 100\"" "\"44100\"" "string \"\"")

# The manual page names every command and option that the help texts list,
# and the version it was written for.
elseif(CASE STREQUAL "manual")
  file(READ "${SOURCE_DIR}/tools/valuefmt/valuefmt.1" manual)
  string(REPLACE "\\-" "-" manual "${manual}")
  if(NOT manual MATCHES "\n\\.TH VALUEFMT 1 [^\n]* \"GuiInt ${VERSION}\"")
    string(APPEND failures "valuefmt.1: its .TH line does not name GuiInt ${VERSION}\n")
  endif()
  set(names "")
  foreach(command "" format parse demo)
    help_text("${command}" help)
    # Long options wherever they stand, short ones as "-h,--help" lists them.
    string(REGEX MATCHALL "(--[a-z][a-z-]*| -[a-z],)" options "${help}")
    foreach(option IN LISTS options)
      string(REGEX REPLACE "^ (-[a-z]),$" "\\1" option "${option}")
      list(APPEND names "${option}")
    endforeach()
  endforeach()
  help_text("" help)
  string(REGEX MATCH "\nSubcommands:((\n  [^\n]*)+)" section "${help}")
  string(REGEX MATCHALL "\n  [a-z]+" commands "${CMAKE_MATCH_1}")
  foreach(command IN LISTS commands)
    string(STRIP "${command}" command)
    list(APPEND names "${command}")
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(LENGTH names count)
  # Every command has --help and --locale, format --check: a parse of the
  # help that found fewer names than that is broken, not a pass.
  if(count LESS 12 OR NOT "format" IN_LIST names OR NOT "--preparsed" IN_LIST names)
    string(APPEND failures "found only ${count} names in the help texts: ${names}\n")
  endif()
  foreach(name IN LISTS names)
    # Names are letters and dashes: no character of a regular expression.
    if(NOT manual MATCHES "(^|[^a-z-])${name}([^a-z-]|$)")
      string(APPEND failures "valuefmt.1 does not name ${name}\n")
    endif()
  endforeach()

# The help texts that tools/valuefmt/README.md shows are the tool's own, to
# the byte.
elseif(CASE STREQUAL "readme")
  file(READ "${SOURCE_DIR}/tools/valuefmt/README.md" readme)
  # Help texts hold semicolons, so they are cut out by position rather than
  # as list elements.
  foreach(command "" format parse demo)
    string(JOIN " " invocation valuefmt ${command} --help)
    set(marker "<summary><code>${invocation}</code></summary>\n\n```\n")
    string(FIND "${readme}" "${marker}" at)
    if(at EQUAL -1)
      string(APPEND failures "tools/valuefmt/README.md does not show ${invocation}\n")
      continue()
    endif()
    string(LENGTH "${marker}" length)
    math(EXPR at "${at} + ${length}")
    string(SUBSTRING "${readme}" ${at} -1 rest)
    string(FIND "${rest}" "\n```\n" end)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${rest}" 0 ${end} shown)
    help_text("${command}" help)
    if(NOT shown STREQUAL help)
      string(APPEND failures "tools/valuefmt/README.md shows another text for ${invocation}:\n[${shown}]\n  the tool prints:\n[${help}]\n")
    endif()
  endforeach()

# The installed tool finds the installed libraries on its own.
elseif(CASE STREQUAL "installed")
  get_filename_component(program "${VALUEFMT}" NAME)
  # Under Wine, only the install's own folder is searched for DLLs.
  if(EMULATOR)
    list(APPEND EMULATOR "--dll-path=${PREFIX}/bin")
  endif()
  expect(PROGRAM "${PREFIX}/bin/${program}" ARGS format --preset bitrate 128500 STDOUT "128.5\n")

else()
  message(FATAL_ERROR "unknown case \"${CASE}\"")
endif()

if(failures)
  message(FATAL_ERROR "valuefmt ${CASE}:\n${failures}")
endif()
