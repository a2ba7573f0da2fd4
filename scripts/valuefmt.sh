#!/usr/bin/env bash
# Sets up what is missing, builds the valuefmt tool and runs it with the given
# arguments (for example: demo, or format --preset samplerate 44100). The
# build (the preset valuefmt: build/valuefmt, without the tests) shows one
# line of progress a step on standard error, and its whole output only when
# it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
report_failures
progress_name=valuefmt.sh

progress "checking the packages it needs"
scripts/setup-deps.sh demo
log=$(mktemp)
trap 'rm -f "$log"' EXIT
progress "configuring build/valuefmt"
quiet_build "$log" cmake --preset valuefmt
quiet_build "$log" cmake --build --preset valuefmt -j "$(build_jobs)"
progress "running valuefmt $*"
build/valuefmt/tools/valuefmt/valuefmt "$@"
