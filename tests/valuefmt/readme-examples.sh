#!/usr/bin/env bash
# Runs every command of the console blocks in tools/valuefmt/README.md (the
# lines that start with "$ ") with bash, the built valuefmt first on PATH,
# and compares what it writes, standard error included, with the lines the
# README shows below it, so that the examples stay true.
#
#   readme-examples.sh VALUEFMT README
set -uo pipefail

if (($# != 2)); then
  echo "usage: $0 VALUEFMT README" >&2
  exit 2
fi
valuefmt=$(realpath "$1")
readme=$2
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
ln -s "$valuefmt" "$bin/valuefmt"

commands=0
failures=0
command=""
expected=""
# Runs the command gathered so far and compares its output with the lines
# that followed it.
check() {
  [[ -n $command ]] || return 0
  commands=$((commands + 1))
  local actual
  actual=$(cd "$bin" && PATH="$bin:$PATH" bash -c "$command" 2>&1 </dev/null)
  if [[ $actual != "${expected%$'\n'}" ]]; then
    failures=$((failures + 1))
    printf '$ %s\n  printed:\n%s\n  README shows:\n%s\n' "$command" "$actual" "${expected%$'\n'}" >&2
  fi
  command=""
  expected=""
}

in_block=0
while IFS= read -r line; do
  if ((in_block)); then
    if [[ $line == '```' ]]; then
      check
      in_block=0
    elif [[ $line == '$ '* ]]; then
      check
      command=${line#\$ }
    else
      expected+="$line"$'\n'
    fi
  elif [[ $line == '```console' ]]; then
    in_block=1
  fi
done <"$readme"

# A README whose blocks were not recognised must not pass.
if ((commands == 0)); then
  echo "no console examples found in $readme" >&2
  exit 1
fi
echo "$commands examples of $readme: $((commands - failures)) as shown, $failures not"
((failures == 0))
