#!/usr/bin/env bash
# Remakes the rich-text pages of this folder from src/ the way an owner would
# write them: saved as rich text by LibreOffice Writer (from HTML, from ODT and
# from DOCX) and by AbiWord, a page written by pandoc from Markdown, a long page
# of generated paragraphs written by LibreOffice, plus LibreOffice's plain-text
# export of each page. Needs libreoffice-writer-nogui, abiword and pandoc; the
# tests need only the results.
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
# pandoc, from Markdown with a table, nested lists, a link, a picture and a code block.
pandoc --standalone --to rtf --output "$here/pandoc-markdown.rtf" markdown.md
# A long page: about 300 KB of paragraphs, the same on every run.
python3 - >long.html <<'PY'
import random
random.seed(23)
words = ("offset byte file editor plugin window listing search bookmark compare page view "
         "header table column value range block cursor print help answer question").split()
print('<!DOCTYPE html><html><head><meta charset="utf-8"><title>Long</title></head><body>')
for k in range(1, 1201):
    sentence = " ".join(random.choice(words) for _ in range(40))
    print(f"<p>Paragraph {k}: {sentence.capitalize()}.</p>")
print("</body></html>")
PY
office --infilter="HTML (StarWriter)" --convert-to rtf --outdir long long.html
cp long/long.rtf "$here/lo-html-long.rtf"
# LibreOffice's own reading of each page, as plain text.
for page in "$here"/*.rtf; do
    office --convert-to "txt:Text (encoded):UTF8" --outdir txt "$page"
    cp "txt/$(basename "${page%.rtf}").txt" "${page%.rtf}.txt"
done
