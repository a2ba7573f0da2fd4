#!/usr/bin/env bash
# Prints the Debian 12 (bookworm) mirror this machine's apt sources use,
# one-line or deb822 format, so that scripts which fetch from Debian go where
# the machine already does. Exits 1 when the sources name none.
set -euo pipefail

mirror=$(
  { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null || true; } |
    awk '/^deb(-src)? / && / bookworm/ { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }
         /^URIs:/ { uri = $2 } /^Suites:/ && / bookworm( |$)/ && uri != "" { print uri; exit }'
)
if [[ -z $mirror ]]; then
  echo "apt-mirror.sh: no bookworm mirror in the apt sources" >&2
  exit 1
fi
echo "$mirror"
