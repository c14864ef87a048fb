#!/usr/bin/env bash
# Builds everything, checks the conventions (tools/lint.sh) and runs every
# test: first the plain C++ core under AddressSanitizer and
# UndefinedBehaviorSanitizer with the fuzz smoke runs, then all tests of the
# normal build (windows offscreen and under Xvfb).
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
orbelin_install_packages
orbelin_build

CC=clang CXX=clang++ cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug \
    -DORBELIN_SANITIZE=ON -DORBELIN_QT=OFF -DORBELIN_BENCH=OFF >/dev/null
cmake --build build-san -j"$(nproc)"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
status=0
echo "== lint =="
tools/lint.sh build || status=1
echo "== sanitizer build =="
ctest --test-dir build-san --output-on-failure -j2 || status=1
echo "== main build =="
ctest --test-dir build --output-on-failure -j2 || status=1
exit $status
