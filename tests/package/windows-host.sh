#!/usr/bin/env bash
# Builds hosts from an unpacked Windows .zip as Windows developers build them,
# and runs them under Wine with nothing of the build tree on the DLL path.
#
#   windows-host.sh msvc PACKAGE WORK_DIR    (GUIINT_MSVC_KIT: the kit)
#   windows-host.sh mingw PACKAGE WORK_DIR
#
# msvc: the consumer program, the README's programs and the guide's program
# that routes the library's log records through glog, each compiled and
# linked with exactly the cl and link lines of docs/windows.md (the kit's
# clang-cl and lld-link stand in for cl.exe and link.exe and add only what
# Visual Studio supplies: the system and STL headers and libraries), and run
# with the DLLs the page says to copy beside it. Both: the guide's log program
# built with CMake through find_package(GuiInt) and glog::glog, run with the
# DLLs $<TARGET_RUNTIME_DLLS> copied.
set -euo pipefail

abi=$1
package=$(cd "$2" && pwd)
work=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)

failures=0
# expect NAME EXPECTED_FILE COMMAND...: the program's output equals the file's
# text (a last line break aside), and its standard error that of
# EXPECTED_FILE-stderr where there is one.
expect() {
  local name=$1 expected actual errors
  expected=$(<"$2")
  local expected_errors=$2-stderr
  shift 2
  if ! actual=$("$@" 2>"$work/$name.stderr" | tr -d '\r'); then
    echo "$name: failed: $*" >&2
    cat "$work/$name.stderr" >&2
    failures=$((failures + 1))
  elif [[ $actual != "$expected" ]]; then
    printf '%s printed:\n%s\nexpected:\n%s\n' "$name" "$actual" "$expected" >&2
    failures=$((failures + 1))
  elif errors=$(tr -d '\r' <"$work/$name.stderr") && [[ -f $expected_errors && $errors != "$(<"$expected_errors")" ]]; then
    printf '%s wrote on standard error:\n%s\nexpected:\n%s\n' "$name" "$errors" "$(<"$expected_errors")" >&2
    failures=$((failures + 1))
  else
    echo "$name: as expected"
  fi
}

bash "$root/tests/docs/run-snippets.sh" --extract "$work/snippets" "$root/README.md" "$root/docs/guide.md" >/dev/null
log_program=$(grep -l '#include <glog/logging.h>' "$work/snippets/programs/guide_"*.cpp | head -n 1)
[[ -n $log_program ]] || { echo "docs/guide.md has no program that includes glog/logging.h" >&2; exit 1; }
log_program=${log_program%.cpp}

if [[ $abi == msvc ]]; then
  kit=${GUIINT_MSVC_KIT:?GUIINT_MSVC_KIT names the kit}
  # The page's lines for a package unpacked in C:\guiint, with the unpacked
  # package's folder in its place.
  lines=$(awk '/^```/ { bat = ($0 == "```bat") } bat && /^(cl|link) /' "$root/docs/windows.md" |
    sed "s|C:\\\\guiint|$package|g; s|\\\\|/|g")
  plain_cl=$(grep '^cl ' <<<"$lines" | grep -v GLOG || true)
  plain_link=$(grep '^link ' <<<"$lines" | grep -v glog.lib || true)
  glog_cl=$(grep '^cl .*GLOG' <<<"$lines" || true)
  glog_link=$(grep '^link .*glog.lib' <<<"$lines" || true)
  for line in plain_cl plain_link glog_cl glog_link; do
    [[ $(wc -l <<<"${!line}") == 1 && -n ${!line} ]] ||
      { echo "docs/windows.md has no single $line line: [${!line}]" >&2; exit 1; }
  done

  # build DIR CL_LINE LINK_LINE SOURCE: DIR/app.exe from SOURCE with the lines,
  # and the DLLs to copy beside it.
  build() {
    local dir=$1 cl_args link_args
    read -r -a cl_args <<<"${2#cl }"
    read -r -a link_args <<<"${3#link }"
    mkdir -p "$dir"
    cp "$4" "$dir/app.cpp"
    (cd "$dir" && "$kit/bin/clang-cl" "${cl_args[@]}" && "$kit/bin/lld-link" "${link_args[@]}") >"$dir/build.log" 2>&1 ||
      { echo "building $4 with the documented lines failed:" >&2; cat "$dir/build.log" >&2; return 1; }
    cp "$package/bin/GuiInt.dll" "$package/bin/CoreInt.dll" "$package/bin/glog.dll" "$dir/"
  }

  programs=("$root/tests/consumer/main.cpp=$root/tests/consumer/expected-output.txt")
  for source in "$work/snippets/programs/README_"*.cpp; do
    programs+=("$source=${source%.cpp}.expected")
  done
  for entry in "${programs[@]}"; do
    source=${entry%%=*}
    name=plain-$(basename "$(dirname "$source")")-$(basename "$source" .cpp)
    if build "$work/$name" "$plain_cl" "$plain_link" "$source"; then
      expect "$name" "${entry#*=}" "$root/scripts/wine-run.sh" --dll-path= "$work/$name/app.exe"
    else
      failures=$((failures + 1))
    fi
  done
  if build "$work/plain-log" "$glog_cl" "$glog_link" "$log_program.cpp"; then
    expect plain-log "$log_program.expected" "$root/scripts/wine-run.sh" --dll-path= "$work/plain-log/app.exe"
  else
    failures=$((failures + 1))
  fi
  toolchain=$root/cmake/msvc-x86_64.cmake
  # The toolchain's own prefix of dependencies stays out of reach.
  export GUIINT_MSVC_DEPS=$work/no-dependencies
  dll_path=""
else
  toolchain=$root/cmake/mingw-w64-x86_64.cmake
  export GUIINT_WINDOWS_DEPS=$work/no-dependencies
  # MinGW's runtime DLLs are no imported target: the host takes them from
  # the package's bin/.
  dll_path=$package/bin
fi
mkdir -p "$work/no-dependencies"

# The guide's log program as a CMake project.
mkdir -p "$work/cmake-log"
cp "$here/log-host/CMakeLists.txt" "$work/cmake-log/"
cp "$log_program.cpp" "$work/cmake-log/main.cpp"
if cmake -S "$work/cmake-log" -B "$work/cmake-log/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$package" \
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$work/cmake-log/build.log" 2>&1 &&
  cmake --build "$work/cmake-log/build" >>"$work/cmake-log/build.log" 2>&1; then
  copied=$(find "$work/cmake-log/build" -maxdepth 1 -name '*.dll' -printf '%f\n' | sort | tr '\n' ' ')
  echo "cmake-log: \$<TARGET_RUNTIME_DLLS> copied $copied"
  expect cmake-log "$log_program.expected" "$root/scripts/wine-run.sh" --dll-path="$dll_path" \
    "$work/cmake-log/build/app.exe"
else
  echo "building the log program with CMake failed:" >&2
  cat "$work/cmake-log/build.log" >&2
  failures=$((failures + 1))
fi

((failures == 0)) || { echo "windows-host: $failures hosts failed" >&2; exit 1; }
