# shellcheck shell=bash
# Sourced by the scripts that drive a program's real window inside
# with_desktop.sh; $pid is the program's process.

# dump TITLE [atspi_dump.py options...]: the widgets of $pid's window whose
# title matches TITLE, as a flat JSON list.
# shellcheck disable=SC2154  # pid is the sourcing script's
dump() {
    local title=$1; shift
    /usr/bin/python3 "$ATSPI_DUMP" --title "$title" --flat --pid "$pid" "$@"
}

# field ROLE NAME KEY < JSON: one value of the first widget with that role and name.
field() { /usr/bin/python3 "$(dirname "$ATSPI_DUMP")/widget_field.py" "$@"; }

# click X Y: a left click at that point of the screen.
click() { xdotool mousemove --sync "$1" "$2" click 1; }
