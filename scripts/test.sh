#!/usr/bin/env bash
# Sets up what is missing, builds the project and runs the whole test suite,
# then the tests of the Qt settings example against the installed package.
# Extra arguments go to ctest (for example: -R Parse) and leave the example out.
# One line of progress a step goes to standard error; the configure and build
# output only when they fail.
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
quiet_build "$log" cmake --build --preset default
progress "testing"
ctest --preset default -j "$(build_jobs)" "$@"
if (($# == 0)); then
  progress "testing the Qt settings example"
  examples/qt-settings/run-tests.sh build/default
fi
