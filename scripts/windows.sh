#!/usr/bin/env bash
# Builds the Windows DLLs on Linux with MinGW-w64 and runs the whole test
# suite under Wine. On a fresh Debian 12 machine as root it first installs
# what is missing. Extra arguments go to ctest (for example: -R LibraryUnload).
#
#   build/windows-deps   glog, GoogleTest/GoogleMock, Boost and CLI11 headers
#                        for MinGW (built once, rebuilt when a source changes)
#   build/windows        the cross build (preset windows); its tests run
#                        through scripts/wine-run.sh
#   build/windows/install  the installed package, DLLs and runtime in bin/
#   build/windows/packages the .zip of that install (CPack), checked unpacked
#   build/wine           the Wine prefix
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/lib.sh
step_name=windows

scripts/setup-deps.sh windows

deps=$root/build/windows-deps
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=$(build_jobs)
export WINEPREFIX=$root/build/wine
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="

source "$root/scripts/cross-deps.sh"

build_deps() {
  build_cross_deps "$deps" "$root/build/windows-deps-work" "$toolchain"
}

# The prefix is rebuilt when the recipe or a source of it changes.
key=$( (declare -f fetch_glog build_cross_deps build_deps; cat "$toolchain"; dpkg-query -W -f='${Package} ${Version}\n' \
  g++-mingw-w64-x86-64-posix googletest libboost-dev libcli11-dev) | sha256sum)
if [[ ! -f $deps/.key || $(cat "$deps/.key") != "$key" ]]; then
  build_deps
  echo "$key" >"$deps/.key"
fi

# One Wine server for the whole run, and a booted prefix: test discovery runs
# each test program right after it is linked, and parallel tests would each
# pay the start-up otherwise.
step "Wine"
wineserver -p 2>/dev/null || true  # one may be running already
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot -i >/dev/null 2>&1

step "cross build"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
cmake --install build/windows --prefix build/windows/install >/dev/null

step "tests under Wine"
ctest --preset windows -j "$jobs" "$@"

# The .zip a Windows user unpacks: the install, runtime DLLs included; its
# valuefmt.exe must run from the unpacked bin/ alone.
step "package (.zip)"
rm -rf build/windows/packages build/windows/unpacked
(cd build/windows && cpack -G ZIP >/dev/null)
zip=$(echo build/windows/packages/guiint-*-win64.zip)
mkdir -p build/windows/unpacked
(cd build/windows/unpacked && cmake -E tar xf "../../../$zip")
bin=$(echo build/windows/unpacked/guiint-*-win64/bin)
for file in GuiInt.dll CoreInt.dll valuefmt.exe libglog.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  [[ -f $bin/$file ]] || { echo "windows: $zip holds no bin/$file" >&2; exit 1; }
done
shown=$(scripts/wine-run.sh --dll-path= "$bin/valuefmt.exe" format --preset bitrate 128500 | tr -d '\r')
[[ $shown == "128.5" ]] || { echo "windows: the unpacked valuefmt.exe printed: $shown" >&2; exit 1; }
echo "windows: $zip runs from its own bin/"
step "done"
