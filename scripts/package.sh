#!/usr/bin/env bash
# Builds the distribution packages (preset "package": prefix /usr) and checks
# what they hold and depend on.
#
#   scripts/package.sh            build, then check contents (dpkg-deb -c, -I)
#   scripts/package.sh --chroot   also install the .deb files with apt-get into
#                                 a fresh Debian 12 root (debootstrap, minbase)
#                                 and build and run the consumer there, with
#                                 CMake and with pkg-config
#
# The packages land in build/package/packages. --chroot needs root and the
# network: the root is made from the apt mirror this machine is configured
# with, under build/package/bookworm, and removed afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."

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
cmake --preset package >/dev/null
cmake --build --preset package
out=build/package/packages
rm -rf "$out"
mkdir -p build/package/logs
(cd build/package && cpack >logs/cpack.log 2>&1) || { cat build/package/logs/cpack.log >&2; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' build/package/CMakeCache.txt)
libdir=usr/$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' build/package/CMakeCache.txt)
major=${version%%.*}
runtime=libguiint${major}
arch=$(dpkg --print-architecture)
failures=0
fail() {
  echo "package: $*" >&2
  failures=$((failures + 1))
}

# contents <deb>: the paths of the files and links it holds, one a line.
contents() {
  dpkg-deb -c "$1" | awk '{ print substr($6, 3) }' | grep -v '/$'
}

# expect <package> <what> <pattern>...: every pattern (an extended regular
# expression for a whole path) matches a file of the package; with "only",
# every file also matches one of them.
expect() {
  local package=$1 what=$2
  shift 2
  local deb=$out/${package}_${version}_${arch}.deb
  if [[ ! -f $deb ]]; then
    fail "missing $deb"
    return
  fi
  local files
  files=$(contents "$deb")
  local pattern
  for pattern in "$@"; do
    grep -Eqx "$pattern" <<<"$files" || fail "$package holds no $pattern"
  done
  if [[ $what == only ]]; then
    local file
    while read -r file; do
      local matched=0
      for pattern in "$@"; do
        if grep -Eqx "$pattern" <<<"$file"; then
          matched=1
          break
        fi
      done
      ((matched)) || fail "$package holds $file, which belongs to none of its parts"
    done <<<"$files"
  fi
}

# depends <package> <pattern>... / depends_not <package> <pattern>...: the
# Depends field has (or lacks) an entry matching each pattern.
depends_field() {
  dpkg-deb -f "$out/${1}_${version}_${arch}.deb" Depends | tr ',' '\n' | sed 's/^ *//'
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
expect "$runtime" only \
  "$libdir/libGuiInt$so" "$libdir/libCoreInt$so" usr/share/doc/guiint/LICENSE
expect libguiint-dev only \
  'usr/include/Gui/Interfaces/[A-Za-z]+\.h' 'usr/include/Quillon/(Core/)?[A-Za-z]+\.h' \
  "$libdir/lib(GuiInt|CoreInt)\.so" "$libdir/cmake/GuiInt/GuiInt[A-Za-z-]*\.cmake" \
  "$libdir/pkgconfig/(guiint|coreint)\.pc" \
  usr/include/Gui/Interfaces/UIValueFormatter.h usr/include/Gui/Interfaces/Version.h \
  usr/include/Quillon/Core/Property.h "$libdir/libGuiInt.so" \
  "$libdir/cmake/GuiInt/GuiIntConfig.cmake" "$libdir/pkgconfig/guiint.pc"
expect guiint-tools only usr/bin/valuefmt

depends "$runtime" 'libgoogle-glog[0-9a-z]+ .*' 'libstdc\+\+6 .*'
depends libguiint-dev "$runtime \(= $version\)" 'libboost-dev .*'
depends_not libguiint-dev 'libgoogle-glog-dev.*'
depends guiint-tools "$runtime \(= $version\)"
dpkg-deb -f "$out/${runtime}_${version}_${arch}.deb" Section | grep -qx libs || fail "$runtime is not in section libs"

tarball=$out/guiint-${version}-Linux.tar.gz
if [[ -f $tarball ]]; then
  listing=$(tar -tzf "$tarball")
  grep -q "/include/Gui/Interfaces/UIValueFormatter.h$" <<<"$listing" || fail "$tarball holds no headers"
  grep -q "/bin/valuefmt$" <<<"$listing" || fail "$tarball holds no valuefmt"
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

mirror=$(scripts/apt-mirror.sh)

root=$PWD/build/package/bookworm
cleanup() {
  umount "$root/proc" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
cleanup
start=$SECONDS
debootstrap --variant=minbase bookworm "$root" "$mirror" >build/package/logs/debootstrap.log 2>&1 ||
  { tail -20 build/package/logs/debootstrap.log >&2; exit 1; }
echo "package: debootstrap took $((SECONDS - start)) s"
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
mkdir -p "$root/tmp/debs" "$root/tmp/consumer"
cp "$out"/*.deb "$root/tmp/debs/"
cp tests/consumer/CMakeLists.txt tests/consumer/main.cpp "$root/tmp/consumer/"

in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive GLOG_minloglevel=1 "$@"
}
in_root apt-get update -qq
debs=()
for deb in "$out"/*.deb; do
  debs+=("/tmp/debs/${deb##*/}")
done
in_root apt-get install -y -qq --no-install-recommends "${debs[@]}" g++ cmake make pkg-config >build/package/logs/apt.log 2>&1 ||
  { tail -20 build/package/logs/apt.log >&2; exit 1; }
echo "package: packages installed in the chroot after $((SECONDS - start)) s"

expected=$(<tests/consumer/expected-output.txt)
in_root cmake -S /tmp/consumer -B /tmp/consumer/build -DCMAKE_BUILD_TYPE=Release >/dev/null
in_root cmake --build /tmp/consumer/build >/dev/null
output=$(in_root /tmp/consumer/build/consumer)
[[ $output == "$expected" ]] || { echo "package: the CMake consumer printed: $output" >&2; exit 1; }
# shellcheck disable=SC2016 # expanded inside the chroot
in_root sh -c 'g++ /tmp/consumer/main.cpp $(pkg-config --cflags --libs guiint) -o /tmp/consumer/pc-consumer'
output=$(in_root /tmp/consumer/pc-consumer)
[[ $output == "$expected" ]] || { echo "package: the pkg-config consumer printed: $output" >&2; exit 1; }
output=$(in_root valuefmt format --preset bitrate 128500)
[[ $output == "128.5" ]] || { echo "package: valuefmt printed: $output" >&2; exit 1; }
echo "package: installed, built and ran the consumers and valuefmt in a fresh Debian 12 root in $((SECONDS - start)) s"
