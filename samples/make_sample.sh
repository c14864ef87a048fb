#!/usr/bin/env bash
# Rebuilds sample.bin: the .text of sample.c compiled for i386.
set -euo pipefail
cd "$(dirname "$0")"
clang -m32 -O2 -fno-pic -fno-stack-protector -ffreestanding -c sample.c -o /tmp/orbelin-sample.o
objcopy -O binary --only-section=.text /tmp/orbelin-sample.o sample.bin
rm -f /tmp/orbelin-sample.o
