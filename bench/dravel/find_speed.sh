#!/usr/bin/env bash
# Times Dravel's find through two files in the page cache, beside a plain
# memmem scan of the same reads (the limit) and, for a text, grep -c -F:
# random bytes, and real code (the i386 C library, repeated). The patterns
# sit in each file's last bytes and are too long to turn up by chance before
# them, so every run reads the whole file.
#
#   bench/dravel/find_speed.sh BUILD_DIR [RUNS] [GIB]
#
# BUILD_DIR holds bin/dravel_find_bench. Each case runs RUNS times (3 by
# default), the finder and memmem one after the other; the table shows the
# fastest wall of each and the median of the paired ratios finder / memmem
# (below 1: the finder is faster), which a busy machine disturbs less than
# the walls. The files, GIB large each (3.9 by default), are made in a fresh
# folder under /tmp, written whole (no holes), and deleted at exit.
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [RUNS] [GIB]" >&2; exit 2; }
bench=$(realpath "$1")/bin/dravel_find_bench
runs=${2:-3}
size=$(awk -v g="${3:-3.9}" 'BEGIN { printf "%d", g * 1073741824 }')
[ -x "$bench" ] || { echo "no $bench" >&2; exit 2; }
command -v openssl >/dev/null || { echo "needs openssl for the random data" >&2; exit 2; }
code=""
for candidate in /usr/lib/i386-linux-gnu/libc.so.6 /usr/lib32/libc.so.6 /usr/lib/x86_64-linux-gnu/libc.so.6; do
    [ -s "$candidate" ] && { code=$candidate; break; }
done
[ -n "$code" ] || { echo "no C library to take code from" >&2; exit 2; }

work=$(mktemp -d /tmp/dravel-find.XXXXXX)
trap 'rm -rf "$work"' EXIT
tail_hex="8B 45 08 C3 90 CC E8 11 22 33 44 8B 45 F8 C3"
tail_text="Dravel finds this"

finish() {  # finish FILE: the patterns at the end, the size exact, the file in the page cache
    { printf '%b' "$(printf '\\x%s' $tail_hex)"; printf '\n%s\n' "$tail_text"; } >> "$1"
    truncate -s "$size" "$1"
    cat "$1" > /dev/null
    cat "$1" > /dev/null
}
echo "making the files in $work ..." >&2
# head ends the streams early, so a broken pipe is expected.
(set +o pipefail
 openssl enc -aes-128-ctr -pass pass:find -nosalt -pbkdf2 -in /dev/zero 2>/dev/null | head -c $((size - 64)) > "$work/random"
 while cat "$code"; do :; done 2>/dev/null | head -c $((size - 64)) > "$work/code")
finish "$work/random"
finish "$work/code"

seconds() { "$@" | awk '{ print $2 }'; }

# row FILE CASE MODE PATTERN [MEMMEM_HEX]: the finder's best wall, and with
# MEMMEM_HEX memmem's and the median paired ratio.
row() {
    local file=$1 case=$2 mode=$3 pattern=$4 needle=${5:-} finder=() limit=() ratios=()
    for _ in $(seq "$runs"); do
        finder+=("$(seconds "$bench" "$mode" "$file" "$pattern")")
        if [ -n "$needle" ]; then
            limit+=("$(seconds "$bench" memmem "$file" "$needle")")
            ratios+=("$(echo "${finder[-1]} ${limit[-1]}" | awk '{ printf "%.3f", $1 / $2 }')")
        fi
    done
    local best median="" memmem_best=""
    best=$(printf '%s\n' "${finder[@]}" | sort -g | head -n 1)
    if [ -n "$needle" ]; then
        memmem_best=$(printf '%s\n' "${limit[@]}" | sort -g | head -n 1)
        median=$(printf '%s\n' "${ratios[@]}" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }')
    fi
    printf '| %s | %s | %.2f GB/s | %s | %s |\n' "$(basename "$file")" "$case" "$(echo "$size $best" | awk '{ print $1 / $2 / 1e9 }')" \
        "${memmem_best:+$(echo "$size $memmem_best" | awk '{ printf "%.2f GB/s", $1 / $2 / 1e9 }')}" "$median"
}

hex() { printf '%s' "$1" | tr -d ' ?'; }
text_hex=$(printf '%s' "$tail_text" | od -An -tx1 | tr -d ' \n')
echo "| file | pattern | Dravel's finder (best of $runs) | memmem (best of $runs) | paired ratio (median) |"
echo "|---|---|---|---|---|"
for file in "$work/random" "$work/code"; do
    row "$file" "hex 8B 45 08 C3 90 CC" hex "8B 45 08 C3 90 CC" "$(hex "8B 45 08 C3 90 CC")"
    row "$file" "hex E8 ?? ?? ?? ?? 8B 45 F8 C3" hex "E8 ?? ?? ?? ?? 8B 45 F8 C3"
    row "$file" "hex 8B ?? 08 ?? 90 ?? E8 ?? 22" hex "8B ?? 08 ?? 90 ?? E8 ?? 22"
    row "$file" "text \"$tail_text\"" text "$tail_text" "$text_hex"
done
echo
echo "grep -c -F \"$tail_text\" (wall, one run each):"
for file in "$work/random" "$work/code"; do
    start=$(date +%s.%N)
    LC_ALL=C grep -c -F "$tail_text" "$file" >/dev/null || true
    end=$(date +%s.%N)
    echo "$(basename "$file"): $(echo "$start $end $size" | awk '{ printf "%.2f GB/s", $3 / ($2 - $1) / 1e9 }')"
done
