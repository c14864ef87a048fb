#!/usr/bin/env bash
# The real program through the host stand-in, with or without a window manager:
# the caption after loading, a layout that fits the window it really has, rows
# copied to the clipboard, paging with a and q typed as keys, Esc to end.
#   desktop_test.sh BUILD REPO maximised|unmanaged
set -euo pipefail
build=$1 repo=$2 mode=${3:-maximised}
root=$(mktemp -d)
trap 'kill ${pid:-} 2>/dev/null || true; rm -rf "$root"' EXIT

exe=$("$repo/tools/host/orbelin-host" --root "$root" --build "$build" --no-start dravel "$repo/samples/sample.bin")
"$exe" & pid=$!

title="Dravel disassembler - \\[$repo/samples/sample.bin\\]"
# page WAIT_TEXT [TIMEOUT]: the headers, then the rows of the page, tab-separated.
page() {
    /usr/bin/python3 "$ATSPI_DUMP" --title "$title" --flat --max-rows 1000 --timeout "${2:-20}" \
        --wait-text "$1" | /usr/bin/python3 "$(dirname "$ATSPI_DUMP")/widget_field.py" --table
}
# first_offset WAIT_TEXT [TIMEOUT]: the header of column 0, the first row's offset, the rows shown.
first_offset() {
    local table
    table=$(page "$@")
    echo "$(head -n 1 <<<"$table" | cut -f 1) $(sed -n 2p <<<"$table" | cut -f 1) $(($(wc -l <<<"$table") - 1))"
}

read -r header offset rows < <(first_offset "0000:0000" 30)
[ "$header" = Offset ] || { echo "header: $header"; exit 1; }
[ "$offset" = 0000:0000 ] || { echo "first offset: $offset"; exit 1; }
layout=$(/usr/bin/python3 "$(dirname "$0")/window_layout.py" "$title") || { echo "the layout does not fit the window"; exit 1; }
read -r width height _ <<<"$layout"
case "$mode" in
    maximised) [ "$rows" -gt 20 ] || { echo "maximised window shows only $rows rows"; exit 1; } ;;
    # Nothing maximises: the window keeps its design size of 9600 x 7200 twips.
    unmanaged) [ "${width}x$height" = 640x480 ] || { echo "window of ${width}x$height"; exit 1; } ;;
esac

wid=$(xdotool search --pid "$pid" --name 'Dravel disassembler' | head -n 1)
# wait_offset CONDITION: polls the first offset until [ "$offset" CONDITION ] holds.
wait_offset() {
    for _ in $(seq 25); do
        read -r _ offset _ < <(first_offset Offset 10)
        eval "[ \"\$offset\" $1 ]" && return 0
        sleep 0.2
    done
    return 1
}
# wait_clipboard TEXT: polls the clipboard until it holds TEXT (less its last line end).
wait_clipboard() {
    for _ in $(seq 25); do
        [ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" = "$1" ] && return 0
        sleep 0.2
    done
    echo "clipboard:"; timeout 5 xclip -o -selection clipboard || true
    return 1
}

shown=$(page "0000:0000" | tail -n +2)
# Without a window manager only focus set from here reaches the window.
xdotool windowfocus --sync "$wid" key ctrl+c
wait_clipboard "$shown" || { echo "ctrl+c with nothing selected did not copy the page"; exit 1; }
xdotool key Down shift+Down ctrl+c
wait_clipboard "$(sed -n 2,3p <<<"$shown")" || { echo "ctrl+c did not copy the selected rows"; exit 1; }
xdotool key ctrl+a ctrl+c
wait_clipboard "$shown" || { echo "ctrl+a, ctrl+c did not copy the page"; exit 1; }

xdotool key a
wait_offset '!= 0000:0000' || { echo "key a did not page"; exit 1; }
xdotool key q
wait_offset '= 0000:0000' || { echo "key q did not go back: $offset"; exit 1; }

xdotool key Escape
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "Esc did not end the program"; exit 1; fi
echo "desktop ($mode): ok"
