#!/bin/sh
# Remakes the programs whose names the tests read, into ../exe_seeds (where
# the header fuzz target takes them as seeds too). Needs gcc with -m32
# (gcc-multilib) and the 32-bit MinGW compiler (gcc-mingw-w64-i686).
set -e
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../exe_seeds"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Position-independent (PLT entries jump through ebx) and not (through an absolute slot).
gcc -m32 -O1 -fno-inline -fno-asynchronous-unwind-tables -o "$out/names_i386_pie.elf" "$here/names.c"
gcc -m32 -O1 -fno-inline -fno-asynchronous-unwind-tables -fno-pie -no-pie -o "$out/names_i386.elf" "$here/names.c"
i686-w64-mingw32-dlltool -d "$here/partner.def" -l "$work/libpartner.a"
i686-w64-mingw32-gcc -O1 -shared -s -nostdlib -fno-asynchronous-unwind-tables -Wl,--entry,_DllMain@12 -Wl,--no-insert-timestamp \
    -o "$out/names_mingw.dll" "$here/names_dll.c" "$here/names_dll.def" "$work/libpartner.a" -lkernel32
