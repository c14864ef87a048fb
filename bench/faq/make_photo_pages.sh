#!/usr/bin/env bash
# Makes answer pages that hold one camera-sized photo, as LibreOffice Writer
# saves a page with a picture as rich text (the JPEG and a metafile copy of
# it): photo-3000x2000.rtf (about 74 MB) and photo-6000x4000.rtf (24
# megapixels). They are large and made again at will, so they stay out of git.
#   bench/faq/make_photo_pages.sh [OUT_DIR]   (default build/faq-photo-pages)
# Needs ImageMagick's convert and libreoffice-writer-nogui.
set -euo pipefail
out=$(realpath -m "${1:-build/faq-photo-pages}")
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work  # LibreOffice keeps its profile here, not in the user's home
for size in 3000x2000 6000x4000; do
    [ -s "$out/photo-$size.rtf" ] && continue
    # Plasma looks like a photo to a JPEG encoder: it does not compress to nothing.
    convert -size "$size" -seed 7 plasma:fractal -quality 90 "$work/photo-$size.jpg"
    width=${size%x*} height=${size#*x}
    cat >"$work/photo-$size.html" <<HTML
<html><body><p>A photo of ${width} by ${height} pixels, as a camera takes it:</p>
<p><img src="photo-$size.jpg" width="$((width / 10))" height="$((height / 10))"></p>
<p>And a line of text below it.</p></body></html>
HTML
    soffice --headless --norestore --infilter="HTML (StarWriter)" --convert-to odt --outdir "$work" \
        "$work/photo-$size.html" >/dev/null 2>&1
    soffice --headless --norestore --convert-to rtf --outdir "$work/rtf" "$work/photo-$size.odt" >/dev/null 2>&1
    mv "$work/rtf/photo-$size.rtf" "$out/"
done
ls -l "$out"
