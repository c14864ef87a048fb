#!/usr/bin/env bash
# Times opening large synthetic answer pages in the Faq page view, one process
# per page, and prints a table: parse, build of the text document, build and
# layout in the view, first paint, and peak memory.
#   bench/faq/page_load.sh [BUILD_DIR] [--break-anywhere] [BYTES...]
# --break-anywhere lays the pages out with Qt's default wrapping instead of
# the view's (see the README). Default sizes: 16, 32, 64, 128 and 256 KiB.
set -euo pipefail
build=${1:-build}
[ $# -gt 0 ] && shift
mode=()
if [ "${1:-}" = --break-anywhere ]; then mode=(--break-anywhere); shift; fi
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(16384 32768 65536 131072 262144)
tool=$(realpath "$build")/bin/faq_page_load_bench
[ -x "$tool" ] || { echo "no faq_page_load_bench at $tool (build the faq_page_load_bench target)" >&2; exit 2; }
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(realpath "$build")/xdg-runtime}
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

echo "| shape | bytes | paragraphs | runs | parse ms | build ms | view ms | paint ms | total ms | peak MiB |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for shape in paragraphs line runs bigruns; do
    for bytes in "${sizes[@]}"; do
        if ! row=$(timeout 600 "$tool" "$shape" "$bytes" "${mode[@]}"); then
            echo "| $shape | $bytes | (did not finish in 600 s) |"
            continue
        fi
        IFS=$'\t' read -r s b p r parse build view paint peak <<<"$row"
        echo "| $s | $b | $p | $r | $parse | $build | $view | $paint | $((parse + view + paint)) | $peak |"
    done
done
