#!/usr/bin/env bash
# Runs a Windows program under Wine as a test runner expects: the program's
# exit status, its standard output and error, and a failure whenever Wine
# reports an unhandled exception or a call to a function it does not
# implement (after either, Wine's own exit status is 0 or 5, whatever the
# program was doing).
#
#   wine-run.sh [--dll-path=DIR:DIR...] PROGRAM.exe [ARGS...]
#
# --dll-path gives the folders Wine searches for DLLs besides the program's
# own (WINEPATH); the last one given counts, and WINEPATH from the
# environment is ignored, so that a test decides exactly what is found.
# WINEPREFIX defaults to build/wine of this tree and WINEDEBUG to -all.
set -uo pipefail

dll_path=""
while [[ $# -gt 0 && $1 == --dll-path=* ]]; do
  dll_path=${1#--dll-path=}
  shift
done
if [[ $# -eq 0 ]]; then
  echo "usage: wine-run.sh [--dll-path=DIR:DIR...] PROGRAM [ARGS...]" >&2
  exit 2
fi

# Wine maps the Linux root to drive Z:.
winepath=""
IFS=: read -r -a dirs <<<"$dll_path"
for dir in "${dirs[@]}"; do
  [[ -n $dir ]] || continue
  winepath+="${winepath:+;}Z:${dir//\//\\}"
done
export WINEPATH="$winepath"
export WINEPREFIX="${WINEPREFIX:-$(cd "$(dirname "$0")/.." && pwd)/build/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"

# Standard output and error go to files: Wine's helper processes inherit
# them and would hold a pipe open until they time out.
output=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$output" "$errors"' EXIT
# Under load Wine now and then fails to start a program at all: its client
# loses the connection to the server ("wine client error"), or the process
# ends with an error status before the program wrote a single byte (with
# WINEDEBUG=-all Wine says nothing then). Neither says anything about the
# program, whose every failure leaves text behind (a test program writes its
# header first, the tool a message): such a run is made once more, and only
# its output is passed on. So is a run that glibc's loader stops inside
# Wine's own Linux process as it exits ("Inconsistency detected by ld.so"),
# which happens after the program has ended, whatever it did. A fault that
# repeats fails the second run too.
for attempt in 1 2; do
  wine "$@" >"$output" 2>"$errors"
  status=$?
  if grep -q '^wine client error' "$errors"; then
    reason="Wine lost its server while running $1"
  elif ((status != 0)) && [[ ! -s $output && ! -s $errors ]]; then
    reason="$1 ended with status $status under Wine before writing anything"
  elif ((status != 0)) && grep -q -a '^Inconsistency detected by ld\.so: ' "$errors" "$output"; then
    reason="glibc's loader stopped Wine as $1 ended (status $status)"
  else
    break
  fi
  if ((attempt == 1)); then
    echo "wine-run.sh: $reason; running it again" >&2
  fi
done
cat "$output"
cat "$errors" >&2
# Wine writes its reports to the standard error it inherited, in the middle of
# whatever the program had written there (a record without its line end, a
# thread still writing): they are looked for anywhere in a line, and in
# standard output too, where a program may have sent its standard error.
if grep -q -a -E 'wine: Unhandled |Unhandled exception: ' "$errors" "$output"; then
  echo "wine-run.sh: $1 ended with an unhandled exception (Wine's exit status $status)" >&2
  exit 70
fi
# A call to a function Wine's builtin DLL lacks ends the program, whatever
# status Wine then reports.
if grep -q -a -E 'Call from (0x)?[0-9a-fA-F]+ to unimplemented function ' "$errors" "$output"; then
  echo "wine-run.sh: $1 called a function Wine does not implement (Wine's exit status $status)" >&2
  exit 70
fi
exit "$status"
