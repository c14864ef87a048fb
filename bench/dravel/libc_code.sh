# shellcheck shell=bash
# Sourced by the peer-timing scripts: finds their tools under a build folder and
# makes one large file of real 32-bit code, the .text of Debian's i386 libc
# (libc6-i386) repeated, in a folder deleted at exit.

library=${DRAVEL_BENCH_LIBRARY:-/usr/lib32/libc.so.6}

# find_tool BUILD_DIR NAME: the first executable NAME under BUILD_DIR, or nothing.
find_tool() { find "$1" -type f -name "$2" -perm -u+x 2>/dev/null | head -n 1; }

# make_code BYTES: $work/code.bin, whole copies of the .text up to at least BYTES;
# sets work and codeSize and prints what the input is.
make_code() {
    [[ -r $library ]] || { echo "no $library (install libc6-i386)" >&2; exit 2; }
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    objcopy -O binary --only-section=.text "$library" "$work/text.bin"
    local textSize copies i
    textSize=$(stat -c %s "$work/text.bin")
    copies=$(( ($1 + textSize - 1) / textSize ))
    for ((i = 0; i < copies; ++i)); do cat "$work/text.bin"; done > "$work/code.bin"
    codeSize=$(stat -c %s "$work/code.bin")
    printf 'input: %s .text (%d bytes) x %d = %d bytes\n\n' "$library" "$textSize" "$copies" "$codeSize"
}
