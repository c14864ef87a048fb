#!/usr/bin/env bash
# Builds the Debian package, checks what it holds and what it depends on, and
# has lintian check it: any error, warning or hardening tag fails.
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
# The libraries, and the fonts the windows are laid out for.
for needed in libqt6widgets6 fonts-liberation2 fonts-wine; do
    case ", $depends," in *", $needed"[\ ,]*) ;; *) echo "Depends lacks $needed: $depends"; exit 1 ;; esac
done

report=$(lintian -I --pedantic "$deb" 2>&1 || true)
echo "${report:-lintian: nothing to report}"
if grep -q '^[EW]:' <<<"$report"; then
    echo "lintian reports errors or warnings"
    exit 1
fi
# Built with the usual hardening: fortified calls, relro, bind now, PIE.
if grep -q ' hardening-' <<<"$report"; then
    echo "lintian finds a program built without hardening"
    exit 1
fi
