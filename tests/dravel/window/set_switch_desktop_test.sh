#!/usr/bin/env bash
# The real program's switch of instruction set under a window manager, in a
# language: F2 lists the page again in the full set and says so, PageDown and
# PageUp page in it, F2 again goes back to the period set, whose window shows
# no word of it. The pages are checked against dravel-list's.
#   set_switch_desktop_test.sh BUILD REPO English|Greek
set -euo pipefail
build=$1 repo=$2 language=$3
root=$(mktemp -d)
trap 'kill ${pid:-} 2>/dev/null || true; rm -rf "$root"' EXIT
# Compiled C: movzx, which the period set lists as [Reserved].
sample=$repo/samples/sample.bin
case $language in
    English) indicator="Full instruction set" ;;
    Greek) indicator="Πλήρες σύνολο εντολών" ;;
esac

exe=$("$repo/tools/host/orbelin-host" --root "$root" --build "$build" --language "$language" --no-start dravel "$sample")
"$exe" & pid=$!

# The caption is the language's entry, " - [", the path and "]".
title=".* - \\[$sample\\]"
dump() { /usr/bin/python3 "$ATSPI_DUMP" --title "$title" --pid "$pid" --flat --max-rows 1000 --timeout 20 "$@"; }
# rows WAIT_TEXT: the rows of the page shown, tab-separated.
rows() { dump --wait-text "$1" | /usr/bin/python3 "$(dirname "$ATSPI_DUMP")/widget_field.py" --table | tail -n +2; }
# wait_rows EXPECTED: polls until the rows shown are EXPECTED.
wait_rows() {
    for _ in $(seq 25); do
        shown=$(rows 0000:)
        [ "$shown" = "$1" ] && return 0
        sleep 0.2
    done
    return 1
}
# dravel-list's page N (1-based) of count rows, in the set the options name.
listed_page() {
    local n=$1
    shift
    "$build/bin/dravel-list" "$@" --page-rows "$count" --pages "$n" "$sample" |
        awk -v n="$n" '/^=/ { page++; next } page == n - 1' | sed 's/^\(....\)\(....\)\t/\1:\2\t/'
}

rows 0000:0000 > /dev/null
wid=$(xdotool search --pid "$pid" --name '\[' | head -n 1)
caption=$(xdotool getwindowname "$wid")
count=$(rows 0000:0000 | wc -l)
[ "$count" -gt 20 ] || { echo "only $count rows shown"; exit 1; }
wait_rows "$(listed_page 1)" || { echo "the first page is not the period set's"; exit 1; }
if dump | grep -q "$indicator"; then echo "the period set's window names the full set"; exit 1; fi

xdotool windowfocus --sync "$wid" key F2
dump --wait-text "$indicator" > /dev/null || { echo "F2: no \"$indicator\""; exit 1; }
wait_rows "$(listed_page 1 --full)" || { echo "F2: not the full set's first page"; exit 1; }
[ "$(xdotool getwindowname "$wid")" = "$caption" ] ||
    { echo "F2 changed the caption"; exit 1; }
xdotool key Next
wait_rows "$(listed_page 2 --full)" || { echo "PageDown: not the full set's second page"; exit 1; }
xdotool key Prior
wait_rows "$(listed_page 1 --full)" || { echo "PageUp: not the full set's first page"; exit 1; }
xdotool key F2
wait_rows "$(listed_page 1)" || { echo "F2 again: not the period set's first page"; exit 1; }
if dump | grep -q "$indicator"; then echo "F2 again: \"$indicator\" still shown"; exit 1; fi

xdotool key Escape
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "Esc did not end the program"; exit 1; fi
echo "desktop set switch ($language): ok"
