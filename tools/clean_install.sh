#!/usr/bin/env bash
# A new user's first start of the Debian package, by hand: a minimal Debian 12
# root holding only the package and what apt-get brings for it. There,
# `orbelin-host dravel /bin/ls` must show the listing (Dravel's caption names
# the file only once the first page is listed); then the three windows are
# started through the stand-in on a private X display in English and Greek,
# with a screenshot of each; the package's folders must be as installed, and
# purging the package must leave none of them.
#   tools/clean_install.sh DEB [ROOT [OUT]]
# As root, with debootstrap, Xvfb, xdotool and imagemagick installed. ROOT
# (default /var/tmp/orbelin-clean-root) is made by debootstrap when missing, a
# few minutes, and kept for the next run; the screenshots and logs go to OUT
# (default build/clean-install). Exit status 0 when every check holds.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[ $# -ge 1 ] || { sed -n '9p' "$0" | sed 's/^# *//' >&2; exit 2; }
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
bind /dev/pts
bind /tmp/.X11-unix 2>/dev/null || { mkdir -p -m 1777 /tmp/.X11-unix && bind /tmp/.X11-unix; }
cp /etc/resolv.conf "$root/etc/resolv.conf"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
fail() { echo "clean_install.sh: $*" >&2; exit 1; }

# What a user types, and nothing else.
cp "$deb" "$root/tmp/"
in_root apt-get update -q
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "/tmp/$(basename "$deb")"
in_root dpkg-query -W -f '${Package} ${Version}\n' orbelin-tools fonts-liberation2 fonts-wine

packageFolders=(/usr/lib/orbelin-tools /usr/libexec/orbelin-tools /usr/share/orbelin-tools /usr/share/doc/orbelin-tools)
folders_state() { in_root find "${packageFolders[@]}" -printf '%p %y %s %T@\n' | LC_ALL=C sort; }
installed=$(folders_state)

# A first start: no host folder yet.
rm -rf "$root/root/.local/share/orbelin-tools" "$root/root/samples"
mkdir -p "$root/root/samples"
mkdir -p -m 700 "$root/root/runtime"
cp "$repo/samples/showcase.bin" "$repo/samples/compare/base.bin" "$repo/samples/compare/other.bin" "$root/root/samples/"

: >"$out/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
xvfb=$!
display=""
for _ in $(seq 50); do
    display=$(cat "$out/display")
    [ -n "$display" ] && break
    sleep 0.2
done
[ -n "$display" ] || fail "Xvfb did not start"

# start NAME ARGS...: orbelin-host ARGS as a user's terminal runs it, in the
# background; chroot, env and the stand-in exec the program, so $pid is the
# program's.
start() {
    local name=$1
    shift
    chroot "$root" env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 DISPLAY=":$display" \
        XDG_RUNTIME_DIR=/root/runtime orbelin-host "$@" >"$out/$name.log" 2>&1 &
    pid=$!
}
stop() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# The listing of /bin/ls with the package alone.
start dravel-ls dravel /bin/ls
if ! DISPLAY=":$display" timeout 60 xdotool search --sync --name ' - \[/usr/bin/ls\]$' >/dev/null; then
    DISPLAY=":$display" import -window root "$out/dravel-ls.png" || true
    stop
    fail "orbelin-host dravel /bin/ls showed no listing; see $out/dravel-ls.log and $out/dravel-ls.png"
fi
sleep 1
DISPLAY=":$display" import -window root "$out/dravel-ls.png"
stop
echo "orbelin-host dravel /bin/ls: the listing is shown ($out/dravel-ls.png)"

# shot LANGUAGE PROGRAM [FILE...]: starts it, waits, saves the screen.
shot() {
    local language=$1 program=$2 name
    shift 2
    name=$program-${language,,}
    start "$name" --language "$language" "$program" "$@"
    sleep 5
    DISPLAY=":$display" import -window root "$out/$name.png"
    kill -0 "$pid" 2>/dev/null || fail "$program ($language) ended at once; see $out/$name.log"
    stop
    echo "$out/$name.png"
}
for language in English Greek; do
    shot "$language" dravel /root/samples/showcase.bin
    shot "$language" compare /root/samples/base.bin /root/samples/other.bin
    shot "$language" faq
done

[ "$(folders_state)" = "$installed" ] || fail "the package's folders changed while the programs ran"
echo "nothing was written under the package's folders"

in_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q orbelin-tools
for folder in "${packageFolders[@]}"; do
    [ ! -e "$root$folder" ] || fail "purging left $folder: $(ls -A "$root$folder" | head)"
done
echo "purging left no package folder; the user's host folder stays: /root/.local/share/orbelin-tools"
