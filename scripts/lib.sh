# shellcheck shell=bash
# Sourced by the scripts of this project (bash): what several of them share.
# Defines functions only, and changes no shell option (report_failures, when
# called, sets errtrace).

# step TEXT: a line of progress, "== TEXT (after N s)", where N counts from
# the start of the script. With step_name set, the line names it:
# "== NAME: TEXT (after N s)".
step() {
  echo "== ${step_name:+$step_name: }$1 (after ${SECONDS} s)"
}

# cmake_cache_value BUILD_DIR NAME: the value of the cache entry NAME of the
# CMake build in BUILD_DIR (a list keeps its semicolons); nothing when the
# cache has no such entry.
cmake_cache_value() {
  sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}

# build_jobs: how many jobs a build of this project runs at most: one a core,
# but no more than 8, so that the machine stays usable for others; a
# CMAKE_BUILD_PARALLEL_LEVEL of the caller's wins.
build_jobs() {
  local jobs
  jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
  [[ -n ${CMAKE_BUILD_PARALLEL_LEVEL:-} ]] || ((jobs <= 8)) || jobs=8
  echo "$jobs"
}

# progress TEXT: one line of a script's progress on standard error,
# "NAME: TEXT", NAME being progress_name (default: the script's name).
progress() {
  echo "${progress_name:-${0##*/}}: $1" >&2
}

# quiet_build LOG COMMAND...: runs a CMake configure or build command with
# its output in LOG, shown only when it fails. A build's "[N/M]" lines of
# Ninja become one progress line, "building N of M", rewritten in place on a
# terminal and written at every quarter otherwise.
quiet_build() {
  local log=$1
  shift
  local status
  # The status is taken with ||: under set -e, a bare failing command would
  # end this subshell before its status is written.
  { status=0; "$@" 2>&1 || status=$?; echo "$status" >"$log.status"; } | tee "$log" | _build_progress
  status=$(<"$log.status")
  rm -f "$log.status"
  if ((status != 0)); then
    cat "$log" >&2
    progress "failed (its output above): $*"
    return 1
  fi
}

_build_progress() {
  local line finished total quarter=0 shown=0
  while IFS= read -r line; do
    [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
    finished=${BASH_REMATCH[1]}
    total=${BASH_REMATCH[2]}
    shown=1
    if [[ -t 2 ]]; then
      printf '\r%s: building %d of %d' "${progress_name:-${0##*/}}" "$finished" "$total" >&2
    elif ((finished * 4 >= (quarter + 1) * total)); then
      while ((finished * 4 >= (quarter + 1) * total)); do quarter=$((quarter + 1)); done
      progress "building $finished of $total"
    fi
  done
  if ((shown)) && [[ -t 2 ]]; then
    echo >&2
  fi
  return 0
}

# copy_tree DEST: the tree of the current folder as a fresh clone of it holds
# it, into DEST: what git tracks and the files it does not ignore, as they
# are in the working tree (a tracked file deleted there stays out), so no
# build/; outside a git checkout everything but build/ and obj-*/.
copy_tree() {
  mkdir -p "$1"
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' file; do
        if [[ -e $file || -L $file ]]; then
          printf '%s\0' "$file"
        fi
      done |
      tar --null -T - -cf - | tar -xf - -C "$1"
  else
    tar --exclude=./build --exclude='./obj-*' -cf - . | tar -xf - -C "$1"
  fi
}

# start_wine PREFIX: Wine for the rest of the script, with its prefix in
# PREFIX and no debug output, and without Mono or Gecko: nothing here needs
# them, and their installers would ask. One Wine server runs for the whole
# script (stopped when it exits, through an EXIT trap) and the prefix is
# booted: test discovery runs each test program right after it is linked,
# and parallel tests would each pay the start-up otherwise.
start_wine() {
  export WINEPREFIX=$1
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  step "Wine"
  # Wine makes a prefix only inside a folder that exists, and the server
  # needs it before the prefix is booted.
  mkdir -p "$WINEPREFIX"
  wineserver -p 2>/dev/null || true  # one may be running already
  trap 'wineserver -k 2>/dev/null || true' EXIT
  local log status=0
  log=$(mktemp)
  wineboot -i >"$log" 2>&1 || status=$?
  if ((status != 0)); then
    cat "$log" >&2
    progress "failed (its output above): wineboot -i with the prefix $WINEPREFIX"
  fi
  rm -f "$log"
  return "$status"
}

# report_failures: from here on, a command that ends the script under set -e
# first names itself and where it stood on standard error, "NAME: stopped
# (status S) at FILE line N: COMMAND" (NAME as for progress), also inside
# functions (errtrace). Only the script's own shell reports: a failure in a
# subshell or a command substitution fails the command that ran it there.
report_failures() {
  set -E
  trap '_report_failure "$?" "${BASH_SOURCE[0]:-$0}" "$LINENO" "$BASH_COMMAND"' ERR
}

_report_failure() {
  ((BASH_SUBSHELL == 0)) || return 0
  progress "stopped (status $1) at $2 line $3: $4"
}
