#!/usr/bin/env bash
# The real program through the host stand-in under a window manager: a link
# click opens its page, Alt+O goes back to the contents, Close ends it.
set -euo pipefail
build=$1 repo=$2
root=$(mktemp -d)
trap 'kill ${pid:-} 2>/dev/null || true; rm -rf "$root"' EXIT
# shellcheck source=tests/desktop/desktop_helpers.sh
source "$repo/tests/desktop/desktop_helpers.sh"

exe=$("$repo/tools/host/orbelin-host" --root "$root" --build "$build" --no-start faq)
"$exe" & pid=$!

title='^Frequently Asked Questions$'
last_link='I found a bug. What should I do?'

# state JSON: the shown view, then "<<", ">>" and print enabled.
state() {
    echo "links:$(field label "$last_link" visible <<<"$1") page:$(field text "" visible <<<"$1")" \
         "<<:$(field push\ button "<<" enabled <<<"$1") >>:$(field push\ button ">>" enabled <<<"$1")" \
         "print:$(field push\ button "Print..." enabled <<<"$1")"
}
contents_state="links:True page:False <<:False >>:True print:False"

form=$(dump "$title" --timeout 30)
[ "$(state "$form")" = "$contents_state" ] || { echo "start: $(state "$form")"; exit 1; }

read -r x y < <(field label "$last_link" rect <<<"$form")
click "$x" "$y"
form=$(dump "$title" --timeout 20 --wait-text "Thank you for taking the time")
# The last page: its heading first, and no next page.
heading=$(field text "" text <<<"$form")
heading=${heading%%$'\n'*}
[ "$heading" = "$last_link" ] || { echo "page heading: $heading"; exit 1; }
[ "$(state "$form")" = "links:False page:True <<:True >>:False print:True" ] || { echo "page 9: $(state "$form")"; exit 1; }

wid=$(xdotool search --pid "$pid" --name "$title" | head -n 1)
xdotool windowactivate --sync "$wid" key alt+o
for _ in $(seq 25); do
    form=$(dump "$title" --timeout 10)
    [ "$(state "$form")" = "$contents_state" ] && break
    sleep 0.2
done
[ "$(state "$form")" = "$contents_state" ] || { echo "after Alt+O: $(state "$form")"; exit 1; }

read -r x y < <(field push\ button Close rect <<<"$form")
click "$x" "$y"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "Close did not end the program"; exit 1; fi
echo "desktop: ok"
