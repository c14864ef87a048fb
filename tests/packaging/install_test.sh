#!/usr/bin/env bash
# A plain install gives the host's folder and nothing else; the package's
# component gives its own layout, with tools that run from there.
set -euo pipefail
build=$1 repo=$2
source "$repo/tests/packaging/layout.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/host" >/dev/null
same_files "cmake --install" "$(host_layout | LC_ALL=C sort)" "$(files_under "$work/host")"
for program in DRV/dravel CMP/compare FAQ/faq; do
    [ -x "$work/host/$program" ] || { echo "$program is not executable"; exit 1; }
    links_resolve "$work/host/$program"
done

cmake --install "$build" --prefix "$work/pkg" --component debian >/dev/null
same_files "--component debian" "$(package_layout)" "$(files_under "$work/pkg")"
"$work/pkg/bin/dravel-list" --page-rows 2 "$repo/samples/sample.bin" >"$work/pages.txt"
[ "$(tail -n 1 "$work/pages.txt")" = "=	00000002" ] || { echo "installed dravel-list:"; cat "$work/pages.txt"; exit 1; }
"$work/pkg/bin/compare-list" "$repo/samples/sample.bin" "$repo/samples/sample.bin" >"$work/same.txt"
[ ! -s "$work/same.txt" ] || { echo "installed compare-list lists a file against itself:"; head "$work/same.txt"; exit 1; }
echo "both layouts as expected"
