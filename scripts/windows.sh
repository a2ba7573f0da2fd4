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

scripts/setup-deps.sh windows

deps=$root/build/windows-deps
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=$(nproc)
export WINEPREFIX=$root/build/wine
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="

step() {
  echo "== windows: $1 (after ${SECONDS} s)"
}

# glog comes from Debian's source package (Debian's patches applied), fetched
# from the mirror the machine's apt sources use, through an apt configuration
# of this script's own so that the machine's sources, lists and cache stay as
# they are.
fetch_glog() {
  local apt=$1/apt
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$1/src"
  local mirror
  mirror=$("$root/scripts/apt-mirror.sh")
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror bookworm main" \
    >"$apt/sources.list"
  local options=(
    -o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
    -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= -o APT::Sandbox::User=root)
  apt-get "${options[@]}" -qq update
  (cd "$1/src" && apt-get "${options[@]}" -qq source google-glog >/dev/null)
}

build_deps() {
  local work=$root/build/windows-deps-work
  rm -rf "$deps" "$work"
  mkdir -p "$deps/include" "$work"

  step "glog from Debian's source package"
  fetch_glog "$work"
  local glog_src
  glog_src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'google-glog-*')
  cmake -S "$glog_src" -B "$work/glog" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD_SHARED_LIBS=ON \
    -DWITH_GFLAGS=OFF -DWITH_UNWIND=OFF -DWITH_GTEST=OFF -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$work/glog" -j "$jobs" >/dev/null
  cmake --install "$work/glog" >/dev/null

  step "GoogleTest and GoogleMock from Debian's sources"
  cmake -S /usr/src/googletest -B "$work/googletest" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON >/dev/null
  cmake --build "$work/googletest" -j "$jobs" >/dev/null
  cmake --install "$work/googletest" >/dev/null

  # Header-only libraries: their headers linked into the prefix one by one,
  # since /usr/include itself would put glibc's headers before MinGW's.
  step "Boost and CLI11 headers"
  ln -s /usr/include/boost "$deps/include/boost"
  ln -s /usr/include/CLI "$deps/include/CLI"
  mkdir -p "$deps/lib/cmake/Boost" "$deps/share/cmake"
  cp /usr/lib/x86_64-linux-gnu/cmake/Boost-*/BoostConfigVersion.cmake "$deps/lib/cmake/Boost/"
  cat >"$deps/lib/cmake/Boost/BoostConfig.cmake" <<'CMAKE'
# Boost's header-only part, the headers of the build machine's Boost.
if(NOT TARGET Boost::headers)
  add_library(Boost::headers INTERFACE IMPORTED)
  get_filename_component(_boost_include "${CMAKE_CURRENT_LIST_DIR}/../../../include" ABSOLUTE)
  set_target_properties(Boost::headers PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_boost_include}"
    INTERFACE_COMPILE_DEFINITIONS BOOST_ALL_NO_LIB)
  unset(_boost_include)
endif()
set(Boost_headers_FOUND TRUE)
CMAKE
  cp -r /usr/share/cmake/CLI11 "$deps/share/cmake/"
  rm -rf "$work"
}

# The prefix is rebuilt when the recipe or a source of it changes.
key=$( (declare -f fetch_glog build_deps; cat "$toolchain"; dpkg-query -W -f='${Package} ${Version}\n' \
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
