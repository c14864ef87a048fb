#!/usr/bin/env bash
# The real program under a window manager on the screen the test is given:
# the first page, the page after PageDown and the page after Home each hold
# the rows that fit whole in the grid (window_layout.py), all as many.
#   rows_fit_desktop_test.sh BUILD REPO
set -euo pipefail
build=$1 repo=$2
root=$(mktemp -d)
trap 'kill ${pid:-} 2>/dev/null || true; rm -rf "$root"' EXIT
sample=$repo/samples/showcase.bin

exe=$("$repo/tools/host/orbelin-host" --root "$root" --build "$build" --no-start dravel "$sample")
"$exe" & pid=$!

title="Dravel disassembler - \\[$sample\\]"
# layout WAIT_TEXT: waits for the text, then "WIDTH HEIGHT ROWS" once the layout is right.
layout() {
    /usr/bin/python3 "$ATSPI_DUMP" --title "$title" --flat --timeout 20 --wait-text "$1" >/dev/null
    /usr/bin/python3 "$(dirname "$0")/window_layout.py" "$title"
}
# first: the first row's offset.
first() {
    /usr/bin/python3 "$ATSPI_DUMP" --title "$title" --flat --timeout 20 |
        /usr/bin/python3 "$(dirname "$ATSPI_DUMP")/widget_field.py" --table | sed -n 2p | cut -f 1
}

read -r _ _ rows < <(layout 0000:0000) || { echo "first page: the rows do not fit the grid"; exit 1; }
wid=$(xdotool search --pid "$pid" --name 'Dravel disassembler' | head -n 1)
xdotool windowfocus --sync "$wid" key Next
for _ in $(seq 25); do [ "$(first)" != 0000:0000 ] && break; sleep 0.2; done
read -r _ _ next < <(layout Offset) || { echo "after PageDown: the rows do not fit the grid"; exit 1; }
xdotool key Home
read -r _ _ home < <(layout 0000:0000) || { echo "after Home: the rows do not fit the grid"; exit 1; }
[ "$rows $next $home" = "$rows $rows $rows" ] || { echo "rows: first page $rows, after PageDown $next, after Home $home"; exit 1; }

xdotool key Escape
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
echo "rows fit ($rows a page): ok"
