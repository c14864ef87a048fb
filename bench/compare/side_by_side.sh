#!/usr/bin/env bash
# Times compare-list beside `cmp -l` on pairs of large files held in the page
# cache, and prints throughput, the ratio and peak memory.
#   bench/compare/side_by_side.sh [BUILD_DIR] [SIZE_MIB] [RUNS]
# Each tool runs RUNS times per case (default 1); the fastest run counts.
# The files are made under a fresh folder in /tmp and deleted at exit.
set -euo pipefail

build=${1:-build}
size_mib=${2:-1024}
runs=${3:-1}
tool=$(realpath "$build")/bin/compare-list
[ -x "$tool" ] || { echo "no compare-list at $tool (build the compare-list target)" >&2; exit 2; }
command -v openssl >/dev/null || { echo "needs openssl for the random data" >&2; exit 2; }

work=$(mktemp -d /tmp/compare-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
bytes=$((size_mib * 1048576))

random_file() {  # random_file PATH SEED
    # head ends the stream early, so openssl's broken pipe is expected.
    (set +o pipefail
     openssl enc -aes-128-ctr -pass pass:"$2" -nosalt -pbkdf2 -in /dev/zero 2>/dev/null | head -c "$bytes" > "$1")
}

# A copy of base with one byte in every `step` (at a random place within
# each step) changed.
changed_copy() {  # changed_copy BASE OUT STEP
    python3 - "$1" "$2" "$3" <<'PY'
import random, sys
base, out, step = sys.argv[1], sys.argv[2], int(sys.argv[3])
data = bytearray(open(base, "rb").read())
rng = random.Random(7)
for start in range(0, len(data), step):
    i = min(start + rng.randrange(step), len(data) - 1)
    data[i] ^= 1 + rng.randrange(255)
open(out, "wb").write(data)
PY
}

echo "making ${size_mib} MiB files in $work ..."
random_file "$work/base" base
cp "$work/base" "$work/identical"
changed_copy "$work/base" "$work/diff_0.01pct" 10000
changed_copy "$work/base" "$work/diff_1pct" 100
random_file "$work/unrelated" other

warm() { cat "$@" > /dev/zero; }

# Runs one command with its output into /dev/zero (GNU cmp stops at the first
# difference when it sees /dev/null), files warm in the page cache; prints
# the fastest run's "wall_seconds cpu_seconds peak_KiB". CPU time (user +
# system) is the steadier figure on a shared machine.
timed() {
    local best="" stats
    for _ in $(seq "$runs"); do
        warm "${@: -2}"
        stats=$( { /usr/bin/time -f '%e %U %S %M' "$@" > /dev/zero; } 2>&1 >/dev/null | tail -1 ) || true
        stats=$(awk '{ printf "%s %.2f %s", $1, $2 + $3, $4 }' <<< "$stats")
        if [ -z "$best" ] || python3 -c "import sys; sys.exit(0 if float('${stats%% *}') < float('${best%% *}') else 1)"; then
            best=$stats
        fi
    done
    echo "$best"
}

gib=$(python3 -c "print($bytes / 2**30)")
echo "wall: elapsed seconds; cpu: user + system seconds; GiB/s from wall time; ratio = cmp time / compare-list time"
printf '%-13s %8s %8s %7s %9s %8s %7s %6s %9s %9s %9s\n' case "cmp wall" "cmp cpu" "GiB/s" "ours wall" "ours cpu" "GiB/s" \
    ratio "cpu ratio" "cmp MiB" "ours MiB"
for other in identical diff_0.01pct diff_1pct unrelated; do
    read -r cmp_s cmp_cpu cmp_kib <<< "$(timed cmp -l "$work/base" "$work/$other")"
    read -r our_s our_cpu our_kib <<< "$(timed "$tool" "$work/base" "$work/$other")"
    python3 - "$other" "$gib" "$cmp_s" "$cmp_cpu" "$cmp_kib" "$our_s" "$our_cpu" "$our_kib" <<'PY'
import sys
name, gib, cs, cc, ck, os_, oc, ok = sys.argv[1], float(sys.argv[2]), *map(float, sys.argv[3:])
rate = lambda s: gib / max(s, 1e-3)
print(f"{name:<13} {cs:8.2f} {cc:8.2f} {rate(cs):7.2f} {os_:9.2f} {oc:8.2f} {rate(os_):7.2f} "
      f"{cs / max(os_, 1e-3):6.1f} {cc / max(oc, 1e-3):9.1f} {ck / 1024:9.1f} {ok / 1024:9.1f}")
PY
done
