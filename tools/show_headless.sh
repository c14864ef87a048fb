#!/usr/bin/env bash
# Inside a private X display: starts a program through the host stand-in,
# waits for its window, saves a screenshot to $ORBELIN_SHOT and, for Dravel,
# prints the first page as text. Then ends the program.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$1; shift
language=${ORBELIN_LANGUAGE:-English}
ORBELIN_SHOT=${ORBELIN_SHOT:-$PWD/build/screenshots/$program-${language,,}.png}
mkdir -p "$(dirname "$ORBELIN_SHOT")"

tools/host/orbelin-host --language "$language" "$program" "$@" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

case "$program" in
    dravel) title=' - \[' ;;
    compare) title=' - Orbelin$' ;;
    *) title='.' ;;
esac
wid=""
for _ in $(seq 150); do
    wid=$(xdotool search --onlyvisible --pid "$pid" --name "$title" 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    kill -0 "$pid" 2>/dev/null || { echo "$program ended before showing its window" >&2; exit 1; }
    sleep 0.2
done
[ -n "$wid" ] || { echo "$program showed no window" >&2; exit 1; }
sleep 1
import -window root "$ORBELIN_SHOT"
echo "Window: $(xdotool getwindowname "$wid")"
echo "Screenshot: $ORBELIN_SHOT"

if [ "$program" = dravel ]; then
    echo "First page:"
    /usr/bin/python3 "$ATSPI_DUMP" --title "$title" --flat --max-rows 1000 --timeout 20 |
        /usr/bin/python3 tests/desktop/widget_field.py --table
fi
