#!/usr/bin/env bash
# Sets up what is missing, builds the project and runs the whole test suite.
# Extra arguments go to ctest (for example: -R Parse).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh test
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default -j "$(nproc)" "$@"
