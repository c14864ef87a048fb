#!/usr/bin/env bash
# Remakes the rich-text pages of this folder from src/ the way an owner would
# write them: saved as rich text by LibreOffice Writer (from HTML, from ODT and
# from DOCX) and by AbiWord, plus LibreOffice's plain-text export of each page.
# Needs libreoffice-writer-nogui and abiword; the tests need only the results.
#   tests/faq/corpus/remake.sh
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work  # LibreOffice keeps its profile here, not in the user's home
office() { soffice --headless --norestore "$@" >/dev/null 2>&1; }

cp "$here"/src/* "$work/"
cd "$work"
for name in lists table text; do
    office --infilter="HTML (StarWriter)" --convert-to rtf --outdir html "$name.html"
    office --infilter="HTML (StarWriter)" --convert-to odt "$name.html"
    office --infilter="HTML (StarWriter)" --convert-to docx:"MS Word 2007 XML" "$name.html"
    office --convert-to rtf --outdir odt "$name.odt"
    office --convert-to rtf --outdir docx "$name.docx"
    cp html/"$name.rtf" "$here/lo-html-$name.rtf"
    cp odt/"$name.rtf" "$here/lo-odt-$name.rtf"
    cp docx/"$name.rtf" "$here/lo-docx-$name.rtf"
    abiword --to=rtf -o "$here/abiword-$name.rtf" "$name.html" >/dev/null 2>&1
done
# LibreOffice's own reading of each page, as plain text.
for page in "$here"/*.rtf; do
    office --convert-to "txt:Text (encoded):UTF8" --outdir txt "$page"
    cp "txt/$(basename "${page%.rtf}").txt" "${page%.rtf}.txt"
done
