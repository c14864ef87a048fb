#!/usr/bin/env bash
# Builds the Debian package, checks what it holds and what it depends on, and
# has lintian check it: any error fails.
set -euo pipefail
build=$1 repo=$2
source "$repo/tests/packaging/layout.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work" -G DEB >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/orbelin-tools_*.deb)

listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | LC_ALL=C sort)
same_files "dpkg-deb -c" "$(package_layout)" "$listed"
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in *libqt6widgets6*) ;; *) echo "Depends lacks Qt: $depends"; exit 1 ;; esac

report=$(lintian "$deb" 2>&1 || true)
echo "${report:-lintian: nothing to report}"
if grep -q '^E:' <<<"$report"; then
    echo "lintian reports errors"
    exit 1
fi
