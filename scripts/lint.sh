#!/usr/bin/env bash
# Checks the C++ sources against .clang-format and runs clang-tidy with
# .clang-tidy over the library, the tool and the stand-in core library; any
# finding is printed and fails the script.
#
#   scripts/lint.sh            checks
#   scripts/lint.sh --fix      applies clang-format to the same files
#
# clang-tidy reads the compile commands of build/lint, the default preset
# configured with clang++ (GCC's own options would stop clang-tidy), without
# the tests; configuring makes the generated headers, and nothing is built.
#
# Left out of formatting: the *.h.in templates, whose @NAME@ placeholders are
# no C++ and would be split apart, and msvc-abi/include/, which stands in for
# SDK and runtime headers and keeps their layout.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
report_failures
progress_name=lint.sh

fix=0
case "${1:-}" in
  "") ;;
  --fix) fix=1 ;;
  *)
    echo "usage: scripts/lint.sh [--fix]" >&2
    exit 2
    ;;
esac
build_dir=build/lint

clang_format=clang-format-14
clang_tidy=clang-tidy-14
run_clang_tidy=run-clang-tidy-14

progress "checking the packages it needs"
scripts/setup-deps.sh lint

if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "lint.sh: needs a git checkout (the files checked are the tracked ones)" >&2
  exit 2
fi
mapfile -t files < <(git ls-files -- '*.h' '*.cpp' ':!:msvc-abi/include/')

if ((fix)); then
  progress "formatting ${#files[@]} files"
  "$clang_format" -i --style=file "${files[@]}"
  exit 0
fi

status=0
progress "clang-format: ${#files[@]} files"
format_log=$(mktemp)
trap 'rm -f "$format_log"' EXIT
if ! "$clang_format" --dry-run --Werror --style=file "${files[@]}" >"$format_log" 2>&1; then
  cat "$format_log"
  unformatted=$(grep -o '^[^:]*:[0-9]*:[0-9]*: error' "$format_log" | cut -d: -f1 | sort -u | wc -l)
  progress "clang-format: ${unformatted} files differ from .clang-format (scripts/lint.sh --fix applies it)"
  status=1
fi

progress "configuring $build_dir"
log=$(mktemp)
trap 'rm -f "$format_log" "$log"' EXIT
quiet_build "$log" cmake --preset default -B "$build_dir" -DCMAKE_CXX_COMPILER=clang++ -DGUIINT_BUILD_TESTS=OFF

# The library's, the tool's and the core library's own sources; their headers
# through HeaderFilterRegex.
root=$(pwd)
sources="^${root}/(Gui/Interfaces|core-contract|tools)/.*\\.cpp\$"
progress "clang-tidy: $(grep -cE "\"file\": \"${root}/(Gui/Interfaces|core-contract|tools)/" "$build_dir/compile_commands.json") files"
tidy_log=$(mktemp)
trap 'rm -f "$format_log" "$log" "$tidy_log"' EXIT
if ! "$run_clang_tidy" -clang-tidy-binary "$(command -v "$clang_tidy")" -p "$build_dir" -j "$(build_jobs)" \
  -quiet "$sources" >"$tidy_log" 2>&1; then
  # Without the colours, the commands and clang-tidy's counts.
  sed 's/\x1b\[[0-9;]*m//g' "$tidy_log" |
    grep -vE '^(\S*clang-tidy-14 |[0-9]+ warnings?( and [0-9]+ errors?)? generated\.$)' || true
  progress "clang-tidy: findings above"
  status=1
fi

((status == 0)) && progress "no findings"
exit "$status"
