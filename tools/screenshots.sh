#!/usr/bin/env bash
# Screenshots of the three programs, each cropped to its window with the frame,
# taken under Xvfb with a window manager, in English and Greek (Faq has its
# texts built in: one set):
#   tools/screenshots.sh [--build DIR]   writes docs/screenshots/ (without --build:
#                                        builds build/ first if needed)
#   tools/screenshots.sh --out DIR       writes into DIR instead
#   tools/screenshots.sh --check [--build DIR]
#                                        takes them with an existing build (build/ by
#                                        default) into a temporary folder only
# Every image is checked to be a painted window of its own size; the folder
# written is replaced only when all of them are.
# Dravel lists, and Compare compares, the files that ./run.sh uses by default.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
screen=1024x768
# shellcheck source=tools/setup.sh
source "$repo/tools/setup.sh"

# The text of language entry $1 in $language, without the & that marks a key.
entry() { /usr/bin/python3 "$repo/tools/host/make_languages.py" --text "$language" "$1"; }

# shellcheck source=tests/desktop/desktop_helpers.sh
source "$repo/tests/desktop/desktop_helpers.sh"

# wait_for WHAT CMD...: runs CMD until it succeeds, for up to 20 s.
wait_for() {
    local what=$1 deadline=$((SECONDS + 20)); shift
    until "$@"; do
        [ $SECONDS -lt $deadline ] || { echo "screenshots.sh: $what never showed" >&2; exit 1; }
        sleep 0.1
    done
}
# has_field TITLE ROLE NAME KEY VALUE: the window shows that value.
has_field() { [ "$(dump "$1" --timeout 10 | field "$2" "$3" "$4")" = "$5" ]; }
popup_shown() { [ "$(xdotool search --all --onlyvisible --pid "$pid" --name '' | wc -l)" -gt 1 ]; }
window_of() { xdotool search --all --onlyvisible --pid "$pid" --name "$1" | head -n 1; }

start() {
    "$repo/tools/host/orbelin-host" --root "$root" --build "$build" --language "$language" "$@" &
    pid=$!
}
stop() { kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""; }

# shoot WINDOW NAME: the window and its frame, once two captures in a row agree.
shoot() {
    local wid=$1 file=$out/$2.png x y width height left right top bottom geometry
    xdotool mousemove 0 $((${screen#*x} - 1))
    read -r x y width height < <(xwininfo -id "$wid" |
        awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
             /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}')
    read -r left right top bottom < <(xprop -id "$wid" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    geometry=$((width + left + right))x$((height + top + bottom))+$((x - left))+$((y - top))
    rm -f "$scratch/last.ppm"
    for _ in $(seq 25); do
        import -window root -crop "$geometry" +repage "$scratch/now.ppm"
        cmp -s "$scratch/now.ppm" "$scratch/last.ppm" && break
        mv "$scratch/now.ppm" "$scratch/last.ppm"
        sleep 0.2
    done
    convert "$scratch/last.ppm" -dither None -colors 256 -strip PNG8:"$file"
    echo "$2.png ${geometry%%+*}"
}

dravel_shots() {
    local title wid
    start dravel "$ORBELIN_DRAVEL_SAMPLE"
    title="^$(entry kEntryListingCaption) - \\["
    dump "$title" --timeout 30 --wait-text "$(entry kEntryOffsetHeader)" >/dev/null
    wid=$(window_of "$title")
    shoot "$wid" "dravel-page1-${language,,}"
    stop
}

compare_shots() {
    local main results form wid x y
    start compare "${ORBELIN_COMPARE_SAMPLES[@]}"
    main="^$(entry kEntryMainWindowCaption) - Orbelin\$"
    results="^$(entry kEntryResultsWindowCaption) - Orbelin\$"
    dump "$main" --timeout 30 >/dev/null
    wid=$(window_of "$main")
    # The base file list has the focus: open it and take its first entry.
    xdotool windowactivate --sync "$wid" key space
    wait_for "the list of files" popup_shown
    xdotool key Return
    form=$(dump "$main" --timeout 20 --wait-text 00000000)
    read -r x y < <(field "check box" "$(entry kEntrySmartCaption)" rect <<<"$form")
    click "$x" "$y"
    wait_for "the tick" has_field "$main" "check box" "$(entry kEntrySmartCaption)" checked True
    shoot "$wid" "compare-selection-${language,,}"

    read -r x y < <(field "push button" "$(entry kEntryCompareCaption)" rect <<<"$form")
    click "$x" "$y"
    dump "$results" --timeout 30 --wait-text "EOF met in " >/dev/null
    shoot "$(window_of "$results")" "compare-results-${language,,}"
    stop
}

faq_shots() {
    local title='^Frequently Asked Questions$' form wid x y
    start faq
    form=$(dump "$title" --timeout 30)
    wid=$(window_of "$title")
    shoot "$wid" faq-contents
    # shellcheck disable=SC1112  # the link's own typographic apostrophe
    read -r x y < <(field label 'What’s the "disassembler" anyway?' rect <<<"$form")
    click "$x" "$y"
    wait_for "the answer page" has_field "$title" text "" visible True
    shoot "$wid" faq-answer
    stop
}

# Inside the private desktop: every window, written into $out.
take() {
    out=$1 build=$2
    root=$(mktemp -d)
    scratch=$root/scratch
    mkdir "$scratch"
    pid=""
    trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$root"' EXIT
    cd "$repo"
    for language in English Greek; do
        dravel_shots
        compare_shots
    done
    language=English
    faq_shots
}

# check DIR LISTING: each image listed is a PNG of its window's size, smaller than
# the screen unless the window fills it (Dravel maximises), and painted (more
# than a handful of colours).
check() {
    local file size format width height colours count=0
    while read -r file size; do
        file=$1/$file
        read -r format width height colours < <(identify -format '%m %w %h %k\n' "$file")
        [ "$format" = PNG ] || { echo "$file: not a PNG ($format)" >&2; return 1; }
        [ "${width}x$height" = "$size" ] || { echo "$file: ${width}x$height, window $size" >&2; return 1; }
        if [[ $file != */dravel-* && ($width -ge ${screen%x*} || $height -ge ${screen#*x}) ]]; then
            echo "$file: the size of the screen" >&2
            return 1
        fi
        [ "$colours" -gt 16 ] || { echo "$file: $colours colours, not a painted window" >&2; return 1; }
        count=$((count + 1))
    done <"$2"
    [ "$count" -eq 8 ] || { echo "$count images, 8 expected" >&2; return 1; }
    echo "screenshots: $count images checked"
}

# Inside the private desktop that the run below starts.
if [ "${1:-}" = --take ]; then
    take "$2" "$3"
    exit
fi

mode=write out=$repo/docs/screenshots build=""
while [ $# -gt 0 ]; do
    case "$1" in
        --out) out=$2; shift 2 ;;
        --check) mode=check; shift ;;
        --build) build=$(cd "$2" && pwd); shift 2 ;;
        *) sed -n '5,10p' "$0" | sed 's/^# //' >&2; exit 2 ;;
    esac
done

if [ -z "$build" ]; then
    build=$repo/build
    if [ "$mode" = write ]; then
        orbelin_install_packages
        orbelin_build
    fi
fi
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
"$repo/tests/desktop/with_desktop.sh" --timeout 100 --wm openbox --screen "${screen}x24" \
    "$repo/tools/screenshots.sh" --take "$shots" "$build" >"$shots/listing"
check "$shots" "$shots/listing"
[ "$mode" = write ] || exit 0
mkdir -p "$out"
while read -r file size; do
    mv "$shots/$file" "$out/"
    echo "$out/$file ($size)"
done <"$shots/listing"
