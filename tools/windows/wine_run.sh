#!/usr/bin/env bash
# wine_run.sh WINE PREFIX PROGRAM [ARG...]
# Runs a Windows program under Wine in the Wine prefix PREFIX, headless and
# quiet. The first run sets the prefix up (wineboot -i, no display needed);
# runs started meanwhile wait for it.
set -euo pipefail
wine=$1 prefix=$2
shift 2
# The same ANSI code page (windows-1252) whatever the locale of the caller.
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$(dirname "$prefix")"
if [ ! -e "$prefix/.orbelin-ready" ]; then
    exec 9>"$prefix.lock"
    flock 9
    if [ ! -e "$prefix/.orbelin-ready" ]; then
        "$wine" wineboot -i >/dev/null 2>&1
        touch "$prefix/.orbelin-ready"
    fi
    exec 9>&-
fi
exec "$wine" "$@"
