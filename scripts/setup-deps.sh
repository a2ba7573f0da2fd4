#!/usr/bin/env bash
# Installs the Debian packages that one or more purposes need, and nothing
# when they are all there already. Runs as root (or through sudo when present).
#
#   scripts/setup-deps.sh [PURPOSE...]     (no purpose: test)
#
# Purposes: demo (build and run valuefmt), test (the whole test suite),
# sanitize (the ASan/UBSan and TSan builds), fuzz (libFuzzer targets),
# windows (the MinGW-w64 cross build, run under Wine), msvc (the MSVC-ABI
# cross build with clang-cl and Microsoft's STL, run under Wine), bench (benchmarks and
# the libraries they compare with), qt (the Qt settings example), package
# (pkg-config, the binary-interface check, the Debian packages with
# build-essential, which dpkg-buildpackage requires of every build, debhelper
# and lintian, the API reference with Doxygen, and the .tar.gz), lint
# (clang-format and clang-tidy, scripts/lint.sh).
set -euo pipefail

demo=(g++ cmake ninja-build libboost-dev libgoogle-glog-dev libcli11-dev)
test=("${demo[@]}" googletest libgtest-dev libgmock-dev pkg-config locales)
sanitize=("${test[@]}" clang libclang-rt-14-dev)
fuzz=(clang libclang-rt-14-dev locales "${demo[@]}")
windows=(cmake ninja-build g++-mingw-w64-x86-64-posix llvm-19 wine wine64 dpkg-dev googletest libboost-dev libcli11-dev)
msvc=(cmake ninja-build clang-19 lld-19 llvm-19 wine wine64 libwine-dev dpkg-dev googletest libboost-dev libcli11-dev git)
bench=("${demo[@]}" libbenchmark-dev libicu-dev libfmt-dev qt6-base-dev locales valgrind)
qt=("${test[@]}" qt6-base-dev fonts-dejavu-core)
package=("${demo[@]}" build-essential abigail-tools pkg-config dpkg-dev file debootstrap debhelper lintian doxygen)
lint=("${test[@]}" clang clang-format clang-tidy git)

purposes=("$@")
((${#purposes[@]} > 0)) || purposes=(test)

wanted=()
for purpose in "${purposes[@]}"; do
  case "$purpose" in
    demo | test | sanitize | fuzz | windows | msvc | bench | qt | package | lint)
      declare -n list="$purpose"
      wanted+=("${list[@]}")
      unset -n list
      ;;
    *)
      echo "setup: unknown purpose '$purpose' (demo, test, sanitize, fuzz, windows, msvc, bench, qt, package, lint)" >&2
      exit 2
      ;;
  esac
done

missing=()
for name in $(printf '%s\n' "${wanted[@]}" | sort -u); do
  if ! dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$name")
  fi
done

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  as_root=(sudo)
fi

# Another apt or dpkg may hold the package lock: apt waits for it, up to
# five minutes, and says so here first. apt's own output goes to a log that is
# shown only when it fails.
lock_wait=300
lock_held() {
  lslocks -n -o PATH 2>/dev/null | grep -qE '^/var/lib/(dpkg/lock(-frontend)?|apt/lists/lock)$'
}
apt_quietly() {
  local log status=0
  log=$(mktemp)
  if lock_held; then
    echo "setup: another apt or dpkg holds the package lock; waiting for it (at most $((lock_wait / 60)) minutes)" >&2
  fi
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$lock_wait" -q -y "$@" \
    >"$log" 2>&1 || status=$?
  if ((status != 0)); then
    cat "$log" >&2
    echo "setup: apt-get $1 failed (its output above)" >&2
  fi
  rm -f "$log"
  return "$status"
}

if ((${#missing[@]} > 0)); then
  echo "setup: installing ${missing[*]}" >&2
  apt_quietly update
  apt_quietly install --no-install-recommends "${missing[@]}"
fi

# The user locales that number texts are tested under, made where missing.
if printf '%s\n' "${wanted[@]}" | grep -qx locales; then
  "${as_root[@]}" "$(dirname "$0")/locales.sh"
fi
