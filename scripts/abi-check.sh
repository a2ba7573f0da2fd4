#!/usr/bin/env bash
# Compares the binary interface of GuiInt and CoreInt with the baseline in
# abi/, or rewrites the baseline.
#
#   scripts/abi-check.sh            exit 1 when the interface differs from abi/
#   scripts/abi-check.sh --update   rewrite abi/*.abi from the current tree;
#                                   commit them with the change that needs it
#
# The libraries are built with the "abi" preset (g++, RelWithDebInfo, nothing
# else), installed into build/abi/prefix, and described with abidw from their
# debug information, restricted to what the installed headers declare and the
# libraries export. abidiff compares such descriptions, ignoring what
# abi/suppressions.abignore names.
#
# A change that abidiff calls incompatible (a removed or changed symbol, a
# changed layout or virtual-slot order of an exported class) needs a new major
# version in CMakeLists.txt, which also changes the SOVERSION; the baseline
# then records the new SONAME.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
report_failures

update=0
case "${1:-}" in
  "") ;;
  --update) update=1 ;;
  *)
    echo "usage: $0 [--update]" >&2
    exit 2
    ;;
esac

scripts/setup-deps.sh package
cmake --preset abi >/dev/null
cmake --build --preset abi
prefix=build/abi/prefix
current=build/abi/current
rm -rf "$prefix" "$current"
mkdir -p "$current"
cmake --install build/abi --prefix "$prefix" >/dev/null
libdir=$(cmake_cache_value build/abi CMAKE_INSTALL_LIBDIR)

libraries=(GuiInt CoreInt)
status=0
for library in "${libraries[@]}"; do
  soname=$(readlink "$prefix/$libdir/lib$library.so")
  abidw --headers-dir "$prefix/include" --drop-private-types --exported-interfaces-only \
    --no-corpus-path --no-comp-dir-path --no-show-locs --no-elf-needed --type-id-style hash \
    --out-file "$current/$library.abi" "$prefix/$libdir/$soname"

  baseline=abi/$library.abi
  if ((update)); then
    cp "$current/$library.abi" "$baseline"
    echo "abi: $baseline rewritten ($soname)"
    continue
  fi
  if [[ ! -f $baseline ]]; then
    echo "abi: no baseline $baseline; run $0 --update" >&2
    status=1
    continue
  fi
  # abidiff's status is a bit set: 1 error, 2 usage error, 4 change,
  # 8 incompatible change.
  diff_status=0
  abidiff --suppressions abi/suppressions.abignore --no-show-locs \
    "$baseline" "$current/$library.abi" >"$current/$library.diff" || diff_status=$?
  if ((diff_status == 0)); then
    echo "abi: $library unchanged"
    continue
  fi
  status=1
  cat "$current/$library.diff"
  if ((diff_status & 3)); then
    echo "abi: abidiff failed on $library (status $diff_status)" >&2
  elif ((diff_status & 8)); then
    echo "abi: $library changed incompatibly: raise the major version (and with it the SOVERSION)," \
      "then run $0 --update" >&2
  else
    echo "abi: $library changed: if the change is meant and compatible, run $0 --update" \
      "and commit abi/ with it" >&2
  fi
done
exit "$status"
