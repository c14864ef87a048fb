#!/usr/bin/env python3
"""Writes the host's two language files: 1000 records each, CR LF line ends,
English in windows-1252 and Greek in windows-1253. Run it after changing a text."""
import os

ENGLISH = {
    13: "E&xit",
    77: "Invalid range",
    96: "&Cancel",
    151: "Not enough files",
    160: "Dravel disassembler",
    163: "A file needed at start-up could not be read.",
    164: "Offset",
    165: "Bytes",
    166: "Mnemonic",
    167: "Operands",
    169: "Dravel - start-up error",
    366: "The offset range is not valid for the selected files.",
    623: "from offset",
    625: "to offset",
    651: "Printer",
    900: "Compare files",
    901: "Select the base file for the comparison:",
    902: "Open at least two files in the editor to compare them.",
    903: "Select the other file for the comparison:",
    904: "Enable smart compare system",
    905: "&Compare",
    906: "Reverse comparison - search for equal bytes",
    907: "&Reset",
    908: "Compare results",
}

GREEK = {
    13: "Έ&ξοδος",
    77: "Μη έγκυρο εύρος",
    96: "&Ακύρωση",
    151: "Ανεπαρκή αρχεία",
    160: "Αποσυμβολομεταφραστής Dravel",
    163: "Ένα αρχείο που χρειάζεται στην εκκίνηση δεν ήταν δυνατό να διαβαστεί.",
    164: "Θέση",
    165: "Byte",
    166: "Εντολή",
    167: "Τελεστέοι",
    169: "Dravel - σφάλμα εκκίνησης",
    366: "Το εύρος θέσεων δεν είναι έγκυρο για τα επιλεγμένα αρχεία.",
    623: "από τη θέση",
    625: "έως τη θέση",
    651: "Εκτυπωτής",
    900: "Σύγκριση αρχείων",
    901: "Επιλέξτε το αρχείο βάσης για τη σύγκριση:",
    902: "Ανοίξτε τουλάχιστον δύο αρχεία στον επεξεργαστή για να τα συγκρίνετε.",
    903: "Επιλέξτε το άλλο αρχείο για τη σύγκριση:",
    904: "Ενεργοποίηση έξυπνης σύγκρισης",
    905: "&Σύγκριση",
    906: "Αντίστροφη σύγκριση - αναζήτηση ίσων byte",
    907: "&Επαναφορά",
    908: "Αποτελέσματα σύγκρισης",
}


def write(path, texts, placeholder, encoding):
    lines = []
    for k in range(1, 1001):
        text = texts.get(k, placeholder.format(k))
        assert '"' not in text
        lines.append('{},"{}"\r\n'.format(k, text))
    with open(path, "wb") as out:
        out.write("".join(lines).encode(encoding))


here = os.path.dirname(os.path.abspath(__file__))
write(os.path.join(here, "lang", "English.lng"), ENGLISH, "(text {})", "cp1252")
write(os.path.join(here, "lang", "Greek.lng"), GREEK, "(κείμενο {})", "cp1253")
