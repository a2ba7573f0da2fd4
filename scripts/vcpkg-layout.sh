# shellcheck shell=bash disable=SC2154
# Sourced by scripts/windows.sh and scripts/msvc.sh: the tree built as on a
# Windows machine whose dependencies come from a package manager. The
# prefix those scripts built is laid out again as vcpkg lays out its
# installed tree (glog's CMake files in share/glog/, their one configuration
# named RelWithDebInfo, as a glog built so exports itself; its licence as
# share/glog/copyright, CLI11's in share/cli11/), and
# the project is configured with that tree as CMAKE_PREFIX_PATH alone, built
# and installed with no dpkg or dpkg-query on the PATH. The install must
# hold glog's DLL with glog's licence text under the DLL's own name, CLI11's
# licence, and pass the checks of package.windows.
#
# Expects `root`, `jobs` and `step_name`, and scripts/lib.sh sourced.

# vcpkg_layout_build PRESET DEPS TRIPLET [BUILD_PATH...]: the preset's
# toolchain, against the tree made from DEPS in
# build/PRESET-vcpkg/installed/TRIPLET; BUILD_PATHs are the folders of this
# machine besides the tree that no installed file may name.
vcpkg_layout_build() {
  local preset=$1 deps=$2 triplet=$3
  shift 3
  local work=$root/build/$preset-vcpkg
  local tree=$work/installed/$triplet
  step "build against a vcpkg layout, without Debian's tools"
  rm -rf "$work"
  mkdir -p "$tree/bin" "$tree/lib" "$tree/include" "$tree/share/glog" "$tree/share/cli11" "$tree/share/boost" \
    "$work/no-deps"

  # glog: DLL (and PDB) in bin/, import library in lib/, CMake files one
  # level nearer the prefix than CMake's own lib/cmake/glog/, the exported
  # configuration renamed RelWithDebInfo: no file name or property of a
  # Release build is left for the project to fall back on.
  cp "$deps"/bin/*glog* "$tree/bin/"
  cp "$deps"/lib/*glog* "$tree/lib/"
  cp -r "$deps/include/glog" "$tree/include/"
  cp "$deps"/lib/cmake/glog/*.cmake "$tree/share/glog/"
  sed -i 's|/\.\./\.\./\.\./"|/../../"|' "$tree/share/glog/glog-config.cmake"
  one_level_nearer "$tree/share/glog/glog-targets.cmake"
  sed -e 's/RELEASE/RELWITHDEBINFO/g' -e 's/"Release"/"RelWithDebInfo"/g' \
    "$tree/share/glog/glog-targets-release.cmake" >"$tree/share/glog/glog-targets-relwithdebinfo.cmake"
  rm "$tree/share/glog/glog-targets-release.cmake"
  cp "$deps/share/doc/glog/COPYING" "$tree/share/glog/copyright"

  # Header-only Boost and CLI11, their CMake files in share/ as well.
  ln -s /usr/include/boost "$tree/include/boost"
  ln -s /usr/include/CLI "$tree/include/CLI"
  cp "$deps"/lib/cmake/Boost/*.cmake "$tree/share/boost/"
  sed -i 's|/\.\./\.\./\.\./include|/../../include|' "$tree/share/boost/BoostConfig.cmake"
  cp "$deps"/share/cmake/CLI11/*.cmake "$tree/share/cli11/"
  one_level_nearer "$tree/share/cli11/CLI11Config.cmake"
  cp /usr/share/doc/libcli11-dev/copyright "$tree/share/cli11/copyright"

  # The PATH of a machine without Debian's package tools: a folder that
  # holds one is replaced by links to everything else in it.
  local path="" dir link
  local -a dirs
  IFS=: read -r -a dirs <<<"$PATH"
  for dir in "${dirs[@]}"; do
    if [[ -e $dir/dpkg || -e $dir/dpkg-query ]]; then
      link=$work/path/${#path}
      mkdir -p "$link"
      find "$dir" -mindepth 1 -maxdepth 1 ! -name 'dpkg*' -exec ln -s -t "$link" {} +
      dir=$link
    fi
    path=${path:+$path:}$dir
  done
  if PATH=$path command -v dpkg-query >/dev/null || PATH=$path command -v dpkg >/dev/null; then
    echo "$step_name: dpkg is still on the PATH made without it" >&2
    exit 1
  fi

  # The scripts' own prefix is out of reach (an empty folder in its place):
  # the packages come from CMAKE_PREFIX_PATH alone.
  local build=$work/build install=$work/install
  quiet_build "$work/configure.log" env PATH="$path" GUIINT_MSVC_DEPS="$work/no-deps" \
    GUIINT_WINDOWS_DEPS="$work/no-deps" cmake --preset "$preset" -B "$build" -DCMAKE_PREFIX_PATH="$tree" \
    -DGUIINT_BUILD_TESTS=OFF
  if grep -q "No licence text" "$work/configure.log"; then
    cat "$work/configure.log" >&2
    echo "$step_name: a licence was not found in the vcpkg layout" >&2
    exit 1
  fi
  quiet_build "$work/build.log" env PATH="$path" cmake --build "$build" -j "$jobs"
  quiet_build "$work/install.log" env PATH="$path" cmake --install "$build" --prefix "$install"

  local glog_dll
  glog_dll=$(cd "$tree/bin" && echo *glog*.dll)
  local third_party=$install/share/doc/guiint/third-party
  [[ -f $install/bin/$glog_dll ]] || { echo "$step_name: the install holds no bin/$glog_dll" >&2; exit 1; }
  cmp "$tree/share/glog/copyright" "$third_party/$glog_dll.txt" ||
    { echo "$step_name: $third_party/$glog_dll.txt is not share/glog/copyright" >&2; exit 1; }
  cmp "$tree/share/cli11/copyright" "$third_party/CLI11.txt" ||
    { echo "$step_name: $third_party/CLI11.txt is not share/cli11/copyright" >&2; exit 1; }
  local msvc=OFF version paths
  [[ $preset != msvc ]] || msvc=ON
  version=$(sed -n 's/^  VERSION \([0-9.]*\)$/\1/p' CMakeLists.txt | head -n 1)
  paths=$(IFS='|'; echo "$root${*:+|$*}")
  cmake -DPREFIX="$install" -DOWN=GuiInt.dll,CoreInt.dll,valuefmt.exe -DVERSION="$version" \
    -DREADOBJ=/usr/lib/llvm-19/bin/llvm-readobj -DMSVC="$msvc" -DCFG="$msvc" "-DBUILD_PATHS=$paths" \
    -P tests/package/CheckWindowsPackage.cmake
  echo "$step_name: built without dpkg against the vcpkg layout; bin/$glog_dll with its licence, CLI11.txt"
}

# one_level_nearer FILE: an exported CMake file that finds its prefix three
# folders above it made to find it two folders above.
one_level_nearer() {
  sed -i '0,/^get_filename_component(_IMPORT_PREFIX "${_IMPORT_PREFIX}" PATH)$/{//d}' "$1"
}
