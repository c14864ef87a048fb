#!/usr/bin/env python3
"""Checks the translation files against the sources.

translations_check.py LUPDATE TS_FOLDER -- LUPDATE_ARGUMENTS...

- Each .ts file holds exactly the tr() texts of the sources: lupdate, run on a
  copy with the build's own arguments, changes nothing.
- Every language but English (the sources' own, whose file is the template of
  a new language) translates every text, keeping its %1..%9 markers and its
  one '&' mnemonic, if any.
"""
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def markers(text):
    return sorted(re.findall(r"%\d", text))


def mnemonics(text):
    return len(re.findall(r"&(?!&)", text.replace("&&", "")))


def main():
    lupdate, folder = sys.argv[1], pathlib.Path(sys.argv[2])
    arguments = sys.argv[sys.argv.index("--") + 1:]
    problems = []
    files = sorted(folder.glob("*.ts"))
    if not files:
        problems.append(f"no .ts files in {folder}")
    with tempfile.TemporaryDirectory() as work:
        for ts in files:
            copy = pathlib.Path(work) / ts.name
            shutil.copy(ts, copy)
            subprocess.run([lupdate, *arguments, "-ts", str(copy)], check=True, stdout=subprocess.DEVNULL)
            if copy.read_bytes() != ts.read_bytes():
                problems.append(f"{ts.name} is not what lupdate makes of the sources: "
                                "run cmake --build build --target orbelin_update_translations")

    for ts in files:
        root = ET.parse(ts).getroot()
        if root.get("language", "").startswith("en"):
            continue
        for context in root.iter("context"):
            name = context.findtext("name")
            for message in context.iter("message"):
                source = message.findtext("source")
                translation = message.find("translation")
                where = f"{ts.name}: {name}: {source!r}"
                if translation is None or translation.get("type") in ("unfinished", "vanished", "obsolete"):
                    problems.append(f"{where}: not translated")
                    continue
                text = translation.text or ""
                if markers(text) != markers(source):
                    problems.append(f"{where}: markers {markers(text)} where the source has {markers(source)}")
                if mnemonics(text) != mnemonics(source):
                    problems.append(f"{where}: {mnemonics(text)} '&' mnemonics where the source has "
                                    f"{mnemonics(source)}")

    for problem in problems:
        print(problem)
    checked = len(files)
    print(f"{checked} translation files checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
