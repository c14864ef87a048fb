#!/usr/bin/env bash
# Times Dravel and dravel-list on large files: 1 GiB and 3.9 GiB of random
# bytes, the same sizes sparse (zeros, no disk space), the largest file listed
# (4 GiB less one byte, sparse), and an empty file to compare memory with.
#
#   bench/dravel/large_files.sh [--quick] BUILD_DIR [BUILD_DIR...]
#
# Each BUILD_DIR holds bin/dravel_window_timing and bin/dravel-list; give an
# older build beside this one for a side-by-side. The window, offscreen:
# showing it to the first page, one activation of the unchanged file, key a
# after it, the whole run and its peak memory. dravel-list: the first page
# (--page-rows 45) and, unless --quick, the whole listing into /dev/null,
# each with its peak memory. The files are made in a fresh folder under /tmp
# (about 5 GiB of disk), warm in the page cache when timed, deleted at exit.
set -euo pipefail

quick=0
if [ "${1:-}" = --quick ]; then
    quick=1
    shift
fi
[ $# -ge 1 ] || { echo "usage: $0 [--quick] BUILD_DIR [BUILD_DIR...]" >&2; exit 2; }
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
builds=()
for build in "$@"; do
    build=$(realpath "$build")
    if [ ! -x "$build/bin/dravel_window_timing" ] || [ ! -x "$build/bin/dravel-list" ]; then
        echo "no bin/dravel_window_timing or bin/dravel-list under $build" >&2
        exit 2
    fi
    builds+=("$build")
done
command -v openssl >/dev/null || { echo "needs openssl for the random data" >&2; exit 2; }

work=$(mktemp -d /tmp/dravel-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
# An install folder as the host lays it out; input.txt names each file in turn.
mkdir "$work/DRV" "$work/xdg"
chmod 700 "$work/xdg"
export XDG_RUNTIME_DIR=$work/xdg QT_QPA_PLATFORM=offscreen
cp "$source_dir/tools/host/lang/English.lng" "$work/"
printf '"English"\r\n' > "$work/language.ini"

gib=1073741824
random_file() {  # random_file NAME BYTES SEED
    # head ends the stream early, so openssl's broken pipe is expected.
    (set +o pipefail
     openssl enc -aes-128-ctr -pass pass:"$3" -nosalt -pbkdf2 -in /dev/zero 2>/dev/null | head -c "$2" > "$work/$1")
}
sparse_file() {  # sparse_file NAME BYTES
    : > "$work/$1"
    truncate -s "$2" "$work/$1"
}

echo "making the files in $work ..."
: > "$work/empty"
random_file random-1g "$gib" one
sparse_file sparse-1g "$gib"
random_file random-3.9g $((39 * gib / 10)) two
sparse_file sparse-3.9g $((39 * gib / 10))
sparse_file sparse-4g-1 $((4 * gib - 1))
files=(empty random-1g sparse-1g random-3.9g sparse-3.9g sparse-4g-1)

# Runs a command with its output into the file given; prints "wall_seconds peak_MiB".
timed() {  # timed OUT COMMAND...
    local out=$1
    shift
    /usr/bin/time -o "$work/time.txt" -f '%e %M' "$@" > "$out"
    awk '{ printf "%s %.1f", $1, $2 / 1024 }' "$work/time.txt"
}

declare -A emptyPeak
printf '\n%-12s %-22s | %11s %11s %8s %7s %9s %9s | %9s %9s' file build "first pg" activation "key a" "run s" "peak MiB" "+empty" \
    "list 1pg" "peak MiB"
[ $quick = 1 ] || printf ' %9s %9s' "list all" "peak MiB"
printf '\n'
for file in "${files[@]}"; do
    printf '"%s"\r\n' "$work/$file" > "$work/DRV/input.txt"
    for build in "${builds[@]}"; do
        label=${build#"$source_dir"/}
        read -r runSeconds peak <<< "$(timed "$work/out.txt" "$build/bin/dravel_window_timing" "$work/DRV")"
        firstPage=$(awk '$1 == "first_page_ms" { print $2 }' "$work/out.txt")
        activation=$(awk '$1 == "activation_ms" { print $2 }' "$work/out.txt")
        nextPage=$(awk '$1 == "next_page_ms" { print $2 }' "$work/out.txt")
        [ "$file" = empty ] && emptyPeak[$build]=$peak
        above=$(awk -v p="$peak" -v e="${emptyPeak[$build]}" 'BEGIN { printf "%.1f", p - e }')
        read -r listSeconds listPeak <<< "$(timed /dev/null "$build/bin/dravel-list" --page-rows 45 "$work/$file")"
        printf '%-12s %-22s | %8s ms %8s ms %5s ms %7s %9s %9s | %7s s %9s' "$file" "$label" "$firstPage" "$activation" \
            "$nextPage" "$runSeconds" "$peak" "$above" "$listSeconds" "$listPeak"
        if [ $quick = 0 ]; then
            read -r allSeconds allPeak <<< "$(timed /dev/null "$build/bin/dravel-list" "$work/$file")"
            printf ' %7s s %9s' "$allSeconds" "$allPeak"
        fi
        printf '\n'
    done
done
