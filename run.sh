#!/usr/bin/env bash
# Runs one program through the host stand-in:
#   ./run.sh                       Dravel on the bundled showcase of 32-bit code
#   ./run.sh dravel FILE           Dravel on another file (samples/sample.bin: compiled C)
#   ./run.sh compare FILE1 FILE2 [FILE...]   Compare (no files: the bundled pair)
#   ./run.sh faq                   Faq
# ORBELIN_LANGUAGE=Greek picks the host's Greek language file (English by default).
# Without a display the program runs under Xvfb: a screenshot is saved, and
# for Dravel the first page is printed as text.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
orbelin_install_packages
# Only what the run shows: the host stand-in installs the three programs and
# Faq's pages; ./test.sh builds the rest.
orbelin_build dravel compare faq

program=${1:-dravel}
[ $# -gt 0 ] && shift
case "$program" in
    dravel) [ $# -gt 0 ] || set -- "$ORBELIN_DRAVEL_SAMPLE" ;;
    compare) [ $# -gt 0 ] || set -- "${ORBELIN_COMPARE_SAMPLES[@]}" ;;
    faq) ;;
    *) echo "usage: ./run.sh [dravel FILE | compare FILE1 FILE2 ... | faq]" >&2; exit 2 ;;
esac

if [ -n "${DISPLAY:-}" ]; then
    exec tools/host/orbelin-host --language "${ORBELIN_LANGUAGE:-English}" "$program" "$@"
fi

echo "No display: running $program under Xvfb."
language=${ORBELIN_LANGUAGE:-English}
export ORBELIN_SHOT="$PWD/build/screenshots/$program-${language,,}.png"
mkdir -p "$(dirname "$ORBELIN_SHOT")"
tests/desktop/with_desktop.sh --timeout 120 tools/show_headless.sh "$program" "$@"
