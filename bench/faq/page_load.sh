#!/usr/bin/env bash
# Times opening answer pages in the Faq page view, one process per page, and
# prints a table: parse, build of the text document, build and layout in the
# view, first paint, the CPU time of parse, view and paint, and peak memory.
#   bench/faq/page_load.sh [BUILD_DIR] [--break-anywhere] [BYTES...]
# Rows: each page of the word-processor corpus (tests/faq/corpus), a page with
# a 10 MB PNG and one with a 10 MB JPEG picture, the costliest synthetic shapes
# right at the page view's layout cap, and the same shapes at the sizes given
# (none by default). --break-anywhere lays the shapes out with Qt's default
# wrapping instead of the view's (see the README).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-build}
[ $# -gt 0 ] && shift
mode=()
if [ "${1:-}" = --break-anywhere ]; then mode=(--break-anywhere); shift; fi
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
    IFS=$'\t' read -r s b p r parse build view paint cpu peak <<<"$line"
    echo "| $s | $b | $p | $r | $parse | $build | $view | $paint | $((parse + view + paint)) | $cpu | $peak |"
}

echo "| page | bytes | paragraphs | runs | parse ms | build ms | view ms | paint ms | total ms | CPU ms | peak MiB |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
if [ ${#mode[@]} -eq 0 ]; then
    for page in "$repo"/tests/faq/corpus/*.rtf; do row file "$page"; done
    row png 10000000
    row jpeg 10000000
fi
for shape in paragraphs line runs bigruns cells pictures; do
    row "$shape" cap "${mode[@]}"
    for bytes in "${sizes[@]}"; do row "$shape" "$bytes" "${mode[@]}"; done
done
