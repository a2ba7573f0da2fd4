#!/usr/bin/env bash
# A program that writes one line to valuefmt and waits for the answer before
# it writes the next gets each answer, although valuefmt's standard output
# is a pipe and its results otherwise leave in blocks.
#
#   interactive.sh VALUEFMT
set -uo pipefail

if (($# != 1)); then
  echo "usage: $0 VALUEFMT" >&2
  exit 2
fi
coproc valuefmt { "$1" format --preset samplerate 2>/dev/null; }
# Bash unsets the coprocess's variables once it has ended, which it may have
# by the time the script closes its input: they are kept here.
pid=$valuefmt_PID
to=${valuefmt[1]}
from=${valuefmt[0]}
status=0
for pair in 44100="44 100" 8000="8 000" x="" 48000="48 000"; do
  value=${pair%%=*}
  expected=${pair#*=}
  echo "$value" >&"$to"
  if ! IFS= read -r -t 20 answer <&"$from"; then
    echo "no answer for $value within 20 s" >&2
    status=1
    break
  fi
  if [[ $answer != "$expected" ]]; then
    echo "$value: answered [$answer], expected [$expected]" >&2
    status=1
  fi
done
exec {to}>&-
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit $status
