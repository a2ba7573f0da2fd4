#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, and nothing
# when they are all there already. Runs as root (or through sudo when present).
set -euo pipefail

packages=(
  # toolchain and build
  g++ cmake ninja-build git ca-certificates
  # libraries the library itself uses
  libboost-dev libgoogle-glog-dev
  # tests, benchmarks and the command-line tool
  googletest libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  # sanitizer and fuzz builds
  clang libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  as_root=(sudo)
fi

echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
