#!/usr/bin/env bash
# The real program through the host stand-in under a window manager: the
# caption after loading, paging with a and q typed as keys, Esc to end.
set -euo pipefail
bin=$1 repo=$2
root=$(mktemp -d)
trap 'kill ${pid:-} 2>/dev/null || true; rm -rf "$root"' EXIT

exe=$("$repo/tools/host/orbelin-host" --root "$root" --bin "$bin" --no-start dravel "$repo/samples/sample.bin")
"$exe" & pid=$!

title="Dravel disassembler - \\[$repo/samples/sample.bin\\]"
# first_offset WAIT_TEXT [TIMEOUT]: the header of column 0, the first row's offset, the rows shown.
first_offset() {
    local table
    table=$(/usr/bin/python3 "$ATSPI_DUMP" --title "$title" --flat --max-rows 1000 --timeout "${2:-20}" \
                --wait-text "$1" | /usr/bin/python3 "$(dirname "$ATSPI_DUMP")/widget_field.py" --table)
    echo "$(head -n 1 <<<"$table" | cut -f 1) $(sed -n 2p <<<"$table" | cut -f 1) $(($(wc -l <<<"$table") - 1))"
}

read -r header offset rows < <(first_offset "0000:0000" 30)
[ "$header" = Offset ] || { echo "header: $header"; exit 1; }
[ "$offset" = 0000:0000 ] || { echo "first offset: $offset"; exit 1; }
[ "$rows" -gt 20 ] || { echo "maximised window shows only $rows rows"; exit 1; }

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
xdotool windowactivate --sync "$wid" key a
wait_offset '!= 0000:0000' || { echo "key a did not page"; exit 1; }
xdotool key q
wait_offset '= 0000:0000' || { echo "key q did not go back: $offset"; exit 1; }

xdotool key Escape
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "Esc did not end the program"; exit 1; fi
echo "desktop: ok"
