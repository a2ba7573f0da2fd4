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
build_dir=$(cd "${1:-build/default}" && pwd)
work="$build_dir/qt-settings"
prefix="$work/prefix"

cache_value() {
  sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt"
}
sanitize=$(cache_value GUIINT_SANITIZE)
compiler=$(cache_value CMAKE_CXX_COMPILER)
generator=$(cache_value CMAKE_GENERATOR)

rm -rf "$prefix"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

flags=""
if [[ -n "$sanitize" ]]; then
  for sanitizer in ${sanitize//;/ }; do
    flags+=" -fsanitize=$sanitizer"
  done
  flags+=" -fno-omit-frame-pointer -fno-sanitize-recover=all"
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
fi

cmake -S "$here" -B "$work/build" -G "$generator" \
  -DCMAKE_CXX_COMPILER="$compiler" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  "-DCMAKE_CXX_FLAGS=$flags" \
  "-DCMAKE_EXE_LINKER_FLAGS=$flags" \
  -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >/dev/null
cmake --build "$work/build"
ctest --test-dir "$work/build" --output-on-failure
