#!/usr/bin/env bash
# The resident memory of a process whose result store of LINES million lines
# is dropped, with and without handing the freed memory back (each in a
# process of its own).
#   bench/compare/memory_return.sh [BUILD_DIR] [LINES_MILLIONS]
set -euo pipefail
build=${1:-build}
lines=${2:-1000}
program=$(realpath "$build")/bin/compare_memory_return
[ -x "$program" ] || { echo "no $program (build the compare_memory_return target)" >&2; exit 2; }
"$program" "$lines" keep
"$program" "$lines" return
