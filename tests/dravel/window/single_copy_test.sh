#!/usr/bin/env bash
# A second copy of the program ends at once while the first runs; a copy
# that was killed leaves no lock behind that keeps the next one out.
set -euo pipefail
program=$1 repo=$2
root=$(mktemp -d)
trap 'kill -9 ${first:-} 2>/dev/null || true; rm -rf "$root"' EXIT
export XDG_RUNTIME_DIR=$root/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen

mkdir "$root/DRV"
cp "$program" "$root/DRV/dravel"
cp "$repo/tools/host/lang/English.lng" "$root/"
printf '"English"\r\n' > "$root/language.ini"
printf '"%s"\r\n' "$repo/samples/sample.bin" > "$root/DRV/input.txt"

start_first() {
    "$root/DRV/dravel" & first=$!
    sleep 2
    kill -0 "$first" || { echo "the first copy did not keep running"; exit 1; }
}

start_first
# The second copy must end by itself, quickly and without error.
timeout 10 "$root/DRV/dravel" || { echo "second copy did not end at once (status $?)"; exit 1; }
kill -0 "$first" || { echo "the first copy ended"; exit 1; }

kill -9 "$first"; wait "$first" 2>/dev/null || true
start_first
echo "single copy: ok"
