#!/usr/bin/env python3
"""Writes the host's two language files: 1000 records each, CR LF line ends,
English in windows-1252 and Greek in windows-1253. Run it after changing a text.

Each text goes to the number its entry has in common/language_entries.h; every
entry named there needs a text in both languages. With --check it writes
nothing and fails unless the files in lang/ are what it would write. With
--text LANGUAGE NAME it prints the text of entry NAME in LANGUAGE in UTF-8,
without the & that marks a key."""
import os
import re
import sys

ENGLISH = {
    "kEntryExitCaption": "E&xit",
    "kEntryRangeMessageCaption": "Invalid range",
    "kEntryCancelCaption": "&Cancel",
    "kEntryFewFilesCaption": "Not enough files",
    "kEntryListingCaption": "Dravel disassembler",
    "kEntryStartupFailureText": "A file needed at start-up could not be read.",
    "kEntryOffsetHeader": "Offset",
    "kEntryBytesHeader": "Bytes",
    "kEntryMnemonicHeader": "Mnemonic",
    "kEntryOperandsHeader": "Operands",
    "kEntryStartupFailureCaption": "Dravel - start-up error",
    "kEntryRangeMessageText": "The offset range is not valid for the selected files.",
    "kEntryFromOffsetCaption": "from offset",
    "kEntryToOffsetCaption": "to offset",
    "kEntryPrinterCaption": "Printer",
    "kEntryMainWindowCaption": "Compare files",
    "kEntryBaseFileCaption": "Select the base file for the comparison:",
    "kEntryFewFilesText": "Open at least two files in the editor to compare them.",
    "kEntryOtherFileCaption": "Select the other file for the comparison:",
    "kEntrySmartCaption": "Enable smart compare system",
    "kEntryCompareCaption": "&Compare",
    "kEntryReverseCaption": "Reverse comparison - search for equal bytes",
    "kEntryResetCaption": "&Reset",
    "kEntryResultsWindowCaption": "Compare results",
}

GREEK = {
    "kEntryExitCaption": "Έ&ξοδος",
    "kEntryRangeMessageCaption": "Μη έγκυρο εύρος",
    "kEntryCancelCaption": "&Ακύρωση",
    "kEntryFewFilesCaption": "Ανεπαρκή αρχεία",
    "kEntryListingCaption": "Αποσυμβολομεταφραστής Dravel",
    "kEntryStartupFailureText": "Ένα αρχείο που χρειάζεται στην εκκίνηση δεν ήταν δυνατό να διαβαστεί.",
    "kEntryOffsetHeader": "Θέση",
    "kEntryBytesHeader": "Byte",
    "kEntryMnemonicHeader": "Εντολή",
    "kEntryOperandsHeader": "Τελεστέοι",
    "kEntryStartupFailureCaption": "Dravel - σφάλμα εκκίνησης",
    "kEntryRangeMessageText": "Το εύρος θέσεων δεν είναι έγκυρο για τα επιλεγμένα αρχεία.",
    "kEntryFromOffsetCaption": "από τη θέση",
    "kEntryToOffsetCaption": "έως τη θέση",
    "kEntryPrinterCaption": "Εκτυπωτής",
    "kEntryMainWindowCaption": "Σύγκριση αρχείων",
    "kEntryBaseFileCaption": "Επιλέξτε το αρχείο βάσης για τη σύγκριση:",
    "kEntryFewFilesText": "Ανοίξτε τουλάχιστον δύο αρχεία στον επεξεργαστή για να τα συγκρίνετε.",
    "kEntryOtherFileCaption": "Επιλέξτε το άλλο αρχείο για τη σύγκριση:",
    "kEntrySmartCaption": "Ενεργοποίηση έξυπνης σύγκρισης",
    "kEntryCompareCaption": "&Σύγκριση",
    "kEntryReverseCaption": "Αντίστροφη σύγκριση - αναζήτηση ίσων byte",
    "kEntryResetCaption": "&Επαναφορά",
    "kEntryResultsWindowCaption": "Αποτελέσματα σύγκρισης",
}

HERE = os.path.dirname(os.path.abspath(__file__))
ENTRIES_HEADER = os.path.join(HERE, "..", "..", "common", "language_entries.h")


def read_entries(path):
    with open(path, encoding="utf-8") as header:
        entries = dict(re.findall(r"constexpr int (kEntry\w+) = (\d+);", header.read()))
    return {name: int(number) for name, number in entries.items()}


def records(entries, texts, placeholder, language):
    missing = sorted(set(entries) - set(texts))
    unknown = sorted(set(texts) - set(entries))
    if missing or unknown:
        sys.exit("{}: no text for {}; not in the header: {}".format(language, missing, unknown))
    by_number = {entries[name]: text for name, text in texts.items()}
    lines = []
    for k in range(1, 1001):
        text = by_number.get(k, placeholder.format(k))
        assert '"' not in text
        lines.append('{},"{}"\r\n'.format(k, text))
    return "".join(lines)


LANGUAGES = (("English", ENGLISH, "(text {})", "cp1252"),
             ("Greek", GREEK, "(κείμενο {})", "cp1253"))


def print_text(language, name):
    texts = next((texts for known, texts, _, _ in LANGUAGES if known == language), None)
    if texts is None or name not in texts:
        sys.exit("no text for {} in {}".format(name, language))
    sys.stdout.buffer.write((texts[name].replace("&", "") + "\n").encode("utf-8"))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--text":
        print_text(sys.argv[2], sys.argv[3])
        return
    check = sys.argv[1:] == ["--check"]
    entries = read_entries(ENTRIES_HEADER)
    if not entries:
        sys.exit("no entries in " + ENTRIES_HEADER)
    stale = []
    for name, texts, placeholder, encoding in LANGUAGES:
        path = os.path.join(HERE, "lang", name + ".lng")
        data = records(entries, texts, placeholder, name).encode(encoding)
        if not check:
            with open(path, "wb") as out:
                out.write(data)
            continue
        with open(path, "rb") as current:
            if current.read() != data:
                stale.append(path)
    if stale:
        sys.exit("not what tools/host/make_languages.py writes (run it): " + ", ".join(stale))


main()
