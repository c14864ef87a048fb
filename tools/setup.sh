#!/usr/bin/env bash
# Installs what the build, the programs and the tests need (only what is
# missing), then configures and builds build/. Sourced by run.sh, test.sh and
# tools/screenshots.sh; nothing is installed, built or created until they call
# its functions.
set -euo pipefail

ORBELIN_PACKAGES="cmake make g++ clang libclang-rt-14-dev clang-format clang-tidy pkg-config python3
  qt6-base-dev qt6-l10n-tools qt6-translations-l10n libxcb1-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 fonts-wine fontconfig poppler-utils
  xvfb xauth xdotool x11-utils xclip imagemagick openbox
  dbus dbus-x11 at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-gi
  nasm binutils libzydis-dev libc6-i386
  dpkg-dev file lintian"

# The Windows build of the cores, the tools and their tests (ORBELIN_WINDOWS=1
# ./test.sh): the MinGW-w64 cross compiler, GoogleTest's sources and Wine to
# run the tests. Installed only when that build is asked for.
ORBELIN_WINDOWS_PACKAGES="g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev googletest wine64"

# The files ./run.sh opens when given none, relative to the repository.
ORBELIN_DRAVEL_SAMPLE=samples/showcase.bin
ORBELIN_COMPARE_SAMPLES=(samples/compare/base.bin samples/compare/other.bin)

# orbelin_install_packages [PACKAGES]: ORBELIN_PACKAGES when none are named.
orbelin_install_packages() {
    local missing
    missing=$(for p in ${1:-$ORBELIN_PACKAGES}; do dpkg -s "$p" >/dev/null 2>&1 || echo "$p"; done)
    [ -z "$missing" ] && return 0
    echo "Installing: $(echo $missing)"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -q
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q -o DPkg::Lock::Timeout=300 \
        --no-install-recommends $missing
}

# orbelin_build [TARGET...]: the given targets, or everything when none is
# named. Also gives the programs started afterwards a private runtime folder
# if the session has none.
orbelin_build() {
    export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$ORBELIN_ROOT/build/xdg-runtime}
    mkdir -p -m 700 "$XDG_RUNTIME_DIR" 2>/dev/null || true
    cmake -S "$ORBELIN_ROOT" -B "$ORBELIN_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$ORBELIN_ROOT/build" -j"$(nproc)" ${1:+--target "$@"}
}

# Debian ships no MinGW build of Zydis: the Windows build compiles its decoder
# from Debian's own source package, of the version libzydis-dev has, fetched
# once into build-windows/zydis-source/ (cmake/zydis_mingw.cmake builds it).
# apt-get source needs deb-src entries: the system's own URIs, suites and
# keyring, in a file of ours.
orbelin_zydis_source() {
    local dir=$ORBELIN_ROOT/build-windows/zydis-source
    local version
    version=$(dpkg-query -W -f='${source:Version}' libzydis-dev)
    compgen -G "$dir/zydis_${version%%-*}.orig.tar.gz" >/dev/null && return 0
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    if ! apt-get source --download-only --print-uris "zydis=$version" >/dev/null 2>&1; then
        if [ -e /etc/apt/sources.list.d/debian.sources ]; then
            sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
                $sudo tee /etc/apt/sources.list.d/orbelin-deb-src.sources >/dev/null
        else
            sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $sudo tee /etc/apt/sources.list.d/orbelin-deb-src.list >/dev/null
        fi
        $sudo apt-get update -q
    fi
    mkdir -p "$dir"
    (cd "$dir" && apt-get source --download-only -q "zydis=$version")
}

# Cross-compiles build-windows/ (the CMake preset "windows"); its same-output
# test compares the tools with those of build/, built before.
orbelin_build_windows() {
    orbelin_zydis_source
    cmake --preset windows -S "$ORBELIN_ROOT" -DORBELIN_LINUX_TOOLS="$ORBELIN_ROOT/build/bin" >/dev/null
    cmake --build "$ORBELIN_ROOT/build-windows" -j"$(nproc)"
}

ORBELIN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export ORBELIN_ROOT
