#!/usr/bin/env bash
# same_output.sh LINUX_BIN WINDOWS_BIN EMULATOR...
# dravel-list and compare-list built for Windows (run through EMULATOR, Wine)
# print the same bytes on standard output and standard error, and end with the
# same status, as the Linux build in LINUX_BIN, in both instruction sets: on the bundled samples, on the
# first 384 KiB of the .text of Debian's i386 libc (real compiled code), on a
# file of every byte value in two code pages, and on files that cannot be read.
set -euo pipefail
linux=$1 windows=$2
shift 2
emulator=("$@")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_dir"/samples/showcase.bin "$source_dir"/samples/sample.bin "$source_dir"/samples/full_showcase.bin "$work"/
cp "$source_dir"/samples/compare/base.bin "$source_dir"/samples/compare/other.bin "$work"/
libc=/usr/lib32/libc.so.6
objcopy -O binary --only-section=.text "$libc" "$work/libc-text.full"
head -c $((384 * 1024)) "$work/libc-text.full" > "$work/libc-text.bin"
rm "$work/libc-text.full"
# The same code with every 997th byte changed and 3 bytes inserted near the start.
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
code = bytearray(open(f"{work}/libc-text.bin", "rb").read())
for i in range(0, len(code), 997):
    code[i] ^= 0x5A
open(f"{work}/libc-text-changed.bin", "wb").write(code[:4096] + b"\x90\xCC\x90" + code[4096:])
open(f"{work}/every-byte.bin", "wb").write(bytes(range(256)))
open(f"{work}/zeros.bin", "wb").write(bytes(256))
PY
mkdir "$work/folder"
# Relative paths, so both builds are given (and print) the same text.
cd "$work"

failures=0
checks=0
same() {
    local codepage=$1 tool=$2
    shift 2
    local linux_status=0 windows_status=0
    env ORBELIN_CODEPAGE="$codepage" "$linux/$tool" "$@" > linux.out 2> linux.err || linux_status=$?
    env ORBELIN_CODEPAGE="$codepage" "${emulator[@]}" "$windows/$tool.exe" "$@" > windows.out 2> windows.err \
        || windows_status=$?
    checks=$((checks + 1))
    if [ "$linux_status" != "$windows_status" ] || ! cmp -s linux.out windows.out || ! cmp -s linux.err windows.err; then
        failures=$((failures + 1))
        echo "DIFFERENT: ORBELIN_CODEPAGE=$codepage $tool $*"
        echo "  status: Linux $linux_status, Windows $windows_status"
        cmp linux.out windows.out || true
        diff <(head -c 2000 linux.err) <(head -c 2000 windows.err) || true
    else
        echo "same: ORBELIN_CODEPAGE=$codepage $tool $* ($(wc -c < linux.out) bytes, status $linux_status)"
    fi
}

for file in showcase.bin sample.bin libc-text.bin; do
    same windows-1252 dravel-list "$file"
done
same windows-1252 dravel-list --start 1F3 libc-text.bin
# The full instruction set: Zydis as the Windows build compiles it.
for file in showcase.bin sample.bin full_showcase.bin libc-text.bin libc-text-changed.bin every-byte.bin; do
    same windows-1252 dravel-list --full "$file"
done
same windows-1252 dravel-list --full --start 1F3 libc-text.bin
same windows-1252 dravel-list --full --page-rows 45 --pages 200 libc-text.bin
same windows-1252 dravel-list --page-rows 45 --pages 200 libc-text.bin
same windows-1252 dravel-list --page-rows 1000 --pages 3 sample.bin
same windows-1252 dravel-list missing.bin
same windows-1252 dravel-list folder
same windows-1252 dravel-list --start

for options in "" --smart --reverse "--smart --reverse"; do
    # shellcheck disable=SC2086
    same windows-1252 compare-list $options base.bin other.bin
    # shellcheck disable=SC2086
    same windows-1252 compare-list $options libc-text.bin libc-text-changed.bin
done
same windows-1252 compare-list --from 100 --to 2000 libc-text-changed.bin libc-text.bin
for codepage in windows-1252 windows-1253 windows-1251 CP437; do
    same "$codepage" compare-list every-byte.bin zeros.bin
done
same windows-1252 compare-list --from 10 --to 8 base.bin other.bin
same windows-1252 compare-list base.bin missing.bin
same windows-1252 compare-list folder base.bin

echo "$checks runs compared, $failures different"
[ "$failures" -eq 0 ]
