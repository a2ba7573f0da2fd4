#!/usr/bin/env bash
# Compiles and runs every C++ snippet of the given Markdown files against the
# installed package, and compares what each prints on standard output (and,
# where the page says so, on standard error) with the output the page shows,
# so that the documentation stays true.
#
#   run-snippets.sh PREFIX WORK_DIR CXX_COMPILER GENERATOR MARKDOWN...
#
# What the pages follow:
# - A ```cpp block is a whole program. The first fenced block after it, when
#   it is a ```text block, is what the program prints; with none, it must
#   print nothing. Every program must end with status 0.
# - A line "<!-- snippets: compare standard error -->" right before a ```cpp
#   block (a comment, not shown by Markdown) has its standard error compared
#   too: with the second ```text block after it when one follows its output
#   directly, otherwise it must write nothing there. Standard error of the
#   other programs is shown only when they fail.
# - A ```cmake block that starts with cmake_minimum_required is a whole
#   CMakeLists.txt: the ```cpp block after it is its main.cpp, and the program
#   is the project's first add_executable. A project that adds the
#   subdirectory GuiInt gets this source tree there, and the stand-in core
#   library's sources as its own core library in core/.
# - A GoogleTest program runs with GTEST_BRIEF=1 GTEST_PRINT_TIME=0: it
#   prints failures and its summary only.
# - Every other block (sh, console, text, cmake fragments, diagrams without a
#   language) is not compiled.
# CXXFLAGS and LDFLAGS, when set, reach every build (a sanitized package needs
# its runtime in the programs that load it).
#
#   run-snippets.sh --extract WORK_DIR MARKDOWN...
#
# only writes the programs, each as WORK_DIR/programs/NAME.cpp with the output
# the page shows in NAME.expected and, where the page marks it, the standard
# error in NAME.expected-stderr (whole projects left out), for a build of
# another kind to compile and run.
set -uo pipefail

extract_only=0
if [[ ${1:-} == --extract ]] && (($# >= 3)); then
  extract_only=1
  work=$2
  shift 2
elif (($# < 5)); then
  echo "usage: $0 PREFIX WORK_DIR CXX_COMPILER GENERATOR MARKDOWN..." >&2
  echo "       $0 --extract WORK_DIR MARKDOWN..." >&2
  exit 2
else
  prefix=$(realpath "$1")
  work=$2
  compiler=$3
  generator=$4
  shift 4
fi
source_tree=$(realpath "$(dirname "$0")/../..")

rm -rf "$work"
mkdir -p "$work/programs"
work=$(realpath "$work")

programs=()       # names of the programs of the shared project
projects=()       # directories of the snippets that are whole projects
declare -A source_of expected_of expected_error_of

# extract FILE: writes the programs of FILE under $work and records them.
extract() {
  local file=$1 base line lang="" block="" in_block=0 number=0 pending="" project="" compare_error=0 output_taken=0
  base=$(basename "$file" .md | tr -c 'A-Za-z0-9\n' '_')
  while IFS= read -r line || [[ -n $line ]]; do
    if ((in_block)); then
      if [[ $line == '```' ]]; then
        in_block=0
        finish_block "$base" "$lang" "$block"
      else
        block+="$line"$'\n'
      fi
    elif [[ $line =~ ^\`\`\`([A-Za-z+]*)$ ]]; then
      in_block=1
      lang=${BASH_REMATCH[1]}
      block=""
    elif [[ $line == '<!-- snippets: compare standard error -->' ]]; then
      compare_error=1
    elif [[ -n $line ]]; then
      compare_error=0
      # A program's standard error is the text block right after its output.
      if ((output_taken)); then
        pending=""
        output_taken=0
      fi
    fi
  done <"$file"
}

# finish_block BASE LANG TEXT: one fenced block of the page $markdown has
# ended.
finish_block() {
  local base=$1 lang=$2 text=$3 name
  # The block after a program: its output, or none; for a program whose
  # standard error is compared, the block after that: its standard error.
  if [[ -n $pending ]]; then
    if [[ $lang == text ]]; then
      if ((output_taken)); then
        expected_error_of[$pending]=$text
        pending=""
      else
        expected_of[$pending]=$text
        if [[ -n ${expected_error_of[$pending]+set} ]]; then
          output_taken=1
        else
          pending=""
        fi
      fi
      return
    fi
    pending=""
  fi
  output_taken=0
  case "$lang" in
    cpp)
      number=$((number + 1))
      name="${base}_${number}"
      if [[ -n $project ]]; then
        printf '%s' "$text" >"$project/main.cpp"
        source_of[$name]="$markdown, the program of the project before it"
        projects+=("$name=$project")
        project=""
      else
        printf '%s' "$text" >"$work/programs/$name.cpp"
        source_of[$name]="$markdown, C++ block $number"
        programs+=("$name")
      fi
      expected_of[$name]=""
      if ((compare_error)); then
        expected_error_of[$name]=""
      fi
      compare_error=0
      pending=$name
      ;;
    cmake)
      if [[ $text == cmake_minimum_required* ]]; then
        project="$work/project_${base}_$((number + 1))"
        mkdir -p "$project"
        printf '%s' "$text" >"$project/CMakeLists.txt"
      fi
      ;;
  esac
}

for markdown in "$@"; do
  number=0
  project=""
  pending=""
  extract "$markdown"
done

if ((${#programs[@]} + ${#projects[@]} == 0)); then
  echo "no C++ snippets found in $*" >&2
  exit 1
fi
if ((extract_only)); then
  for name in "${programs[@]}"; do
    printf '%s' "${expected_of[$name]}" >"$work/programs/$name.expected"
    if [[ -n ${expected_error_of[$name]+set} ]]; then
      printf '%s' "${expected_error_of[$name]}" >"$work/programs/$name.expected-stderr"
    fi
  done
  exit 0
fi

# The programs share one project, built at once.
{
  echo 'cmake_minimum_required(VERSION 3.25)'
  echo 'project(DocSnippets LANGUAGES CXX)'
  echo 'set(CMAKE_CXX_STANDARD 20)'
  echo 'find_package(GuiInt 1 CONFIG REQUIRED)'
  echo '# A host that configures logging links glog itself.'
  echo 'find_package(glog CONFIG REQUIRED)'
  for name in "${programs[@]}"; do
    echo "add_executable($name $name.cpp)"
    echo "target_link_libraries($name PRIVATE GuiInt::GuiInt glog::glog)"
  done
} >"$work/programs/CMakeLists.txt"

failures=0
log="$work/build.log"
# A program that does not compile must not hide the others.
case "$generator" in
  Ninja*) keep_going=(-k 0) ;;
  *Makefiles) keep_going=(-k) ;;
  *) keep_going=() ;;
esac

# configure_and_build SOURCE BUILD: false, with the log shown, when it fails.
configure_and_build() {
  if ! {
    cmake -S "$1" -B "$2" -G "$generator" -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
      "-DCMAKE_CXX_FLAGS=${CXXFLAGS:-}" "-DCMAKE_EXE_LINKER_FLAGS=${LDFLAGS:-}" &&
      cmake --build "$2" -- "${keep_going[@]}"
  } >"$log" 2>&1; then
    echo "building $1 failed:" >&2
    cat "$log" >&2
    return 1
  fi
}

# check NAME EXECUTABLE: runs it and compares its output.
check() {
  local name=$1 executable=$2 actual status errors
  # A GoogleTest program prints its summary alone, without times.
  actual=$(GTEST_BRIEF=1 GTEST_PRINT_TIME=0 "$executable" 2>"$work/$name.stderr")
  status=$?
  errors=$(<"$work/$name.stderr")
  if ((status != 0)); then
    failures=$((failures + 1))
    printf '%s: exit status %d\n%s\n' "${source_of[$name]}" "$status" "$errors" >&2
  elif [[ $actual != "${expected_of[$name]%$'\n'}" ]]; then
    failures=$((failures + 1))
    printf '%s\n  printed:\n%s\n  the page shows:\n%s\n' "${source_of[$name]}" "$actual" "${expected_of[$name]%$'\n'}" >&2
  elif [[ -n ${expected_error_of[$name]+set} && $errors != "${expected_error_of[$name]%$'\n'}" ]]; then
    failures=$((failures + 1))
    printf '%s\n  wrote on standard error:\n%s\n  the page shows:\n%s\n' "${source_of[$name]}" "$errors" \
      "${expected_error_of[$name]:-(nothing)}" >&2
  fi
}

if ((${#programs[@]} > 0)); then
  configure_and_build "$work/programs" "$work/programs/build"
  for name in "${programs[@]}"; do
    if [[ -x $work/programs/build/$name ]]; then
      check "$name" "$work/programs/build/$name"
    else
      failures=$((failures + 1))
      echo "${source_of[$name]} does not compile (above)" >&2
    fi
  done
fi
for entry in "${projects[@]}"; do
  name=${entry%%=*}
  dir=${entry#*=}
  executable=$(sed -n 's/^[[:space:]]*add_executable(\([A-Za-z0-9_-]*\).*/\1/p' "$dir/CMakeLists.txt" | head -n 1)
  if [[ -z $executable ]]; then
    echo "${source_of[$name]}: the project has no add_executable" >&2
    failures=$((failures + 1))
    continue
  fi
  if grep -q '^add_subdirectory(GuiInt)' "$dir/CMakeLists.txt"; then
    ln -s "$source_tree" "$dir/GuiInt"
    ln -s "$source_tree/core-contract" "$dir/core"
  fi
  configure_and_build "$dir" "$dir/build" || { failures=$((failures + 1)); continue; }
  # What it installs must be complete too: the exports refer to each other.
  if ! cmake --install "$dir/build" --prefix "$dir/prefix" >"$log" 2>&1; then
    failures=$((failures + 1))
    printf '%s: installing failed:\n%s\n' "${source_of[$name]}" "$(<"$log")" >&2
  fi
  check "$name" "$dir/build/$executable"
done

total=$((${#programs[@]} + ${#projects[@]}))
echo "$total snippets of $*: $((total - failures)) as shown, $failures not"
((failures == 0))
