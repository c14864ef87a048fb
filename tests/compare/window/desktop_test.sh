#!/usr/bin/env bash
# The real program through the host stand-in under a window manager: choose
# the base file, compare the two samples in smart mode, read the results list,
# copy it to the clipboard, Esc back to the selection, Esc again to end.
set -euo pipefail
build=$1 repo=$2
root=$(mktemp -d)
trap 'kill ${pid:-} 2>/dev/null || true; rm -rf "$root"' EXIT
# shellcheck source=tests/desktop/desktop_helpers.sh
source "$repo/tests/desktop/desktop_helpers.sh"

base=$(realpath "$repo/samples/compare/base.bin")
other=$(realpath "$repo/samples/compare/other.bin")
exe=$("$repo/tools/host/orbelin-host" --root "$root" --build "$build" --no-start compare "$base" "$other")
"$exe" & pid=$!

main_title='^Compare files - Orbelin$'
results_title='^Compare results - Orbelin$'

main=$(dump "$main_title" --timeout 30)
# The design size, 5985 by 3375 twips at 96 dpi: the texts fit in Tahoma's metrics.
[ "$(field dialog "" size <<<"$main")" = "399 225" ] || { echo "frmMain size: $(field dialog "" size <<<"$main")"; exit 1; }
[ "$(field combo\ box "$base" enabled <<<"$main")" = True ] || { echo "Combo1 is not enabled at start"; exit 1; }
[ "$(field push\ button Compare enabled <<<"$main")" = False ] || { echo "compare is enabled before a base file"; exit 1; }

# Combo1 has the focus: open its list and take the entry shown, the base file.
wid=$(xdotool search --pid "$pid" --name 'Compare files - Orbelin' | head -n 1)
xdotool windowactivate --sync "$wid"
xdotool key space
sleep 0.5
xdotool key Return
main=$(dump "$main_title" --timeout 20 --wait-text 00001000)
[ "$(field text "" text <<<"$main")" = 00000000 ] || { echo "Text1 after choosing: $(field text "" text <<<"$main")"; exit 1; }
[ "$(field push\ button Compare enabled <<<"$main")" = True ] || { echo "compare not enabled after choosing"; exit 1; }

read -r x y < <(field check\ box "Enable smart compare system" rect <<<"$main")
click "$x" "$y"
for _ in $(seq 25); do
    main=$(dump "$main_title" --timeout 10)
    [ "$(field check\ box "Enable smart compare system" checked <<<"$main")" = True ] && break
    sleep 0.2
done
[ "$(field check\ box "Enable smart compare system" checked <<<"$main")" = True ] || { echo "Check1 not ticked"; exit 1; }
read -r x y < <(field push\ button Compare rect <<<"$main")
click "$x" "$y"

# Smart mode lists the four inserted bytes of the other file at their own
# offsets, then the two bytes at the end and the closing lines.
results=$(dump "$results_title" --timeout 20 --wait-text "EOF met in ")
rows=$(field list "" list <<<"$results" | /usr/bin/python3 -c 'import json, sys; print("\n".join(json.load(sys.stdin)["first_rows"]))')
expected="0000:0400    4E   N
0000:0401    45   E
0000:0402    57   W
0000:0403    21   !
0000:09A4    00   .
0000:09A5    FF   ÿ

EOF met in 
$base"
[ "$rows" = "$expected" ] || { echo "results list:"; echo "$rows"; exit 1; }
if dump "$main_title" --timeout 1 >/dev/null 2>&1; then echo "frmMain still shown with the results"; exit 1; fi

# Ctrl+A, Ctrl+C in the list: the clipboard holds every line as shown.
xdotool key ctrl+a ctrl+c
for _ in $(seq 25); do
    copied=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ "$copied" = "$expected" ] && break
    sleep 0.2
done
[ "$copied" = "$expected" ] || { echo "clipboard after ctrl+a, ctrl+c:"; echo "$copied"; exit 1; }
# $(...) drops line ends: the copy's last line must keep its own.
last_byte=$(xclip -o -selection clipboard | tail -c 1 | od -An -tx1 | tr -d ' \n')
[ "$last_byte" = 0a ] || { echo "the copy's last line has no line end (last byte: $last_byte)"; exit 1; }

xdotool key Escape
main=$(dump "$main_title" --timeout 20)
if dump "$results_title" --timeout 1 >/dev/null 2>&1; then echo "Esc left the results shown"; exit 1; fi
[ "$(field combo\ box "$base" enabled <<<"$main")" = False ] || { echo "Combo1 enabled again after Back"; exit 1; }
[ "$(field check\ box "Enable smart compare system" checked <<<"$main")" = True ] || { echo "Check1 lost after Back"; exit 1; }

xdotool windowactivate --sync "$wid" key Escape
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "Esc did not end the program"; exit 1; fi
echo "desktop: ok"
