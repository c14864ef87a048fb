#!/usr/bin/env bash
# Times Dravel's find through a 3.9 GiB file of random bytes in the page
# cache, beside a plain memmem scan of the same file (the limit) and, for a
# text, grep -c -F. The patterns sit in the file's last bytes and are too
# long to turn up by chance before them, so every run reads the whole file.
#
#   bench/dravel/find_speed.sh BUILD_DIR [RUNS]
#
# BUILD_DIR holds bin/dravel_find_bench. Each case runs RUNS times (3 by
# default); the table shows the fastest. The file is made in a fresh folder
# under /tmp (3.9 GiB of disk) and deleted at exit.
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [RUNS]" >&2; exit 2; }
bench=$(realpath "$1")/bin/dravel_find_bench
runs=${2:-3}
[ -x "$bench" ] || { echo "no $bench" >&2; exit 2; }
command -v openssl >/dev/null || { echo "needs openssl for the random data" >&2; exit 2; }

work=$(mktemp -d /tmp/dravel-find.XXXXXX)
trap 'rm -rf "$work"' EXIT
file=$work/random-3.9g
size=$((39 * 1073741824 / 10))
tail_hex="8B 45 08 C3 90 CC E8 11 22 33 44 8B 45 F8 C3"
tail_text="Dravel finds this"

echo "making $file ..." >&2
# head ends the stream early, so openssl's broken pipe is expected.
(set +o pipefail
 openssl enc -aes-128-ctr -pass pass:find -nosalt -pbkdf2 -in /dev/zero 2>/dev/null | head -c $((size - 64)) > "$file")
{ printf '%b' "$(printf '\\x%s' $tail_hex)"; printf '\n%s\n' "$tail_text"; } >> "$file"
truncate -s "$size" "$file"
cat "$file" > /dev/null
cat "$file" > /dev/null

best() {  # best COMMAND...: the fastest wall time of RUNS runs, and the last output
    local fastest="" out
    for _ in $(seq "$runs"); do
        local start end
        start=$(date +%s.%N)
        out=$("$@")
        end=$(date +%s.%N)
        fastest=$(echo "$start $end ${fastest:-999}" | awk '{t = $2 - $1; print (t < $3 ? t : $3)}')
    done
    echo "$fastest|$out"
}

row() {  # row CASE TOOL COMMAND...
    local result seconds out
    result=$(best "${@:3}")
    seconds=${result%%|*}
    out=${result#*|}
    printf '| %s | %s | %.2f s | %.2f GB/s | %s |\n' "$1" "$2" "$seconds" \
        "$(echo "$size $seconds" | awk '{print $1 / $2 / 1e9}')" "$(echo "$out" | cut -d' ' -f1)"
}

echo "| pattern | tool | wall (best of $runs) | throughput | first match / count |"
echo "|---|---|---|---|---|"
row "hex 8B 45 08 C3 90 CC" "Dravel's finder" "$bench" hex "$file" "8B 45 08 C3 90 CC"
row "hex 8B 45 08 C3 90 CC" "memmem (the limit)" "$bench" memmem "$file" "8B 45 08 C3 90 CC"
row "hex E8 ?? ?? ?? ?? 8B 45 F8 C3" "Dravel's finder" "$bench" hex "$file" "E8 ?? ?? ?? ?? 8B 45 F8 C3"
row "hex 8B ?? 08 ?? 90 ?? E8 ?? 22 (1-byte runs)" "Dravel's finder" "$bench" hex "$file" "8B ?? 08 ?? 90 ?? E8 ?? 22"
row "text \"$tail_text\"" "Dravel's finder" "$bench" text "$file" "$tail_text"
row "text \"$tail_text\"" "memmem (the limit)" "$bench" memmem "$file" \
    "$(printf '%s' "$tail_text" | od -An -tx1 | tr -d ' \n')"
row "text \"$tail_text\"" "grep -c -F" env LC_ALL=C grep -c -F "$tail_text" "$file"
