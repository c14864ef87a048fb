#!/usr/bin/env bash
# The real program under a window manager shows a page with a table and a
# picture: the table's columns line up from row to row at the widths the page
# gives them, and the picture is drawn at its size.
set -euo pipefail
build=$1 repo=$2
root=$(mktemp -d)
trap 'kill ${pid:-} 2>/dev/null || true; rm -rf "$root"' EXIT
# shellcheck source=tests/desktop/desktop_helpers.sh
source "$repo/tests/desktop/desktop_helpers.sh"

exe=$("$repo/tools/host/orbelin-host" --root "$root" --build "$build" --no-start faq)
# Each column has a shade of its own in both rows: 1500, 900 and 2100 twips
# wide (100, 60 and 140 pixels); below it a 60 x 30 pixel picture of pure red.
red=$(/usr/bin/python3 -c '
import struct, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
rows = b"".join(b"\0" + b"\xff\0\0" * 60 for _ in range(30))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 60, 30, 8, 2, 0, 0, 0)) \
      + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
print(png.hex())')
{
    printf '{\\rtf1\\ansi{\\colortbl;\\red0\\green255\\blue0;\\red0\\green0\\blue255;\\red255\\green0\\blue255;}'
    printf 'Shaded table:\\par\n'
    for row in one two; do
        printf '\\trowd\\clcbpat1\\cellx1500\\clcbpat2\\cellx2400\\clcbpat3\\cellx4500'
        printf '\\pard\\intbl %s\\cell x\\cell %s wider\\cell\\row\n' "$row" "$row"
    done
    printf '\\pard A picture: {\\pict\\pngblip\\picwgoal900\\pichgoal450 %s}\\par}' "$red"
} >"$(dirname "$exe")/faq00.rtf"
"$exe" & pid=$!

title='^Frequently Asked Questions$'
form=$(dump "$title" --timeout 30)
read -r x y < <(field push\ button ">>" rect <<<"$form")
click "$x" "$y"
dump "$title" --timeout 20 --wait-text "Shaded table:" >/dev/null
wid=$(xdotool search --pid "$pid" --name "$title" | head -n 1)
shot=$root/page.ppm
for _ in $(seq 25); do
    import -window "$wid" -depth 8 "$shot"
    if problems=$(/usr/bin/python3 "$repo/tests/faq/window/page_pixels.py" "$shot"); then
        echo "desktop page: ok"
        exit 0
    fi
    sleep 0.2
done
echo "desktop page: $problems"
exit 1
