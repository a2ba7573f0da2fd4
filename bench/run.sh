#!/usr/bin/env bash
# Builds the benchmarks (Release with debug info, in build/bench) and runs
# every job with five repetitions in random order, so that a noisy moment on
# the machine hits the library, the straightforward path and the limit
# alike, and reports medians. The Markdown summary
# that bench/README.md shows comes at the end of the output. Extra arguments
# go to the benchmark (for example: --benchmark_filter=SampleRate).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh bench
cmake --preset bench >/dev/null
cmake --build --preset bench --target GuiIntBench
build/bench/bench/GuiIntBench \
  --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.1 \
  --benchmark_enable_random_interleaving=true \
  "$@"
