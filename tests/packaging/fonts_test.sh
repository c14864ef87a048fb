#!/usr/bin/env bash
# The windows' caption and layout checks with only the fonts the package
# depends on: fontconfig is given a file that lists the font folders of the
# font packages in the package's Depends and nothing else, so a layout that
# needs a font from elsewhere fails here. Dravel and Compare in English and
# Greek; Faq has its texts built in.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

depends=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_DEPENDS "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
fonts=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep '^fonts-' || true)
[ -n "$fonts" ] || { echo "the package depends on no font package: '$depends'"; exit 1; }

# fontconfig scans the packages' folders below /usr/share/fonts; the fonts
# they put elsewhere (Wine's) the programs look for in the data folders, which
# are limited the same way.
files=""
for package in $fonts; do
    files+=$(dpkg -L "$package")$'\n' || { echo "$package is not installed"; exit 1; }
done
fontFiles=$(grep -E '^/usr/share/.*\.(ttf|otf|ttc|pfb)$' <<<"$files" || true)
folders=$(grep '^/usr/share/fonts/' <<<"$fontFiles" | xargs -r -n 1 dirname | sort -u || true)
[ -n "$folders" ] || { echo "no font folder in $(echo $fonts)"; exit 1; }
mkdir "$work/share"
for other in $(grep -v '^/usr/share/fonts/' <<<"$fontFiles" | xargs -r -n 1 dirname | sort -u); do
    mkdir -p "$(dirname "$work/share/${other#/usr/share/}")"
    ln -s "$other" "$work/share/${other#/usr/share/}"
done
{
    echo '<?xml version="1.0"?>'
    echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
    echo '<fontconfig>'
    for folder in $folders; do echo "  <dir>$folder</dir>"; done
    echo "  <cachedir>$work/cache</cachedir>"
    # The system's rules, the metric aliases among them.
    echo '  <include ignore_missing="yes">/etc/fonts/conf.d</include>'
    echo '</fontconfig>'
} >"$work/fonts.conf"
export FONTCONFIG_FILE=$work/fonts.conf HOME=$work XDG_CONFIG_HOME=$work/config \
    XDG_DATA_HOME=$work/data XDG_DATA_DIRS=$work/share
echo "fonts from: $(echo $fonts) ($(echo $folders))"

# Only those folders' fonts are seen, and Courier New is Liberation Mono.
seen=$(fc-list --format '%{file}\n' | sort -u)
[ -n "$seen" ] || { echo "fontconfig sees no font"; exit 1; }
while read -r file; do
    grep -qxF "$(dirname "$file")" <<<"$folders" || { echo "a font from outside the packages: $file"; exit 1; }
done <<<"$seen"
mono=$(fc-match --format '%{family[0]}' 'Courier New')
[ "$mono" = "Liberation Mono" ] || { echo "Courier New resolves to $mono"; exit 1; }

status=0
check() {
    echo "== $*"
    "$@" || status=1
}
check "$build/bin/faq_window_test" captionsFitTheirWidgets controlTexts
check "$build/bin/dravel_window_test" captionsFit
check "$build/bin/compare_window_tests" captionsFitTheirWidgets:English
check env ORBELIN_CODEPAGE=windows-1253 "$build/bin/compare_window_tests" captionsFitTheirWidgets:Greek
exit $status
