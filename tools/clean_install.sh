#!/usr/bin/env bash
# A new user's first start of the Debian package, to look at by hand: a
# minimal Debian 12 root holding only the package and what apt-get brings for
# it, the three windows started there on a private X display in English and
# Greek, and a screenshot of each.
#   tools/clean_install.sh DEB [ROOT [OUT]]
# As root, with debootstrap and Xvfb installed. ROOT (default
# /var/tmp/orbelin-clean-root) is made by debootstrap when missing, a few
# minutes, and kept for the next run; the screenshots go to OUT (default
# build/clean-install).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[ $# -ge 1 ] || { sed -n '6p' "$0" | sed 's/^# *//' >&2; exit 2; }
deb=$(realpath "$1")
root=${2:-/var/tmp/orbelin-clean-root}
out=${3:-$repo/build/clean-install}
mkdir -p "$out"
out=$(realpath "$out")

if [ ! -x "$root/usr/bin/apt-get" ]; then
    debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
fi

mounted=()
xvfb=""
cleanup() {
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" || true; done
}
trap cleanup EXIT
bind() {
    mkdir -p "$root$1"
    mount --bind "$1" "$root$1"
    mounted+=("$root$1")
}
bind /proc
bind /dev
bind /tmp/.X11-unix 2>/dev/null || { mkdir -p -m 1777 /tmp/.X11-unix && bind /tmp/.X11-unix; }
cp /etc/resolv.conf "$root/etc/resolv.conf"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

# What a user types, and nothing else.
cp "$deb" "$root/tmp/"
in_root apt-get update -q
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "/tmp/$(basename "$deb")"
in_root dpkg-query -W -f '${Package} ${Version}\n' orbelin-tools fonts-liberation2 fonts-wine

# The host's folder: the package's program folders, and the files the host writes.
host=/root/host
rm -rf "${root:?}$host"
mkdir -p "$root$host/plugins" "$root/root/samples"
mkdir -p -m 700 "$root/root/runtime"
cp -r "$root/usr/lib/orbelin-tools/." "$root$host/"
cp "$repo/tools/host/lang/English.lng" "$repo/tools/host/lang/Greek.lng" "$root$host/"
cp "$repo/samples/showcase.bin" "$repo/samples/compare/base.bin" "$repo/samples/compare/other.bin" "$root/root/samples/"
printf '"/root/samples/showcase.bin"\r\n' >"$root$host/DRV/input.txt"
printf '"/root/samples/base.bin"\r\n"/root/samples/other.bin"\r\n' >"$root$host/plugins/out.dat"

: >"$out/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
xvfb=$!
display=""
for _ in $(seq 50); do
    display=$(cat "$out/display")
    [ -z "$display" ] || break
    sleep 0.2
done
[ -n "$display" ] || { echo "clean_install.sh: Xvfb did not start" >&2; exit 1; }

# shot LANGUAGE CODEPAGE PROGRAM: starts it, waits, saves the screen.
shot() {
    local language=$1 codepage=$2 program=$3 pid
    printf '"%s"\r\n' "$language" >"$root$host/language.ini"
    # chroot and env exec the program: the pid is the program's.
    chroot "$root" env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 DISPLAY=":$display" \
        ORBELIN_CODEPAGE="$codepage" XDG_RUNTIME_DIR=/root/runtime \
        "$host/$program" >"$out/${program##*/}-${language,,}.log" 2>&1 &
    pid=$!
    sleep 5
    DISPLAY=":$display" import -window root "$out/${program##*/}-${language,,}.png"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "$out/${program##*/}-${language,,}.png"
}
for language in English:windows-1252 Greek:windows-1253; do
    for program in DRV/dravel CMP/compare FAQ/faq; do
        shot "${language%%:*}" "${language#*:}" "$program"
    done
done
