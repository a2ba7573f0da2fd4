#!/usr/bin/env bash
# Builds the distribution packages and checks what they hold and depend on:
# the Debian packages from debian/ with dpkg-buildpackage (debhelper; lintian
# must find no error and no warning), and the .tar.gz of the whole install
# with CPack (preset "package": prefix /usr).
#
#   scripts/package.sh            build, then check contents (dpkg-deb -c, -I)
#   scripts/package.sh --chroot   the Debian packages built instead by the
#                                 Debian route of docs/installing.md, its
#                                 commands as the page gives them, in a fresh
#                                 Debian 12 root (debootstrap, minbase); then,
#                                 after the same checks, the .deb files
#                                 installed with apt-get into another fresh
#                                 root, and the consumer built and run there,
#                                 with CMake and with pkg-config, and the
#                                 manual page read with man
#
# The packages land in build/package/packages. dpkg-buildpackage runs in a
# copy of the tree under build/package/debian, so that its products (obj-*/,
# debian/tmp, the .deb files it writes beside the tree) stay in build/.
# --chroot needs root and the network: the roots are made from the apt mirror
# this machine is configured with, under build/package/bookworm, by one
# debootstrap, and removed afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
report_failures

chroot_check=0
case "${1:-}" in
  "") ;;
  --chroot) chroot_check=1 ;;
  *)
    echo "usage: $0 [--chroot]" >&2
    exit 2
    ;;
esac

scripts/setup-deps.sh package
out=build/package/packages
rm -rf "$out"
mkdir -p "$out" build/package/logs
jobs=$(build_jobs)

# The Debian packages, built in a copy of the tree as a clone holds it.
start=$SECONDS
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
project_version=$(sed -n '/^project(GuiInt/,/)/{s/^ *VERSION \([0-9.]*\).*/\1/p}' CMakeLists.txt)
if [[ $version != "$project_version" ]]; then
  echo "package: debian/changelog is at $version, CMakeLists.txt at $project_version" >&2
  exit 1
fi
debian_dir=build/package/debian
rm -rf "$debian_dir"

# The fresh roots of --chroot, made by one debootstrap: the Debian route runs
# in one (and installs the build dependencies there), the packages are
# installed into the other, which holds nothing else they could lean on.
roots=$PWD/build/package/bookworm
route_root=$roots/route
install_root=$roots/install
cleanup() {
  local dir
  for dir in "$route_root" "$install_root"; do
    umount "$dir/proc" 2>/dev/null || true
  done
  rm -rf "$roots"
}
make_roots() {
  local mirror dir
  mirror=$(scripts/apt-mirror.sh)
  trap cleanup EXIT
  cleanup
  debootstrap --variant=minbase bookworm "$install_root" "$mirror" >build/package/logs/debootstrap.log 2>&1 ||
    { tail -20 build/package/logs/debootstrap.log >&2; echo "package: debootstrap failed" >&2; exit 1; }
  cp -a "$install_root" "$route_root"
  for dir in "$route_root" "$install_root"; do
    mount -t proc proc "$dir/proc"
    cp /etc/resolv.conf "$dir/etc/resolv.conf" 2>/dev/null || true
  done
  echo "package: debootstrap took $((SECONDS - start)) s"
}

# in_root ROOT COMMAND...: COMMAND as root in ROOT, with a clean environment.
in_root() {
  local dir=$1
  shift
  chroot "$dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root DEBIAN_FRONTEND=noninteractive \
    GLOG_minloglevel=1 DEB_BUILD_OPTIONS="parallel=$jobs" "$@"
}

# The commands of docs/installing.md's Debian route: the lines of its sh
# block that runs dpkg-buildpackage, without their comments.
route_commands() {
  awk '/^```sh$/ { block = ""; inside = 1; next }
       inside && /^```$/ { inside = 0; if (block ~ /dpkg-buildpackage/) { printf "%s", block; exit } next }
       inside { block = block $0 "\n" }' docs/installing.md |
    sed 's/[[:space:]]*#.*$//' | grep -v '^[[:space:]]*$' || true
}

if ((chroot_check)); then
  make_roots
  mapfile -t route < <(route_commands)
  if ((${#route[@]} == 0)); then
    echo "package: docs/installing.md shows no Debian route (an sh block that runs dpkg-buildpackage)" >&2
    exit 1
  fi
  # In a clone of the tree in root's home, one command after the other as
  # root types them, a question of apt's answered yes.
  copy_tree "$route_root/root/guiint"
  log=build/package/logs/debian-route.log
  : >"$log"
  for command in "${route[@]}"; do
    echo "package: the Debian route in a fresh root: $command"
    echo "# $command" >>"$log"
    in_root "$route_root" sh -c "cd /root/guiint && yes | $command" </dev/null >>"$log" 2>&1 ||
      { tail -40 "$log" >&2; echo "package: the Debian route of docs/installing.md failed at: $command" \
        "(whole log: $log)" >&2; exit 1; }
  done
  mkdir -p "$debian_dir"
  cp "$route_root"/root/*.deb "$route_root"/root/*.changes "$route_root"/root/*.buildinfo "$debian_dir/"
  echo "package: the Debian route of docs/installing.md passed in a fresh Debian 12 root in $((SECONDS - start)) s"
else
  copy_tree "$debian_dir/guiint-$version"
  (cd "$debian_dir/guiint-$version" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc -b) \
    >build/package/logs/dpkg-buildpackage.log 2>&1 ||
    { tail -40 build/package/logs/dpkg-buildpackage.log >&2; echo "package: dpkg-buildpackage failed" \
      "(whole log: build/package/logs/dpkg-buildpackage.log)" >&2; exit 1; }
  echo "package: dpkg-buildpackage took $((SECONDS - start)) s"
fi
cp "$debian_dir"/*.deb "$out/"

# lintian on the whole upload: no error and no warning; the informational and
# pedantic tags that remain are listed.
arch=$(dpkg --print-architecture)
changes=$debian_dir/guiint_${version}_${arch}.changes
lintian --display-info --pedantic --fail-on error,warning "$changes" >build/package/logs/lintian.log 2>&1 ||
  { cat build/package/logs/lintian.log >&2; echo "package: lintian failed" >&2; exit 1; }
tags=$(grep -E '^[EWIPX]: ' build/package/logs/lintian.log | cut -d' ' -f1-3 | sort | uniq -c || true)
echo "package: lintian found no error and no warning${tags:+; remaining tags:}"
[[ -z $tags ]] || sed 's/^/  /' <<<"$tags"

libdir=usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
major=${version%%.*}
runtime=libguiint${major}
failures=0
fail() {
  echo "package: $*" >&2
  failures=$((failures + 1))
}

# contents <deb>: the paths of the files and links it holds, one a line.
contents() {
  dpkg-deb -c "$1" | awk '{ print substr($6, 3) }' | grep -v -e '/$' -e '^$'
}

# deb <package>: the file of a package built for this architecture or for all.
deb() {
  local file
  for file in "$out/${1}_${version}_${arch}.deb" "$out/${1}_${version}_all.deb"; do
    if [[ -f $file ]]; then
      echo "$file"
      return
    fi
  done
  echo "$out/${1}_${version}_${arch}.deb"
}

# expect <package> <what> <pattern>...: every pattern (an extended regular
# expression for a whole path) matches a file of the package; with "only",
# every file also matches one of them.
expect() {
  local package=$1 what=$2
  shift 2
  local file
  file=$(deb "$package")
  if [[ ! -f $file ]]; then
    fail "missing $file"
    return
  fi
  local files
  files=$(contents "$file")
  local pattern
  for pattern in "$@"; do
    grep -Eqx "$pattern" <<<"$files" || fail "$package holds no $pattern"
  done
  if [[ $what == only ]]; then
    local path
    while read -r path; do
      local matched=0
      for pattern in "$@"; do
        if grep -Eqx "$pattern" <<<"$path"; then
          matched=1
          break
        fi
      done
      ((matched)) || fail "$package holds $path, which belongs to none of its parts"
    done <<<"$files"
  fi
}

# depends <package> <pattern>... / depends_not <package> <pattern>...: the
# Depends field has (or lacks) an entry matching each pattern.
depends_field() {
  dpkg-deb -f "$(deb "$1")" Depends | tr ',' '\n' | sed 's/^ *//'
}
depends() {
  local package=$1 pattern
  shift
  for pattern in "$@"; do
    depends_field "$package" | grep -Eqx "$pattern" || fail "$package does not depend on $pattern"
  done
}
depends_not() {
  local package=$1 pattern
  shift
  for pattern in "$@"; do
    if depends_field "$package" | grep -Eqx "$pattern"; then
      fail "$package depends on $pattern"
    fi
  done
}

so='\.so\.[0-9]+(\.[0-9]+\.[0-9]+)?'
docs='usr/share/doc/PACKAGE/(copyright|changelog\.gz)'
expect "$runtime" only \
  "$libdir/libGuiInt$so" "$libdir/libCoreInt$so" "${docs/PACKAGE/$runtime}"
expect libguiint-dev only \
  'usr/include/Gui/Interfaces/[A-Za-z]+\.h' 'usr/include/Quillon/(Core/)?[A-Za-z]+\.h' \
  "$libdir/lib(GuiInt|CoreInt)\.so" "$libdir/cmake/GuiInt/GuiInt[A-Za-z-]*\.cmake" \
  "$libdir/pkgconfig/(guiint|coreint)\.pc" "${docs/PACKAGE/libguiint-dev}" \
  usr/include/Gui/Interfaces/UIValueFormatter.h usr/include/Gui/Interfaces/Version.h \
  usr/include/Gui/Sweep/LocaleSweep.h \
  usr/include/Quillon/Core/Property.h "$libdir/libGuiInt.so" \
  "$libdir/cmake/GuiInt/GuiIntConfig.cmake" "$libdir/pkgconfig/guiint.pc"
expect libguiint-doc only \
  'usr/share/doc/libguiint-doc/html/(search/)?[A-Za-z0-9_.~-]+' "${docs/PACKAGE/libguiint-doc}" \
  usr/share/doc-base/libguiint-doc.libguiint-doc \
  usr/share/doc/libguiint-doc/html/index.html \
  usr/share/doc/libguiint-doc/html/classQuillon_1_1Gui_1_1UIValueFormatter.html \
  usr/share/doc/libguiint-doc/html/md_docs_guide.html usr/share/doc/libguiint-doc/html/examples.html \
  usr/share/doc/libguiint-doc/html/navtree.js usr/share/doc/libguiint-doc/html/search/search.js
expect guiint-tools only usr/bin/valuefmt usr/share/man/man1/valuefmt.1.gz "${docs/PACKAGE/guiint-tools}"
for package in "$runtime" guiint-tools; do
  expect "$package-dbgsym" some 'usr/lib/debug/\.build-id/[0-9a-f]{2}/[0-9a-f]+\.debug'
done

depends "$runtime" 'libgoogle-glog[0-9a-z]+ .*' 'libstdc\+\+6 .*'
depends libguiint-dev "$runtime \(= $version\)" 'libboost-dev .*'
depends_not libguiint-dev 'libgoogle-glog-dev.*'
# The symbols file makes the tool depend on the oldest library version that
# has every symbol it uses, which is older than this release when the tool
# uses none of the symbols the release added.
depends guiint-tools "$runtime \(>= [0-9]+\.[0-9]+\.[0-9]+\)"
dpkg-deb -f "$(deb "$runtime")" Section | grep -qx libs || fail "$runtime is not in section libs"
dpkg-deb -f "$(deb "$runtime")" Multi-Arch | grep -qx same || fail "$runtime is not Multi-Arch: same"
# What debhelper adds to the runtime package: the symbols file, which is
# what dependent packages' versions are computed from, and the ldconfig
# trigger in place of maintainer scripts.
control=$(mktemp -d)
dpkg-deb -e "$(deb "$runtime")" "$control"
grep -q '^libGuiInt.so.1 ' "$control/symbols" 2>/dev/null || fail "$runtime has no symbols file for libGuiInt.so.1"
grep -qx 'activate-noawait ldconfig' "$control/triggers" 2>/dev/null || fail "$runtime has no ldconfig trigger"
for script in postinst postrm; do
  [[ ! -e $control/$script ]] || fail "$runtime has a $script script"
done
rm -rf "$control"

# The .tar.gz of the whole install, with CPack.
quiet_build build/package/logs/build.log cmake --preset package
quiet_build build/package/logs/build.log cmake --build --preset package -j "$jobs"
(cd build/package && cpack >logs/cpack.log 2>&1) || { cat build/package/logs/cpack.log >&2; exit 1; }
tarball=$out/guiint-${version}-Linux.tar.gz
if [[ -f $tarball ]]; then
  listing=$(tar -tzf "$tarball")
  grep -q "/include/Gui/Interfaces/UIValueFormatter.h$" <<<"$listing" || fail "$tarball holds no headers"
  grep -q "/bin/valuefmt$" <<<"$listing" || fail "$tarball holds no valuefmt"
  grep -q "/share/man/man1/valuefmt.1$" <<<"$listing" || fail "$tarball holds no manual page"
else
  fail "missing $tarball"
fi

if ((failures)); then
  exit 1
fi
echo "package: contents and dependencies of $(cd "$out" && echo *.deb *.tar.gz) as expected"

# An integrator's build against the application's own core library (a CMake
# package standing in for it): the install must hold no stand-in, and the
# CMake consumer must build and run against it. It builds the library once
# more, so it runs here rather than in the test suite.
cmake -DPROJECT_SOURCE="$PWD" -DCONSUMER_SOURCE="$PWD/tests/consumer" \
  -DWORK_DIR="$PWD/build/package/external_core" -DGENERATOR=Ninja -DCXX_COMPILER=g++ \
  -P tests/package/RunExternalCore.cmake >build/package/logs/external_core.log 2>&1 ||
  { cat build/package/logs/external_core.log >&2; exit 1; }
echo "package: built and installed against an outside core library package"

((chroot_check)) || exit 0

start=$SECONDS
root=$install_root
mkdir -p "$root/tmp/debs" "$root/tmp/consumer"
cp "$out"/*.deb "$root/tmp/debs/"
cp tests/consumer/CMakeLists.txt tests/consumer/main.cpp "$root/tmp/consumer/"

in_root "$root" apt-get update -qq
# Every package but the debug symbols, and man-db to read the manual page.
debs=()
for deb in "$out"/*.deb; do
  [[ $deb == *-dbgsym_* ]] || debs+=("/tmp/debs/${deb##*/}")
done
in_root "$root" apt-get install -y -qq --no-install-recommends "${debs[@]}" g++ cmake make pkg-config man-db \
  >build/package/logs/apt.log 2>&1 ||
  { tail -20 build/package/logs/apt.log >&2; exit 1; }
echo "package: packages installed in the chroot after $((SECONDS - start)) s"

expected=$(<tests/consumer/expected-output.txt)
quiet_build build/package/logs/consumer.log in_root "$root" cmake -S /tmp/consumer -B /tmp/consumer/build \
  -DCMAKE_BUILD_TYPE=Release
quiet_build build/package/logs/consumer.log in_root "$root" cmake --build /tmp/consumer/build
output=$(in_root "$root" /tmp/consumer/build/consumer)
[[ $output == "$expected" ]] || { echo "package: the CMake consumer printed: $output" >&2; exit 1; }
# shellcheck disable=SC2016 # expanded inside the chroot
in_root "$root" sh -c 'g++ -std=c++20 /tmp/consumer/main.cpp $(pkg-config --cflags --libs guiint) -o /tmp/consumer/pc-consumer'
output=$(in_root "$root" /tmp/consumer/pc-consumer)
[[ $output == "$expected" ]] || { echo "package: the pkg-config consumer printed: $output" >&2; exit 1; }
output=$(in_root "$root" valuefmt format --preset bitrate 128500)
[[ $output == "128.5" ]] || { echo "package: valuefmt printed: $output" >&2; exit 1; }
manual=$(in_root "$root" man valuefmt 2>&1) || { echo "package: man valuefmt failed: $manual" >&2; exit 1; }
grep -q -- '--preparsed TEXT=VALUE' <<<"$manual" || { echo "package: man valuefmt showed: $manual" >&2; exit 1; }
[[ -f $root/usr/share/doc/libguiint-doc/html/index.html ]] || { echo "package: the API reference is not installed" >&2; exit 1; }
echo "package: installed, built and ran the consumers and valuefmt, and read man valuefmt, in a fresh Debian 12 root in $((SECONDS - start)) s"
