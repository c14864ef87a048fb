#!/usr/bin/env bash
# The real program's navigation under a window manager: Enter on a jump
# follows it, Backspace and Alt+Left come back to the row followed, Alt+Right
# goes forward again, the wheel pages, and Down on the last row moves the
# listing a row on. The rows are checked against dravel-list's.
#   follow_desktop_test.sh BUILD REPO
set -euo pipefail
build=$1 repo=$2
root=$(mktemp -d)
trap 'kill ${pid:-} 2>/dev/null || true; rm -rf "$root"' EXIT
sample=$repo/samples/sample.bin

exe=$("$repo/tools/host/orbelin-host" --root "$root" --build "$build" --no-start dravel "$sample")
"$exe" & pid=$!
source "$repo/tests/desktop/desktop_helpers.sh"

title="Dravel disassembler - \\[$sample\\]"
# The grid as the dump shows it: the rows, or one field of the table.
table() { dump "$title" --max-rows 1000 --timeout 20 "$@" | field table "" table; }
rows() { table --wait-text "${1:-Offset}" | /usr/bin/python3 -c '
import json, sys
for row in json.load(sys.stdin)["first_rows"]: print("\t".join(row))'; }
selected() { table | /usr/bin/python3 -c 'import json, sys; print(json.load(sys.stdin)["selected_rows"])'; }
# expect WHAT FIRST SELECTED: polls until the first row's offset and the selected rows are those.
expect() {
    for _ in $(seq 25); do
        first=$(rows | sed -n '1s/\t.*//p')
        chosen=$(selected)
        [ "$first" = "$2" ] && [ "$chosen" = "$3" ] && return 0
        sleep 0.2
    done
    echo "$1: first row $first, selected $chosen; not $2, $3"
    exit 1
}

# key_to KEY ROW: presses KEY (Down or Up) until row ROW is the one selected;
# the grid may or may not have a current row before the first press.
key_to() {
    for _ in $(seq 20); do
        local now
        now=$(selected | tr -d '[]')
        [ "$now" = "$2" ] && return 0
        local presses=1
        if [[ "$now" =~ ^[0-9]+$ ]]; then
            presses=$(($2 - now))
            [ "$presses" -gt 0 ] || presses=$((-presses))
        fi
        # shellcheck disable=SC2046
        xdotool key --delay 20 $(yes "$1" | head -n "$presses")
    done
    echo "$1 never selected row $2"
    exit 1
}

page=$(rows 0000:0000)
count=$(wc -l <<<"$page")
[ "$count" -gt 20 ] || { echo "only $count rows shown"; exit 1; }
# The first near jmp on the page (E9 and a 32-bit displacement) and where it lands.
jump=$(awk -F '\t' '$2 ~ /^E9/ { print NR - 1; exit }' <<<"$page")
[ -n "$jump" ] || { echo "no near jmp on the first page"; exit 1; }
jump_row=$(sed -n "$((jump + 1))p" <<<"$page")
offset=$((16#$(cut -f 1 <<<"$jump_row" | tr -d :)))
bytes=$(cut -f 2 <<<"$jump_row")
displacement=$((16#${bytes:8:2}${bytes:6:2}${bytes:4:2}${bytes:2:2}))
[ "$displacement" -lt $((1 << 31)) ] || displacement=$((displacement - (1 << 32)))
target=$(printf '%04X:%04X' $(((offset + 5 + displacement) >> 16)) $(((offset + 5 + displacement) & 0xFFFF)))
"$build/bin/dravel-list" --start "$target" "$sample" | head -n 1 | grep -q "^$target" ||
    { echo "dravel-list does not list from $target"; exit 1; }
second=$("$build/bin/dravel-list" --page-rows "$count" "$sample" | sed -n 's/^=\t\(....\)\(....\)$/\1:\2/p')

wid=$(xdotool search --pid "$pid" --name 'Dravel disassembler' | head -n 1)
xdotool windowfocus --sync "$wid"
key_to Down "$jump"
expect "Down to row $jump" 0000:0000 "[$jump]"
xdotool key Return
expect "Enter on the jmp" "$target" "[0]"
xdotool key BackSpace
expect "Backspace" 0000:0000 "[$jump]"
xdotool key alt+Right
expect "Alt+Right" "$target" "[0]"
xdotool key alt+Left
expect "Alt+Left" 0000:0000 "[$jump]"

# The wheel: towards the user a page on, away a page back.
read -r x y < <(dump "$title" --timeout 20 | field table "" rect)
xdotool mousemove --sync "$x" "$y" click 5
expect "wheel down" "$second" "[]"
xdotool click 4
expect "wheel up" 0000:0000 "[]"

# Down on the last row: the listing moves a row on, the last row still selected.
row1=$(sed -n 2p <<<"$page" | cut -f 1)
key_to Down $((count - 1))
expect "Down to the last row" 0000:0000 "[$((count - 1))]"
xdotool key Down
expect "Down on the last row" "$row1" "[$((count - 1))]"
key_to Up 0
expect "Up to the first row" "$row1" "[0]"
xdotool key Up
expect "Up on the first row" 0000:0000 "[0]"

xdotool key Escape
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "Esc did not end the program"; exit 1; fi
echo "desktop follow: ok"
