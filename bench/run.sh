#!/usr/bin/env bash
# Builds the benchmarks (Release with debug info, in build/bench) and runs
# every job with five repetitions in random order, so that a noisy moment on
# the machine hits the library, the straightforward path, the limit and the
# peers alike, and reports medians. The Markdown summary that bench/README.md
# shows comes at the end of the output.
#
#   bench/run.sh [ARGS...]              every job; ARGS go to the benchmark
#                                       (for example: --benchmark_filter=SampleRate)
#   bench/run.sh --one-core [ARGS...]   the four preset jobs of the library,
#                                       the limit and the peers, in the classic
#                                       locale, the grouping one and de_DE, and
#                                       one copy of the global locale in each:
#                                       one thread, on one core of their own,
#                                       ten repetitions each
#
# Among the other jobs (eight threads, long texts, the straightforward
# formatter's expressions and streams), which change the caches and the
# clock of the cores for the jobs after them, repetitions of a short job vary
# by tens of percent on a shared machine; alone, these vary by a few percent,
# which is what the ratios between the library and its peers need.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh bench
cmake --preset bench >/dev/null
cmake --build --preset bench --target GuiIntBench

run=(build/bench/bench/GuiIntBench --benchmark_report_aggregates_only=true
  --benchmark_enable_random_interleaving=true)
if [[ ${1:-} == --one-core ]]; then
  shift
  core=$(($(nproc) - 1))
  exec taskset -c "$core" "${run[@]}" --benchmark_repetitions=10 --benchmark_min_time=0.05 \
    '--benchmark_filter=^((SampleRate|BitRate)\.(FormatValue|Parse)\.Int64\.off[._a-zA-Z]*/(library|limit|icu|qt|fmt|libc)|GlobalLocale\.[._a-zA-Z]*/library)/real_time(/threads:1)?$' "$@"
fi
exec "${run[@]}" --benchmark_repetitions=5 --benchmark_min_time=0.1 "$@"
