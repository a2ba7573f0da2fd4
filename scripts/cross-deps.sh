# Sourced by scripts/windows.sh and scripts/msvc.sh: the prefix of what a
# cross build of the tests needs besides the library (glog, GoogleTest and
# GoogleMock built with the cross toolchain, Boost's and CLI11's headers),
# made the same way for both toolchains, and the steps both builds then take.
# Expects `root` (the project root), `jobs` and `step_name`, and
# scripts/lib.sh sourced (its `step` reports progress); `prefix_map_option`
# is the compiler's -ffile-prefix-map (clang-cl: /clang:-ffile-prefix-map),
# and `msvc_pdb` set (MSVC ABI) builds glog with a PDB.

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

# build_cross_deps DEPS WORK TOOLCHAIN [GTEST_OPTION...]: the prefix DEPS,
# built in WORK (removed after) with the CMake toolchain file TOOLCHAIN;
# GTEST_OPTIONs go to GoogleTest's configure.
build_cross_deps() {
  local deps=$1 work=$2 toolchain=$3
  shift 3
  rm -rf "$deps" "$work"
  mkdir -p "$deps/include" "$work"

  step "glog from Debian's source package"
  fetch_glog "$work"
  local glog_src
  glog_src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'google-glog-*')
  # Its DLL is shipped: __FILE__ and the debug information name its sources
  # and generated headers relative to the work folder, its licence goes along
  # with it, and with MSVC_PDB set its PDB too (beside the DLL).
  local glog_options=(-DCMAKE_CXX_FLAGS="${prefix_map_option:--ffile-prefix-map}=$work/=")
  if [[ -n ${msvc_pdb:-} ]]; then
    glog_options+=("-DCMAKE_CXX_FLAGS_RELEASE=/O2 /Ob2 /DNDEBUG /Zi"
      "-DCMAKE_SHARED_LINKER_FLAGS_RELEASE=/DEBUG /INCREMENTAL:NO /OPT:REF /OPT:ICF")
  fi
  # Each build's output only when it fails (quiet_build).
  local log=$work/build.log
  quiet_build "$log" cmake -S "$glog_src" -B "$work/glog" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    "${glog_options[@]}" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD_SHARED_LIBS=ON \
    -DWITH_GFLAGS=OFF -DWITH_UNWIND=OFF -DWITH_GTEST=OFF -DBUILD_TESTING=OFF
  quiet_build "$log" cmake --build "$work/glog" -j "$jobs"
  quiet_build "$log" cmake --install "$work/glog"
  if [[ -n ${msvc_pdb:-} ]]; then
    install -m 644 "$work/glog/glog.pdb" "$deps/bin/glog.pdb"
  fi
  install -D -m 644 "$glog_src/COPYING" "$deps/share/doc/glog/COPYING"

  step "GoogleTest and GoogleMock from Debian's sources"
  quiet_build "$log" cmake -S /usr/src/googletest -B "$work/googletest" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" \
    -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON "$@"
  quiet_build "$log" cmake --build "$work/googletest" -j "$jobs"
  quiet_build "$log" cmake --install "$work/googletest"

  # Header-only libraries: their headers linked into the prefix one by one,
  # since /usr/include itself would put glibc's headers before the cross
  # toolchain's own.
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

# cross_build_and_test PRESET [CTEST ARGUMENTS...]: the preset built and
# installed into build/PRESET/install, and its whole suite run under Wine.
cross_build_and_test() {
  local preset=$1
  shift
  step "cross build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  cmake --install "build/$preset" --prefix "build/$preset/install" >/dev/null
  step "tests under Wine"
  ctest --preset "$preset" -j "$jobs" "$@"
}

# unpack_zip PRESET: the preset's .zip made with CPack and unpacked afresh
# into build/PRESET/unpacked; `zip` is set to its path and `top` to the
# folder it unpacks to.
unpack_zip() {
  local preset=$1
  step "package (.zip)"
  rm -rf "build/$preset/packages" "build/$preset/unpacked"
  (cd "build/$preset" && cpack -G ZIP >/dev/null)
  zip=$(echo "build/$preset"/packages/guiint-*-win64.zip)
  mkdir -p "build/$preset/unpacked"
  (cd "build/$preset/unpacked" && cmake -E tar xf "../../../$zip")
  top=$(echo "build/$preset"/unpacked/guiint-*-win64)
}

# check_unpacked_tool: the unpacked valuefmt.exe, run from its own bin/ with
# nothing else on the DLL path, shows the bit-rate preset's 128500.
check_unpacked_tool() {
  local shown
  shown=$(scripts/wine-run.sh --dll-path= "$top/bin/valuefmt.exe" format --preset bitrate 128500 | tr -d '\r')
  [[ $shown == "128.5" ]] || { echo "$step_name: the unpacked valuefmt.exe printed: $shown" >&2; exit 1; }
  echo "$step_name: $zip runs from its own bin/"
}

# check_package_files OWN MSVC [BUILD_PATH...]: the unpacked .zip checked as
# the test package.windows checks the install (tests/package/
# CheckWindowsPackage.cmake): OWN the project's binaries (separated by
# commas), MSVC ON or OFF, and the folders of this machine that no file of it
# may name besides the tree's own.
check_package_files() {
  local own=$1 msvc=$2 version paths
  shift 2
  version=${top##*/guiint-}
  version=${version%-win64}
  paths=$(IFS='|'; echo "$root${*:+|$*}")
  cmake -DPREFIX="$root/$top" -DOWN="$own" -DVERSION="$version" -DREADOBJ=/usr/lib/llvm-19/bin/llvm-readobj \
    -DMSVC="$msvc" -DCFG="$msvc" "-DBUILD_PATHS=$paths" -P tests/package/CheckWindowsPackage.cmake
}
