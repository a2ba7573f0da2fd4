#!/usr/bin/env bash
# Builds the Windows DLLs with the MSVC C++ ABI on Linux (clang-cl and
# lld-link with Microsoft's STL) and runs the whole test suite under Wine.
# These are the DLLs an application built with Microsoft's compiler loads. On
# a fresh Debian 12 machine as root it first installs what is missing.
#
#   scripts/msvc.sh [--stl=DIR] [CTEST ARGS...]
#
# --stl=DIR names a checkout of Microsoft's STL (the folder holding stl/),
# tag vs-2022-17.14 or one that builds with the same clang; without it the
# tag is cloned into build/msvc-stl once. Extra arguments go to ctest.
#
#   build/msvc-kit     compiler and linker wrappers, import libraries, the
#                      start-up library and the STL's static parts (msvc-abi/)
#   build/msvc-deps    glog, GoogleTest/GoogleMock, Boost and CLI11 headers
#                      built with the same toolchain (rebuilt when a source
#                      or the kit changes)
#   build/msvc         the cross build (preset msvc); tests run through
#                      scripts/wine-run.sh
#   build/msvc/install the installed package
#   build/msvc/packages the .zip of that install, checked unpacked
#   build/wine-msvc    the Wine prefix
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/lib.sh
report_failures
step_name=msvc

stl=""
if [[ $# -gt 0 && $1 == --stl=* ]]; then
  stl=${1#--stl=}
  shift
fi

scripts/setup-deps.sh msvc

stl_tag=vs-2022-17.14
if [[ -z $stl ]]; then
  stl=$root/build/msvc-stl
  if [[ ! -f $stl/stl/inc/yvals_core.h ]]; then
    step "Microsoft's STL, tag $stl_tag"
    rm -rf "$stl"
    git clone -q --depth 1 --branch "$stl_tag" https://github.com/microsoft/STL.git "$stl"
  fi
fi
stl=$(cd "$stl" && pwd)

kit=$root/build/msvc-kit
deps=$root/build/msvc-deps
toolchain=$root/cmake/msvc-x86_64.cmake
jobs=$(build_jobs)
export GUIINT_MSVC_KIT=$kit GUIINT_MSVC_DEPS=$deps
start_wine "$root/build/wine-msvc"

# The kit is rebuilt when a file of msvc-abi/ or the STL changes.
kit_key=$( (cd msvc-abi && find . -type f -print0 | sort -z | xargs -0 sha256sum)
  (cd "$stl/stl" && find inc src -type f -print0 | sort -z | xargs -0 sha256sum) | sha256sum)
if [[ ! -f $kit/.key || $(cat "$kit/.key") != "$kit_key" ]]; then
  step "the kit (msvc-abi/)"
  msvc-abi/kit.sh "$kit" "$stl"
  echo "$kit_key" >"$kit/.key"
  # Nothing linked by the old kit's wrappers stays: Ninja would relink only
  # what depends on a rebuilt dependency.
  rm -rf "$root/build/msvc"
fi

# The same prefix as for the MinGW build, GoogleTest with the shared runtime
# (/MD) as everything else here: its default is the static one, which the
# linker refuses to mix.
source "$root/scripts/cross-deps.sh"

prefix_map_option=/clang:-ffile-prefix-map
msvc_pdb=1
build_deps() {
  build_cross_deps "$deps" "$root/build/msvc-deps-work" "$toolchain" -Dgtest_force_shared_crt=ON
}

key=$( (declare -f fetch_glog build_cross_deps build_deps; cat "$toolchain" "$root/cmake/CrossFindRoots.cmake" "$kit/.key"; dpkg-query -W -f='${Package} ${Version}\n' \
  clang-19 googletest libboost-dev libcli11-dev) | sha256sum)
if [[ ! -f $deps/.key || $(cat "$deps/.key") != "$key" ]]; then
  build_deps
  echo "$key" >"$deps/.key"
fi

cross_build_and_test msvc "$@"

# The .zip an MSVC application's installer takes the DLLs from. The Visual
# C++ runtime (msvcp140.dll, vcruntime140.dll, ucrtbase.dll) is the host's,
# installed with the application or by Microsoft's redistributable, and is
# not in it; under Wine the builtin ones stand in.
unpack_zip msvc
for file in bin/GuiInt.dll bin/CoreInt.dll bin/valuefmt.exe bin/glog.dll bin/GuiInt.pdb bin/CoreInt.pdb bin/valuefmt.pdb bin/glog.pdb \
  share/doc/guiint/third-party/glog.dll.txt lib/GuiInt.lib lib/CoreInt.lib \
  include/Gui/Interfaces/UIValueFormatter.h include/Gui/Sweep/LocaleSweep.h lib/cmake/GuiInt/GuiIntConfig.cmake \
  include/boost/lexical_cast/bad_lexical_cast.hpp share/doc/guiint/third-party/Boost.txt \
  include/glog/logging.h lib/glog.lib lib/cmake/glog/glog-config.cmake; do
  [[ -f $top/$file ]] || { echo "msvc: $zip holds no $file" >&2; exit 1; }
done
for file in msvcp140.dll vcruntime140.dll ucrtbase.dll; do
  [[ ! -e $top/bin/$file ]] || { echo "msvc: $zip holds the host's runtime $file" >&2; exit 1; }
done
check_package_files GuiInt.dll,CoreInt.dll,valuefmt.exe ON "$stl" /usr/include/wine /usr/lib/llvm-19/bin
check_unpacked_tool
# Hosts built from the unpacked .zip with the lines of docs/windows.md and
# with CMake, run with only the package's DLLs.
step "hosts from the unpacked .zip"
tests/package/windows-host.sh msvc "$top" build/msvc/hosts

# The same sources built as on Windows with vcpkg, no Debian tool on the PATH.
source "$root/scripts/vcpkg-layout.sh"
vcpkg_layout_build msvc "$deps" x64-windows "$stl" /usr/include/wine /usr/lib/llvm-19/bin
step "done"
