#!/usr/bin/env bash
# Times opening answer pages in the Faq window (offscreen, one process per
# page, as a click on ">>" opens them) and prints a table: the time to the
# first screen and to the whole page laid out, the CPU time of each, the
# longest the window waited on one slice of a long page meanwhile, and the
# peak memory of the process.
#   bench/faq/page_load.sh [BUILD_DIR] [PHOTO_PAGES_DIR] [BYTES...]
#   bench/faq/page_load.sh BUILD_DIR --break-anywhere [BYTES...]
# Rows: each page of the word-processor corpus (tests/faq/corpus); a page
# with a 10 MB PNG and one with a 10 MB JPEG picture; the LibreOffice photo
# pages of make_photo_pages.sh (when PHOTO_PAGES_DIR, default
# BUILD_DIR/faq-photo-pages, holds them); text pages of 300 KB, 1 MB, 30 MB
# and 64 MiB; a table of 40 columns and 37 rows; the costliest shapes at the page view's
# guard for one paragraph or table; and the shapes at the sizes given.
# --break-anywhere times only the shapes, laid out with Qt's default wrapping
# instead of the view's (see the README).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-build}
[ $# -gt 0 ] && shift
mode=()
photos=$build/faq-photo-pages
if [ "${1:-}" = --break-anywhere ]; then
    mode=(--break-anywhere)
    shift
elif [ $# -gt 0 ]; then
    photos=$1
    shift
fi
sizes=("$@")
tool=$(realpath "$build")/bin/faq_page_load_bench
[ -x "$tool" ] || { echo "no faq_page_load_bench at $tool (build the faq_page_load_bench target)" >&2; exit 2; }
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(realpath "$build")/xdg-runtime}
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

row() {
    local line
    if ! line=$(timeout 600 "$tool" "$@" 2>/dev/null); then
        echo "| $* | (refused, or did not finish in 600 s) |"
        return
    fi
    IFS=$'\t' read -r s b first firstCpu whole wholeCpu wait peak <<<"$line"
    echo "| $s | $b | $first | $firstCpu | $whole | $wholeCpu | $wait | $peak |"
}

echo "| page | bytes | first screen ms | CPU ms | whole page ms | CPU ms | longest wait ms | peak MiB |"
echo "|---|---|---|---|---|---|---|---|"
if [ ${#mode[@]} -gt 0 ]; then
    for shape in line runs bigruns; do
        for bytes in "${sizes[@]}"; do row "$shape" "$bytes" "${mode[@]}"; done
    done
    exit 0
fi
for page in "$repo"/tests/faq/corpus/*.rtf; do row file "$page"; done
row png 10000000
row jpeg 10000000
for page in "$photos"/photo-*.rtf; do [ -f "$page" ] && row file "$page"; done
for bytes in 300000 1000000 30000000 67108864; do row text "$bytes"; done
row table40 20000
for shape in line runs bigruns cells; do row "$shape" cap; done
for shape in paragraphs line runs bigruns cells table40 pictures text; do
    for bytes in "${sizes[@]}"; do row "$shape" "$bytes"; done
done
