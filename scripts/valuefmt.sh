#!/usr/bin/env bash
# Sets up what is missing, builds the valuefmt tool and runs it with the given
# arguments (for example: demo, or format --preset samplerate 44100). The
# build (in build/valuefmt, without the tests) stays quiet when it succeeds
# and shows its whole output when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh demo
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake --preset default -B build/valuefmt -DGUIINT_BUILD_TESTS=OFF && cmake --build build/valuefmt --target valuefmt; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "valuefmt.sh: the build failed (output above)" >&2
  exit 1
fi
build/valuefmt/tools/valuefmt/valuefmt "$@"
