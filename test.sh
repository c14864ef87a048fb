#!/usr/bin/env bash
# Builds everything, checks the conventions (tools/lint.sh) and runs every
# test: all tests of the normal build (windows offscreen and under Xvfb), then
# the plain C++ core under AddressSanitizer and UndefinedBehaviorSanitizer
# with the fuzz smoke runs. With ORBELIN_WINDOWS=1 it also cross-compiles the
# cores, the command-line tools and their tests for Windows (build-windows/)
# and runs those tests under Wine.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
orbelin_install_packages
orbelin_build
windows=${ORBELIN_WINDOWS:-0}
if [ "$windows" = 1 ]; then
    orbelin_install_packages "$ORBELIN_WINDOWS_PACKAGES"
    orbelin_build_windows
fi

CC=clang CXX=clang++ cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug \
    -DORBELIN_SANITIZE=ON -DORBELIN_QT=OFF -DORBELIN_BENCH=OFF >/dev/null
cmake --build build-san -j"$(nproc)"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
status=0
# The lint runs beside the main build's tests, which spend much of their time
# waiting on real windows; it reports before the sanitizer build's tests.
nice -n 10 tools/lint.sh build > build/lint.log 2>&1 &
lint=$!
echo "== main build =="
ctest --test-dir build --output-on-failure -j2 || status=1
echo "== lint =="
wait "$lint" || status=1
cat build/lint.log
echo "== sanitizer build =="
ctest --test-dir build-san --output-on-failure -j2 || status=1
if [ "$windows" = 1 ]; then
    echo "== Windows build, under Wine =="
    ctest --test-dir build-windows --output-on-failure -j2 || status=1
fi
exit $status
