#!/usr/bin/env bash
# Installs GuiInt from a build of the main project, builds this example
# against the installed package only, and runs its tests on Qt's offscreen
# platform (no display needed). The example is built with the sanitizers of
# that build, read from its cache, so an ASan build of the library is tested
# with an ASan build of the example.
#
#   examples/qt-settings/run-tests.sh [BUILD_DIR]     (default: build/default)
#
# Everything goes to BUILD_DIR/qt-settings; the page's picture is written to
# BUILD_DIR/qt-settings/build/qt-settings.png.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=../../scripts/lib.sh
source "$here/../../scripts/lib.sh"
build_dir=$(cd "${1:-build/default}" && pwd)
work="$build_dir/qt-settings"
prefix="$work/prefix"

sanitize_compile=$(cmake_cache_value "$build_dir" GUIINT_SANITIZE_COMPILE_OPTIONS)
sanitize_link=$(cmake_cache_value "$build_dir" GUIINT_SANITIZE_LINK_OPTIONS)
compiler=$(cmake_cache_value "$build_dir" CMAKE_CXX_COMPILER)
generator=$(cmake_cache_value "$build_dir" CMAKE_GENERATOR)

rm -rf "$prefix"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

# The build's own sanitizer options (CMake lists), empty when it has none.
compile_flags=${sanitize_compile//;/ }
link_flags=${sanitize_link//;/ }
if [[ -n "$compile_flags" ]]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
fi

cmake -S "$here" -B "$work/build" -G "$generator" \
  -DCMAKE_CXX_COMPILER="$compiler" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  "-DCMAKE_CXX_FLAGS=$compile_flags" \
  "-DCMAKE_EXE_LINKER_FLAGS=$link_flags" \
  -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >/dev/null
cmake --build "$work/build"
ctest --test-dir "$work/build" --output-on-failure
