#!/usr/bin/env bash
# The real program under a window manager opens a long page (its beginning
# shows, the window stays live, and all of it comes in), a page with a photo
# of 3000 x 2000 pixels (drawn), and a page with a table wider than the view
# (its last column drawn inside the window).
set -euo pipefail
build=$1 repo=$2
root=$(mktemp -d)
trap 'kill ${pid:-} 2>/dev/null || true; rm -rf "$root"' EXIT
# shellcheck source=tests/desktop/desktop_helpers.sh
source "$repo/tests/desktop/desktop_helpers.sh"

exe=$("$repo/tools/host/orbelin-host" --root "$root" --build "$build" --no-start faq)
pages=$(dirname "$exe")
# Page 0: 2 MB of paragraphs, the last one marked.
# Prints how many characters the view holds when all of it is in.
length=$(/usr/bin/python3 - "$pages/faq00.rtf" <<'PY'
import sys
words = "Lorem ipsum dolor sit amet, consectetur adipiscing elit. " * 9
text = ["First paragraph."]
with open(sys.argv[1], "w") as page:
    page.write("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Tahoma;}}\\f0\\fs18 First paragraph.\\par\n")
    for k in range(4000):
        page.write(f"\\pard\\sa120 {k} {words}\\par\n")
        text.append(f"{k} {words}")
    page.write("The last paragraph.}")
    text.append("The last paragraph.")
print(len("\n".join(text)))
PY
)
# Page 1: a camera-sized photo, pure green, shown 300 x 200 pixels.
convert -size 3000x2000 xc:'#00ff00' -quality 90 "$root/photo.jpg"
{
    printf '{\\rtf1\\ansi A photo:\\par{\\*\\shppict{\\pict\\jpegblip\\picw3000\\pich2000\\picwgoal4500\\pichgoal3000\n'
    od -An -v -tx1 "$root/photo.jpg" | tr -d ' \n' | fold -w 128
    printf '\n}}\\par Below the photo.\\par}'
} >"$pages/faq01.rtf"
# Page 2: six columns of 2000 twips (800 pixels in all), the last one shaded magenta.
{
    printf '{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue255;}Wide table:\\par\\trowd'
    printf '\\cellx2000\\cellx4000\\cellx6000\\cellx8000\\cellx10000\\clcbpat1\\cellx12000'
    printf '\\pard\\intbl one\\cell two\\cell three\\cell four\\cell five\\cell six\\cell\\row\\pard After.\\par}'
} >"$pages/faq02.rtf"
"$exe" & pid=$!

title='^Frequently Asked Questions$'
form=$(dump "$title" --timeout 30)
read -r x y < <(field push\ button ">>" rect <<<"$form")
click "$x" "$y"
dump "$title" --timeout 20 --wait-text "First paragraph." >/dev/null
# Live while the rest comes in: the help box opens and closes.
read -r hx hy < <(field push\ button "Help" rect <<<"$form")
click "$hx" "$hy"
box=$(dump '^Orbelin FAQ$' --timeout 20)
read -r ox oy < <(field push\ button "OK" rect <<<"$box")
click "$ox" "$oy"
# All of it comes in (the accessible text is cut short, its length is not).
for _ in $(seq 120); do
    got=$(dump "$title" | field text "" text_length)
    [ "$got" = "$length" ] && break
    sleep 0.5
done
[ "$got" = "$length" ] || { echo "desktop long page: $got characters shown, $length expected"; exit 1; }
echo "desktop long page: ok"

wid=$(xdotool search --pid "$pid" --name "$title" | head -n 1)
shot=$root/page.ppm
# count R G B: how many pixels of the window are that colour (each part within 24).
count() {
    import -window "$wid" -depth 8 "$shot"
    /usr/bin/python3 - "$shot" "$@" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
fields, at = [], 0
while len(fields) < 4:
    while data[at:at + 1].isspace():
        at += 1
    end = at
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[at:end])
    at = end
pixels = data[at + 1:]
want = [int(v) for v in sys.argv[2:5]]
print(sum(1 for k in range(0, len(pixels) - 2, 3)
          if all(abs(pixels[k + c] - want[c]) <= 24 for c in range(3))))
PY
}
# wait_count R G B MORE: counts that colour until more than MORE pixels show
# (five seconds at most); prints the last count.
wait_count() {
    local n
    for _ in $(seq 25); do
        n=$(count "$1" "$2" "$3")
        [ "$n" -gt "$4" ] && break
        sleep 0.2
    done
    echo "$n"
}
click "$x" "$y"
dump "$title" --timeout 20 --wait-text "Below the photo." >/dev/null
green=$(wait_count 0 255 0 20000)
[ "$green" -gt 20000 ] || { echo "desktop photo page: $green green pixels, the photo not drawn"; exit 1; }
echo "desktop photo page: ok"

click "$x" "$y"
dump "$title" --timeout 20 --wait-text "Wide table:" >/dev/null
magenta=$(wait_count 255 0 255 300)
[ "$magenta" -gt 300 ] || { echo "desktop wide table: the last column is not in the window ($magenta pixels)"; exit 1; }
echo "desktop wide table: ok"
