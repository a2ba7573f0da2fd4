#!/usr/bin/env bash
# Sets up what is missing, builds the valuefmt tool and runs it with the given
# arguments (for example: demo, or format --preset samplerate 44100).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target valuefmt >/dev/null
exec build/default/tools/valuefmt/valuefmt "$@"
