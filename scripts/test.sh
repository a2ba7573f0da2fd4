#!/usr/bin/env bash
# Sets up what is missing, builds the project and runs the whole test suite,
# then the tests of the Qt settings example against the installed package.
# Extra arguments go to ctest (for example: -R Parse) and leave the example out.
# One line of progress a step goes to standard error; the configure and build
# output only when they fail, and so the Qt example's build and test output.
# The suite's own ctest output stays, its closing summary line included.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
report_failures
progress_name=test.sh

progress "checking the packages it needs"
scripts/setup-deps.sh test qt
log=$(mktemp)
trap 'rm -f "$log"' EXIT
progress "configuring build/default"
quiet_build "$log" cmake --preset default
quiet_build "$log" cmake --build --preset default -j "$(build_jobs)"
progress "testing"
ctest --preset default -j "$(build_jobs)" "$@"
if (($# == 0)); then
  progress "testing the Qt settings example"
  quiet_build "$log" examples/qt-settings/run-tests.sh build/default
  progress "the Qt settings example: $(sed -n 's/^100% tests passed, 0 tests failed out of \([0-9]*\)$/\1 tests passed/p' "$log")"
fi
