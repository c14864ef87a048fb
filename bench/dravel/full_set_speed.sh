#!/usr/bin/env bash
# Times dravel-list in the period set and in the full set (--full) beside the
# Zydis decode+format harness on the same file of real 32-bit code, in one run
# side by side; prints wall and CPU times (user + sys, each the best of RUNS),
# peak memory and the ratios the full set is held to: at most 1.3 times the
# period set's time, at most half of the harness's, peak memory within 1 MiB
# of the period set's. On a shared machine the CPU times are the steadier.
#
#   bench/dravel/full_set_speed.sh BUILD_DIR [SIZE_MB] [RUNS]
#
# The code is the .text of Debian's i386 libc (libc6-i386), repeated to about
# SIZE_MB megabytes (default 26). Output goes to /dev/null.
set -euo pipefail

build=${1:?usage: full_set_speed.sh BUILD_DIR [SIZE_MB] [RUNS]}
sizeMb=${2:-26}
runs=${3:-3}
# shellcheck source=bench/dravel/libc_code.sh
source "$(dirname "$0")/libc_code.sh"

dravelList=$(find_tool "$build" dravel-list)
zydisList=$(find_tool "$build" zydis_list)
[[ -n $dravelList ]] || { echo "no dravel-list under $build" >&2; exit 2; }
[[ -n $zydisList ]] || { echo "no zydis_list under $build" >&2; exit 2; }
make_code $((sizeMb * 1000 * 1000))

# name | command (the file is appended)
tools=(
    "period|$dravelList"
    "full|$dravelList --full"
    "zydis|$zydisList"
)
lower() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }
declare -A wall cpu peak rows
for entry in "${tools[@]}"; do
    IFS='|' read -r name command <<< "$entry"
    bestWall="" bestCpu=""
    for ((run = 0; run < runs; ++run)); do
        # shellcheck disable=SC2086
        /usr/bin/time -f '%e %U %S %M' -o "$work/time.txt" $command "$work/code.bin" > /dev/null
        read -r seconds user system kib < "$work/time.txt"
        bestWall=$(lower "$seconds" "$bestWall")
        bestCpu=$(lower "$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')" "$bestCpu")
        peak[$name]=$kib
    done
    wall[$name]=$bestWall
    cpu[$name]=$bestCpu
    # shellcheck disable=SC2086
    rows[$name]=$($command "$work/code.bin" | wc -l)
done

printf '%-8s %8s %8s %12s %14s\n' set "wall s" "CPU s" rows "peak RSS KiB"
for entry in "${tools[@]}"; do
    name=${entry%%|*}
    printf '%-8s %8s %8s %12s %14s\n' "$name" "${wall[$name]}" "${cpu[$name]}" "${rows[$name]}" "${peak[$name]}"
done
echo
for kind in wall cpu; do
    declare -n times=$kind
    awk -v k="$kind" -v f="${times[full]}" -v p="${times[period]}" -v z="${times[zydis]}" 'BEGIN {
        printf "%-4s full / period: %.2f (at most 1.3), full / Zydis harness: %.2f (at most 0.5)\n", k,
            (p > 0 ? f / p : 0), (z > 0 ? f / z : 0)
    }'
done
awk -v f="${peak[full]}" -v p="${peak[period]}" \
    'BEGIN { printf "full - period peak memory: %+.2f MiB (within 1 MiB)\n", (f - p) / 1024 }'
