#!/usr/bin/env bash
# The host stand-in installs the programs with the install rule and adds only
# the host's own files and the hand-off files of the program it starts.
set -euo pipefail
build=$1 repo=$2
source "$repo/tests/packaging/layout.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sample=$(realpath "$repo/samples/sample.bin")
base=$(realpath "$repo/samples/compare/base.bin")
other=$(realpath "$repo/samples/compare/other.bin")

# program|its hand-off file|what that file holds
cases="dravel|DRV/input.txt|\"$sample\"
compare|plugins/out.dat|\"$base\" \"$other\"
faq||"
while IFS='|' read -r program handoff content; do
    root="$work/$program"
    case "$program" in
        dravel) set -- "$sample" ;;
        compare) set -- "$base" "$other" ;;
        faq) set -- ;;
    esac
    exe=$("$repo/tools/host/orbelin-host" --root "$root" --build "$build" --no-start "$program" "$@")
    case "$exe" in "$root"/???/"$program") ;; *) echo "$program: started as $exe"; exit 1 ;; esac
    expected=$( { host_layout; printf '%s\n' English.lng Greek.lng language.ini $handoff; } | LC_ALL=C sort)
    same_files "orbelin-host $program" "$expected" "$(files_under "$root")"
    if [ -n "$handoff" ]; then
        found=$(tr -d '\r' <"$root/$handoff" | paste -sd ' ')
        [ "$found" = "$content" ] || { echo "$handoff holds: $found"; exit 1; }
    fi
done <<<"$cases"
echo "the stand-in's folders as expected"
