#!/usr/bin/env bash
# A compile error reaches the quick-start scripts' output: one source file is
# broken in a throw-away copy of the tree, and scripts/valuefmt.sh demo and
# scripts/test.sh, run there, must each end with a non-zero status, show the
# compiler's message and name the step that failed. The copy is removed
# afterwards; the tree itself is never touched.
#
#   tests/scripts/broken-source.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib.sh
progress_name=broken-source.sh
report_failures

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy_tree "$work/tree"
# An undeclared name: GCC and clang both name it in their message.
undeclared=guiint_broken_on_purpose_undeclared
echo "int guiint_broken_on_purpose = $undeclared;" >>"$work/tree/Gui/Interfaces/UIValueFormatter.cpp"

failures=0
for command in "valuefmt.sh demo" "test.sh"; do
  read -r -a words <<<"$command"
  log=$work/${words[0]}.log
  progress "scripts/$command on a broken source"
  status=0
  "$work/tree/scripts/${words[0]}" "${words[@]:1}" >"$log" 2>&1 || status=$?
  problems=()
  ((status != 0)) || problems+=("it ended with status 0")
  grep -q "error: .*$undeclared" "$log" || problems+=("its output holds no compiler message naming $undeclared")
  grep -q "failed (its output above): cmake --build" "$log" || problems+=("its output names no failed build step")
  if ((${#problems[@]} > 0)); then
    cat "$log" >&2
    progress "scripts/$command, broken source: $(IFS=';'; echo "${problems[*]}" | sed 's/;/; /g') (its output above)"
    failures=$((failures + 1))
  else
    progress "scripts/$command: status $status, the compiler's message and the failed step shown"
  fi
done
((failures == 0)) || exit 1
