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

# The installed stand-in lays out the host's folder in the user's data folder,
# with copies of the programs: a link would be resolved to the package's
# folder, which the programs would then take as the host's. Nothing is
# written under the prefix.
pkg=$work/pkg
state() { (cd "$pkg" && find . -printf '%p %y %s %T@\n' | LC_ALL=C sort); }
before=$(state)
host() { env -u LANG -u LC_ALL -u LC_MESSAGES -u ORBELIN_CODEPAGE -u XDG_DATA_HOME HOME="$work/home" "$@"; }
exe=$(host XDG_DATA_HOME="$work/data" "$pkg/bin/orbelin-host" --no-start dravel "$repo/samples/sample.bin")
root=$work/data/orbelin-tools/host
[ "$exe" = "$root/DRV/dravel" ] || { echo "installed orbelin-host starts $exe"; exit 1; }
same_files "installed orbelin-host" \
    "$( { host_layout; printf '%s\n' English.lng Greek.lng language.ini DRV/input.txt; } | LC_ALL=C sort)" \
    "$(files_under "$root")"
for file in $(host_layout); do
    [ ! -L "$root/$file" ] && cmp -s "$root/$file" "$pkg/lib/orbelin-tools/$file" \
        || { echo "$file in the host's folder is not a copy of the package's"; exit 1; }
done
[ "$(tr -d '\r' <"$root/language.ini")" = '"English"' ] || { echo "language.ini: $(cat "$root/language.ini")"; exit 1; }
# A changed package file is copied again; the copy is replaced, not written into.
echo changed >"$root/FAQ/faq03.rtf"
host XDG_DATA_HOME="$work/data" "$pkg/bin/orbelin-host" --no-start faq >/dev/null
cmp -s "$root/FAQ/faq03.rtf" "$pkg/lib/orbelin-tools/FAQ/faq03.rtf" || { echo "a changed copy was not renewed"; exit 1; }
# Without XDG_DATA_HOME: ~/.local/share; a Greek locale picks Greek.
exe=$(host LANG=el_GR.UTF-8 "$pkg/bin/orbelin-host" --no-start faq)
[ "$exe" = "$work/home/.local/share/orbelin-tools/host/FAQ/faq" ] || { echo "without XDG_DATA_HOME: $exe"; exit 1; }
[ "$(tr -d '\r' <"$work/home/.local/share/orbelin-tools/host/language.ini")" = '"Greek"' ] \
    || { echo "a Greek locale did not pick Greek"; exit 1; }
# A host folder inside the package's prefix is refused.
if host "$pkg/bin/orbelin-host" --root "$pkg/lib/orbelin-tools" --no-start faq 2>/dev/null; then
    echo "orbelin-host took a host folder under the prefix"; exit 1
fi
[ "$(state)" = "$before" ] || { echo "orbelin-host wrote under the prefix:"; diff <(echo "$before") <(state); exit 1; }
echo "both layouts as expected"
