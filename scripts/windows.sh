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
report_failures
step_name=windows

scripts/setup-deps.sh windows

deps=$root/build/windows-deps
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=$(build_jobs)
start_wine "$root/build/wine"

source "$root/scripts/cross-deps.sh"

build_deps() {
  build_cross_deps "$deps" "$root/build/windows-deps-work" "$toolchain"
}

# The prefix is rebuilt when the recipe or a source of it changes.
key=$( (declare -f fetch_glog build_cross_deps build_deps; cat "$toolchain" "$root/cmake/CrossFindRoots.cmake"; dpkg-query -W -f='${Package} ${Version}\n' \
  g++-mingw-w64-x86-64-posix googletest libboost-dev libcli11-dev) | sha256sum)
if [[ ! -f $deps/.key || $(cat "$deps/.key") != "$key" ]]; then
  build_deps
  echo "$key" >"$deps/.key"
fi

cross_build_and_test windows "$@"

# The .zip a Windows user unpacks: the install, runtime DLLs included; its
# valuefmt.exe must run from the unpacked bin/ alone.
unpack_zip windows
for file in GuiInt.dll CoreInt.dll valuefmt.exe libglog.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  [[ -f $top/bin/$file ]] || { echo "windows: $zip holds no bin/$file" >&2; exit 1; }
done
check_package_files GuiInt.dll,CoreInt.dll,valuefmt.exe OFF
check_unpacked_tool
# The guide's log program built with CMake from the unpacked .zip, with its
# glog, and run with only the package's DLLs.
step "hosts from the unpacked .zip"
tests/package/windows-host.sh mingw "$top" build/windows/hosts

# The same sources built as on Windows with vcpkg, no Debian tool on the PATH.
source "$root/scripts/vcpkg-layout.sh"
vcpkg_layout_build windows "$deps" x64-mingw-dynamic
step "done"
