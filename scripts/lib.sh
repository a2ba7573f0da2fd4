# shellcheck shell=bash
# Sourced by the scripts of this project (bash): what several of them share.
# Defines functions only, and changes no shell option.

# step TEXT: a line of progress, "== TEXT (after N s)", where N counts from
# the start of the script. With step_name set, the line names it:
# "== NAME: TEXT (after N s)".
step() {
  echo "== ${step_name:+$step_name: }$1 (after ${SECONDS} s)"
}

# cmake_cache_value BUILD_DIR NAME: the value of the cache entry NAME of the
# CMake build in BUILD_DIR (a list keeps its semicolons); nothing when the
# cache has no such entry.
cmake_cache_value() {
  sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}

# build_jobs: how many jobs a build of this project runs at most: one a core,
# but no more than 8, so that the machine stays usable for others.
build_jobs() {
  local jobs
  jobs=$(nproc)
  ((jobs <= 8)) || jobs=8
  echo "$jobs"
}
