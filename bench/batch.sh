#!/usr/bin/env bash
# valuefmt format's batch against the in-process loop of BatchLoop.cpp: the
# same MB of int64 lines (default 100) through one preset, each run three
# times, the best time kept. Prints the throughput of each, their ratio, and
# fails where the outputs differ.
#
#   bench/batch.sh [--mb N] [--preset NAME] [--valuefmt PROGRAM]
#
# Builds the bench preset's valuefmt and BatchLoop (build/bench); --valuefmt
# measures another build of the tool (one from before a change) against the
# same loop.
set -euo pipefail
cd "$(dirname "$0")/.."

mb=100
preset=samplerate
valuefmt=""
while (($# > 0)); do
  case $1 in
    --mb) mb=$2; shift 2 ;;
    --preset) preset=$2; shift 2 ;;
    --valuefmt) valuefmt=$(realpath "$2"); shift 2 ;;
    *) echo "usage: $0 [--mb N] [--preset NAME] [--valuefmt PROGRAM]" >&2; exit 2 ;;
  esac
done

cmake --preset bench >/dev/null
cmake --build --preset bench --target valuefmt BatchLoop >/dev/null
[[ -n $valuefmt ]] || valuefmt=$PWD/build/bench/tools/valuefmt/valuefmt
loop=$PWD/build/bench/bench/BatchLoop

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Values of 1 to 19 digits and either sign, the same on every run.
awk -v bytes=$((mb * 1000 * 1000)) 'BEGIN {
  x = 12345; total = 0
  while (total < bytes) {
    x = (x * 1103515245 + 12345) % 2147483648
    digits = 1 + x % 10
    v = substr(x "" x "" x, 1, digits)
    line = (x % 2 ? "-" : "") v
    print line
    total += length(line) + 1
  }
}' >"$work/values"

# best_seconds COMMAND...: the best of three runs, output in $work/out.
best_seconds() {
  local best="" run start end seconds
  for run in 1 2 3; do
    start=$(date +%s.%N)
    "$@" <"$work/values" >"$work/out" 2>/dev/null
    end=$(date +%s.%N)
    best=$(awk -v s="$end - $start" -v b="$best" 'BEGIN {
      split(s, p, " - "); t = p[1] - p[2]; print (b == "" || t < b) ? t : b }')
  done
  echo "$best"
}

size=$(stat -c %s "$work/values")
loop_seconds=$(best_seconds "$loop" "$preset")
mv "$work/out" "$work/loop.out"
tool_seconds=$(best_seconds "$valuefmt" format --preset "$preset")
if ! cmp -s "$work/out" "$work/loop.out"; then
  echo "valuefmt format printed other bytes than the in-process loop" >&2
  exit 1
fi
rate() { awk -v s="$size" -v t="$1" 'BEGIN { printf "%.1f", s / 1000000 / t }'; }
printf 'input: %d bytes, %d lines, preset %s\n' "$size" "$(wc -l <"$work/values")" "$preset"
printf 'in-process loop:  %6.2f s  %7s MB/s\n' "$loop_seconds" "$(rate "$loop_seconds")"
printf 'valuefmt format:  %6.2f s  %7s MB/s\n' "$tool_seconds" "$(rate "$tool_seconds")"
printf 'valuefmt / loop:  %s\n' "$(awk -v t="$tool_seconds" -v l="$loop_seconds" 'BEGIN { printf "%.2f", t / l }')"
