#!/usr/bin/env bash
# Makes every UTF-8 locale that glibc supports (the list of Debian's locales
# package) into one directory, for programs run with LOCPATH naming it: the
# system's own locales stay as they are, and no root is needed. Runs
# localedef in parallel; files that come out the same in many locales are
# hard-linked to one copy. Does nothing when the directory already holds the
# locales of the current list.
#
#   scripts/all-locales.sh DIR [JOBS]     (JOBS: default, the number of cores)
set -euo pipefail

if (($# < 1 || $# > 2)); then
  echo "usage: $0 DIR [JOBS]" >&2
  exit 2
fi
dir=$1
jobs=${2:-$(nproc)}
supported=/usr/share/i18n/SUPPORTED
if [[ ! -r $supported ]]; then
  echo "all-locales: $supported is missing (Debian's locales package)" >&2
  exit 1
fi

stamp="$dir/.made-from"
list=$(awk '!/^#/ && $2 == "UTF-8" {print $1}' "$supported")
digest=$( (cat "$supported"; localedef --version | head -1) | sha256sum | cut -d' ' -f1)
if [[ -f $stamp && $(cat "$stamp") == "$digest" ]]; then
  echo "all-locales: $(wc -l <<<"$list") locales already made in $dir" >&2
  exit 0
fi

rm -rf "$dir"
mkdir -p "$dir"
dir=$(realpath "$dir")
start=$SECONDS
# An entry such as "aa_ER@saaho" is the source aa_ER@saaho made as
# aa_ER.UTF-8@saaho, the name glibc looks for.
make_one() {
  local entry=$1 base at
  base=${entry%%.*}
  base=${base%%@*}
  at=${entry#*@}
  [[ $at == "$entry" ]] && at="" || at="@$at"
  # -c: a few sources carry warnings that do not affect the result.
  if ! localedef -i "$base$at" -c -f UTF-8 "$dir/$base.UTF-8$at" >/dev/null 2>"$dir/.$base$at.log"; then
    echo "all-locales: localedef failed for $entry:" >&2
    cat "$dir/.$base$at.log" >&2
    return 1
  fi
  rm -f "$dir/.$base$at.log"
}
export -f make_one
export dir
xargs -P "$jobs" -I{} bash -c 'make_one "$1"' _ {} <<<"$list"
hardlink -q "$dir" >/dev/null 2>&1 || true
echo "$digest" >"$stamp"
echo "all-locales: $(wc -l <<<"$list") locales made in $dir in $((SECONDS - start)) s with $jobs jobs ($(du -sh "$dir" | cut -f1))" >&2
