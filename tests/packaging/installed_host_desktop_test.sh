#!/usr/bin/env bash
# The package's stand-in as a new user meets it: `orbelin-host dravel /bin/ls`
# shows the listing, and the menu entry's `orbelin-host --ask dravel` asks for
# the file and then shows it; the package's folders stay as installed.
#   installed_host_desktop_test.sh BUILD REPO
set -euo pipefail
build=$1 repo=$2
work=$(mktemp -d)
trap 'kill ${pid:-} 2>/dev/null || true; rm -rf "$work"' EXIT
pkg=$work/pkg
cmake --install "$build" --prefix "$pkg" --component debian >/dev/null
before=$(cd "$pkg" && find . -printf '%p %y %s %T@\n' | LC_ALL=C sort)
export HOME=$work/home XDG_DATA_HOME=$work/data
unset ORBELIN_CODEPAGE LANGUAGE
export LANG=C.UTF-8 LC_ALL=C.UTF-8

target=$(realpath /bin/ls)
expected=$("$pkg/bin/dravel-list" --page-rows 3 "$target" | sed -n 1,3p | cut -f 1-3)
# first_rows: the offset, bytes and mnemonic of the first three rows of the shown page.
first_rows() {
    /usr/bin/python3 "$ATSPI_DUMP" --title " - \\[$target\\]\$" --flat --max-rows 1000 --timeout 30 \
        --wait-text 0000:0000 | /usr/bin/python3 "$(dirname "$ATSPI_DUMP")/widget_field.py" --table |
        sed -n 2,4p | cut -f 1-3
}
end_program() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

"$pkg/bin/orbelin-host" dravel /bin/ls & pid=$!
shown=$(first_rows) || { echo "orbelin-host dravel /bin/ls showed no listing"; exit 1; }
[ "$shown" = "$expected" ] || { printf 'shown:\n%s\nexpected:\n%s\n' "$shown" "$expected"; exit 1; }
end_program

# From the menu: no file, so a file dialog asks for it.
"$pkg/bin/orbelin-host" --ask dravel & pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Choose the file for Dravel$' | head -n 1) \
    || { echo "no file dialog"; exit 1; }
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
xdotool type --delay 20 "$target"
xdotool key Return
shown=$(first_rows) || { echo "the file chosen in the dialog is not listed"; exit 1; }
[ "$shown" = "$expected" ] || { printf 'shown:\n%s\nexpected:\n%s\n' "$shown" "$expected"; exit 1; }
end_program

after=$(cd "$pkg" && find . -printf '%p %y %s %T@\n' | LC_ALL=C sort)
[ "$after" = "$before" ] || { echo "written under the package's prefix:"; diff <(echo "$before") <(echo "$after"); exit 1; }
echo "installed stand-in: ok"
