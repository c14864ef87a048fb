#!/usr/bin/env bash
# Times dravel-list on a large file of real 32-bit code beside objdump, ndisasm
# and a Zydis harness; prints instructions per second, ratios and peak memory.
#
#   bench/dravel/compare_peers.sh BUILD_DIR [SIZE_MB]
#
# BUILD_DIR holds tools/dravel_list/dravel-list and bench/dravel/zydis_list (the
# latter is optional). The code is the .text of Debian's i386 libc (libc6-i386),
# repeated to about SIZE_MB megabytes (default 24). Each tool's output goes to
# /dev/null in the timed run; its instructions are counted in a second, untimed run.
set -euo pipefail

build=${1:?usage: compare_peers.sh BUILD_DIR [SIZE_MB]}
sizeMb=${2:-24}
# shellcheck source=bench/dravel/libc_code.sh
source "$(dirname "$0")/libc_code.sh"

dravelList=$(find_tool "$build" dravel-list)
zydisList=$(find_tool "$build" zydis_list)
[[ -n $dravelList ]] || { echo "no dravel-list under $build" >&2; exit 2; }
make_code $((sizeMb * 1024 * 1024))

# name | command (the file is appended) | awk program counting its listed instructions
# (objdump's byte-only continuation lines and ndisasm's "-" lines are not instructions).
tools=(
    "dravel-list|$dravelList|{ n++ } END { print n+0 }"
    "objdump|objdump -D -b binary -m i386 -M intel|/^ *[0-9a-f]+:\t[^\t]*\t/ { n++ } END { print n+0 }"
    "ndisasm|ndisasm -b 32|/^[0-9A-F]+  / { n++ } END { print n+0 }"
)
[[ -n $zydisList ]] && tools+=("zydis|$zydisList|!/\tdb\$/ { n++ } END { print n+0 }")

declare -A seconds instructions rate peak
for entry in "${tools[@]}"; do
    IFS='|' read -r name command counter <<< "$entry"
    # shellcheck disable=SC2086
    /usr/bin/time -v $command "$work/code.bin" > /dev/null 2> "$work/time.txt"
    seconds[$name]=$(awk -F': ' '/User time/ { u = $2 } /System time/ { s = $2 } END { printf "%.2f", u + s }' "$work/time.txt")
    peak[$name]=$(awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$work/time.txt")
    # shellcheck disable=SC2086
    instructions[$name]=$($command "$work/code.bin" | awk "$counter")
    rate[$name]=$(awk -v n="${instructions[$name]}" -v t="${seconds[$name]}" 'BEGIN { printf "%.0f", (t > 0 ? n / t : 0) }')
done

printf '%-12s %10s %14s %16s %10s %14s\n' tool "cpu s" instructions "instructions/s" "MB/s" "peak RSS MiB"
for entry in "${tools[@]}"; do
    name=${entry%%|*}
    printf '%-12s %10s %14s %16s %10s %14s\n' "$name" "${seconds[$name]}" "${instructions[$name]}" "${rate[$name]}" \
        "$(awk -v b="$codeSize" -v t="${seconds[$name]}" 'BEGIN { printf "%.1f", (t > 0 ? b / t / 1048576 : 0) }')" \
        "${peak[$name]}"
done
echo
for entry in "${tools[@]:1}"; do
    name=${entry%%|*}
    awk -v d="${rate[dravel-list]}" -v p="${rate[$name]}" -v n="$name" \
        'BEGIN { printf "dravel-list / %-8s %6.2fx instructions per second\n", n, (p > 0 ? d / p : 0) }'
    awk -v d="${seconds[dravel-list]}" -v p="${seconds[$name]}" -v n="$name" \
        'BEGIN { printf "%-8s / dravel-list %6.2fx time for the same bytes\n", n, (d > 0 ? p / d : 0) }'
done
fasterPeer=$(awk -v a="${rate[objdump]}" -v b="${rate[ndisasm]}" 'BEGIN { print (a > b ? a : b) }')
awk -v d="${rate[dravel-list]}" -v p="$fasterPeer" \
    'BEGIN { printf "dravel-list / faster of objdump and ndisasm: %.2fx (target 3x)\n", (p > 0 ? d / p : 0) }'
awk -v m="${peak[dravel-list]}" -v b="$codeSize" \
    'BEGIN { printf "dravel-list peak memory: %.1f MiB for a %.1f MiB file (limit: file + 16 MiB)\n", m, b / 1048576 }'
