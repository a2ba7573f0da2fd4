#!/usr/bin/env bash
# Sets up what is missing, builds the project and runs the whole test suite,
# then the tests of the Qt settings example against the installed package.
# Extra arguments go to ctest (for example: -R Parse) and leave the example out.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh test qt
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default -j "$(nproc)" "$@"
if (($# == 0)); then
  examples/qt-settings/run-tests.sh build/default
fi
