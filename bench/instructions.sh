#!/usr/bin/env bash
# Counts, with callgrind, the instructions that one call of the library form
# of every one-thread job of GuiIntBench executes: in the classic locale and,
# for the jobs that run under user locales, under de_DE.UTF-8. Unlike times,
# these counts hardly move from one run to the next, so two builds of the
# library compare call by call.
#
#   bench/instructions.sh [--lib DIR] [--calls N] [--jobs P] [--tsv FILE] [REGEX]
#
#   --lib DIR   load libGuiInt.so.1 (and libCoreInt.so.1, when DIR has it)
#               from DIR instead of the build tree: the same benchmark binary
#               against another build of the library
#   --calls N   calls counted for a short job (default 100); a long text is
#               called N times per KiB of it, at least once
#   --jobs P    callgrind processes at a time (default 4)
#   --tsv FILE  where the table goes as tab-separated values (default
#               build/bench/instructions.tsv)
#   REGEX       only the jobs whose names match (grep -E)
#
# Each job, in a process of its own forked from the benchmark once its table
# is made, is called once outside the count, then N and 2N times; the count
# of a call is the difference of the two divided by N, which leaves out the
# start of the process, the global locale's installation, the check of the
# job's result and whatever the first call alone does. A call is what the
# benchmark's loop makes: FormatValue or Parse and the end of its result.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  sed -n '/^#   bench/,/^#   REGEX/p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

lib=
calls=100
parallel=4
tsv=build/bench/instructions.tsv
filter=
while (($# > 0)); do
  case "$1" in
    --lib) (($# > 1)) || usage; lib=$2; shift 2 ;;
    --calls) (($# > 1)) || usage; calls=$2; shift 2 ;;
    --jobs) (($# > 1)) || usage; parallel=$2; shift 2 ;;
    --tsv) (($# > 1)) || usage; tsv=$2; shift 2 ;;
    -h | --help) usage ;;
    -*) usage ;;
    *) [[ -z $filter ]] || usage; filter=$1; shift ;;
  esac
done
[[ $calls =~ ^[1-9][0-9]*$ && $parallel =~ ^[1-9][0-9]*$ ]] || usage

# The table alone goes to the standard output.
scripts/setup-deps.sh bench >&2
cmake --preset bench >/dev/null
cmake --build --preset bench --target GuiIntBench >&2
bench=build/bench/bench/GuiIntBench

# The binary finds the libraries of the build tree through its RUNPATH,
# which LD_LIBRARY_PATH comes before.
if [[ -n $lib ]]; then
  [[ -e $lib/libGuiInt.so.1 ]] || {
    echo "instructions: no libGuiInt.so.1 in $lib" >&2
    exit 1
  }
  lib=$(cd "$lib" && pwd -P)
  export LD_LIBRARY_PATH=$lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
fi
for name in libGuiInt.so.1 libCoreInt.so.1; do
  path=$(ldd "$bench" | awk -v name="$name" '$1 == name { print $3 }')
  [[ -n $path ]] || {
    echo "instructions: $bench does not find $name" >&2
    exit 1
  }
  echo "instructions: $name from $(dirname "$(realpath "$path")")" >&2
  if [[ -n $lib && -e $lib/$name && $(realpath "$path") != $(realpath "$lib/$name") ]]; then
    echo "instructions: $name should come from $lib" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The one-thread library jobs, as the benchmark lists them; of the user
# locales, de_DE only.
"$bench" --benchmark_list_tests=true >"$work/list"
mapfile -t jobs < <(sed -nE 's#^(.*)/library/real_time(/threads:1)?$#\1#p' "$work/list" |
  grep -v '\.grouping$' | grep -E -- "${filter:-.}" || true)
((${#jobs[@]} > 0)) || {
  echo "instructions: no job matches '$filter'" >&2
  exit 1
}
grep -q '\.de_DE$' <<<"$(printf '%s\n' "${jobs[@]}")" || [[ -n $filter ]] ||
  echo "instructions: no de_DE jobs (scripts/locales.sh makes the locale)" >&2

# Every P-th job to the same process, so that the long texts spread out.
units=0
for ((p = 0; p < parallel && p < ${#jobs[@]}; ++p)); do
  for ((i = p; i < ${#jobs[@]}; i += parallel)); do
    printf '%s\n' "${jobs[i]}"
  done >"$work/$units.list"
  units=$((units + 1))
done

count() {
  local group
  mapfile -t group <"$work/$1.list"
  valgrind --tool=callgrind --collect-atstart=no '--toggle-collect=*CountedLoop*' \
    '--dump-after=*CountedCalls*' --callgrind-out-file="$work/$1.out.%p" \
    "$bench" --count_calls="$calls" "${group[@]}" >"$work/$1.jobs" 2>"$work/$1.log" || {
    echo "instructions: callgrind failed:" >&2
    cat "$work/$1.log" >&2
    return 1
  }
}
echo "instructions: ${#jobs[@]} jobs in $units callgrind processes" >&2
pids=()
for ((u = 0; u < units; ++u)); do
  count "$u" &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
((failed == 0)) || exit 1

# The calls of a job are made in a process of their own, which wrote the
# count of N calls into its dump 1 and that of 2N calls into its dump 2.
total() {
  awk '$1 == "totals:" || $1 == "summary:" { print $2; exit }' "$1"
}
for ((u = 0; u < units; ++u)); do
  while IFS=$'\t' read -r job n process; do
    once=$work/$u.out.$process.1
    twice=$work/$u.out.$process.2
    [[ -e $once && -e $twice && ! -e $work/$u.out.$process.3 ]] || {
      echo "instructions: callgrind wrote no count, or more than one, for $job" >&2
      exit 1
    }
    printf '%s\t%s\t%s\t%s\n' "$job" "$n" "$(total "$once")" "$(total "$twice")"
  done <"$work/$u.jobs"
done >"$work/counts"

# In the benchmark's order: job, locale, instructions per call.
mkdir -p "$(dirname "$tsv")"
{
  printf 'job\tlocale\tinstructions_per_call\n'
  for job in "${jobs[@]}"; do
    awk -F '\t' -v job="$job" '$1 == job {
      name = $1; locale = "classic"
      if (name ~ /\.de_DE$/) { sub(/\.de_DE$/, "", name); locale = "de_DE" }
      printf "%s\t%s\t%.1f\n", name, locale, ($4 - $3) / $2
    }' "$work/counts"
  done
} >"$tsv"
((${#jobs[@]} == $(($(wc -l <"$tsv") - 1)))) || {
  echo "instructions: some jobs were not counted" >&2
  exit 1
}

awk -F '\t' 'NR > 1 {
  if (!($1 in seen)) { seen[$1] = 1; order[++rows] = $1 }
  count[$1, $2] = $3
}
END {
  print "| job | classic | de_DE |"
  print "|---|---:|---:|"
  for (i = 1; i <= rows; ++i) {
    job = order[i]
    classic = ((job, "classic") in count) ? sprintf("%.0f", count[job, "classic"]) : "-"
    german = ((job, "de_DE") in count) ? sprintf("%.0f", count[job, "de_DE"]) : "-"
    printf "| %s | %s | %s |\n", job, classic, german
  }
}' "$tsv"
echo "instructions: the table as TSV in $tsv" >&2
