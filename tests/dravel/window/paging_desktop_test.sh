#!/usr/bin/env bash
# The real program's paging keys under a window manager: PageDown, PageUp,
# End and Home typed as keys, and Ctrl+G's dialog, which refuses an offset
# past the end in the dialog and lists from one inside the data. The pages
# are checked against dravel-list's; the first page, the page after PageDown
# and the page after Home hold the rows that fit whole in the grid, as many
# each, on the screen the test is given.
#   paging_desktop_test.sh BUILD REPO
set -euo pipefail
build=$1 repo=$2
root=$(mktemp -d)
trap 'kill ${pid:-} 2>/dev/null || true; rm -rf "$root"' EXIT
sample=$repo/samples/sample.bin

exe=$("$repo/tools/host/orbelin-host" --root "$root" --build "$build" --no-start dravel "$sample")
"$exe" & pid=$!

title="Dravel disassembler - \\[$sample\\]"
# rows WAIT_TEXT: the rows of the page shown, tab-separated.
rows() {
    /usr/bin/python3 "$ATSPI_DUMP" --title "$title" --flat --max-rows 1000 --timeout 20 --wait-text "$1" |
        /usr/bin/python3 "$(dirname "$ATSPI_DUMP")/widget_field.py" --table | tail -n +2
}
# wait_first CONDITION: polls the first row's offset until [ "$first" CONDITION ] holds.
wait_first() {
    for _ in $(seq 25); do
        first=$(rows Offset | head -n 1 | cut -f 1)
        eval "[ \"\$first\" $1 ]" && return 0
        sleep 0.2
    done
    return 1
}

# fits: the rows of the page shown fit the grid whole; prints how many.
fits() {
    local fit
    fit=$(/usr/bin/python3 "$(dirname "$0")/window_layout.py" "$title") || { echo "$1: the rows do not fit the grid" >&2; exit 1; }
    echo "${fit##* }"
}

page=$(rows 0000:0000)
count=$(wc -l <<<"$page")
[ "$count" -gt 20 ] || { echo "only $count rows shown"; exit 1; }
[ "$(fits "first page")" = "$count" ] || { echo "first page: $count rows"; exit 1; }
# dravel-list's pages of that many rows: the second one's start, and the last row of the listing.
second=$("$build/bin/dravel-list" --page-rows "$count" "$sample" | sed -n 's/^=\t\(....\)\(....\)$/\1:\2/p')
last_row=$("$build/bin/dravel-list" "$sample" | tail -n 1 | cut -f 1)
# A row far enough in for a whole page before it, typed in the listing's form.
target=$("$build/bin/dravel-list" "$sample" | sed -n 200p | cut -f 1)

wid=$(xdotool search --pid "$pid" --name 'Dravel disassembler' | head -n 1)
xdotool windowfocus --sync "$wid" key Next
wait_first "= $second" || { echo "PageDown: $first, not $second"; exit 1; }
[ "$(fits PageDown)" = "$count" ] || { echo "PageDown: not $count rows"; exit 1; }
xdotool key Prior
wait_first "= 0000:0000" || { echo "PageUp: $first"; exit 1; }
xdotool key End
wait_first "!= 0000:0000" || { echo "End did not page"; exit 1; }
[ "$(rows Offset | tail -n 1 | cut -f 1)" = "$last_row" ] || { echo "End: the last row is not $last_row"; exit 1; }
[ "$(rows Offset | wc -l)" = "$count" ] || { echo "End: not a whole page"; exit 1; }
xdotool key Home
wait_first "= 0000:0000" || { echo "Home: $first"; exit 1; }
[ "$(fits Home)" = "$count" ] || { echo "Home: not $count rows"; exit 1; }

dialog="Go to offset"
xdotool key ctrl+g
/usr/bin/python3 "$ATSPI_DUMP" --title "$dialog" --flat --timeout 20 >/dev/null || { echo "no go-to dialog"; exit 1; }
xdotool type --delay 50 "FFFF"
xdotool key Return
refusal=$(/usr/bin/python3 "$ATSPI_DUMP" --title "$dialog" --flat --timeout 20 --wait-text "past the end")
grep -q "Offset 0000:FFFF is past the end of the data" <<<"$refusal" || { echo "the dialog did not refuse FFFF"; exit 1; }
xdotool key ctrl+a
xdotool type --delay 50 "$target"
xdotool key Return
wait_first "= $target" || { echo "go to $target: $first"; exit 1; }
if /usr/bin/python3 "$ATSPI_DUMP" --title "$dialog" --flat --timeout 1 >/dev/null 2>&1; then
    echo "the go-to dialog stays open"; exit 1
fi
xdotool key Prior
wait_first "\\< $target" || { echo "PageUp after the go-to: $first"; exit 1; }
[ "$(rows Offset | wc -l)" = "$count" ] || { echo "PageUp after the go-to: not a whole page"; exit 1; }
xdotool key Next
wait_first "= $target" || { echo "PageDown back to the go-to's page: $first"; exit 1; }

xdotool key Escape
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "Esc did not end the program"; exit 1; fi
echo "desktop paging: ok"
