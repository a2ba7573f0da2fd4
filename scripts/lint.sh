#!/usr/bin/env bash
# Checks the C++ sources against .clang-format and runs clang-tidy with
# .clang-tidy over the library, the tool, the stand-in core library and the
# tests; any finding is printed and fails the script.
#
#   scripts/lint.sh              checks
#   scripts/lint.sh --all-tests  checks, clang-tidy over every test source
#   scripts/lint.sh --fix        applies clang-format to the same files
#
# clang-tidy reads the compile commands of build/lint (the preset lint: the
# default one configured with clang++, whose options clang-tidy takes and
# GCC's it would not); configuring makes the generated headers, and nothing
# is built. Of the tests (tests/, testing/) it reads those that differ from
# the merge base with main, committed or not, and all of them where a file
# of testing/ or .clang-tidy differs, where there is no main to compare with,
# or with --all-tests: the whole of them takes a few minutes on two cores,
# which every run of CI would pay for files nobody changed.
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
all_tests=0
case "${1:-}" in
  "") ;;
  --fix) fix=1 ;;
  --all-tests) all_tests=1 ;;
  *)
    echo "usage: scripts/lint.sh [--fix | --all-tests]" >&2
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
quiet_build "$log" cmake --preset lint

# The library's, the tool's and the core library's own sources, and the
# tests' chosen above; their headers through HeaderFilterRegex.
root=$(pwd)
base=""
if ((!all_tests)); then
  for main in main origin/main; do
    if git rev-parse --verify -q "$main^{commit}" >/dev/null; then
      base=$(git merge-base HEAD "$main") && break
    fi
  done
fi
if [[ -n $base ]] && ! git diff --quiet "$base" -- testing .clang-tidy; then
  base=""
fi
if [[ -n $base ]]; then
  mapfile -t tests < <(git diff --name-only --diff-filter=d "$base" -- 'tests/*.cpp')
  test_files=""
  for file in "${tests[@]}"; do
    test_files+="${test_files:+|}$(sed 's/[.]/\\./g' <<<"$file")"
  done
  tests_note="the ${#tests[@]} test files that differ from $(git rev-parse --short "$base")"
else
  test_files="(tests|testing)/.*\\.cpp"
  tests_note="every test file"
fi
dirs="Gui/Interfaces|core-contract|tools"
files_pattern="${root}/((${dirs})/.*\\.cpp${test_files:+|${test_files}})"
progress "clang-tidy: $(grep -cE "\"file\": \"${files_pattern}\"" "$build_dir/compile_commands.json") files (of the tests: ${tests_note})"
tidy_log=$(mktemp)
trap 'rm -f "$format_log" "$log" "$tidy_log"' EXIT
if ! "$run_clang_tidy" -clang-tidy-binary "$(command -v "$clang_tidy")" -p "$build_dir" -j "$(build_jobs)" \
  -quiet "^${files_pattern}\$" >"$tidy_log" 2>&1; then
  # Without the colours, the commands and clang-tidy's counts.
  sed 's/\x1b\[[0-9;]*m//g' "$tidy_log" |
    grep -vE '^(\S*clang-tidy-14 |[0-9]+ warnings?( and [0-9]+ errors?)? generated\.$)' || true
  progress "clang-tidy: findings above"
  status=1
fi

((status == 0)) && progress "no findings"
exit "$status"
