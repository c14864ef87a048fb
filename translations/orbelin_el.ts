<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="el" sourcelanguage="en">
<context>
    <name>QGnomeTheme</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Ακύρωση</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Κλείσιμο</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Ακύρωση</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Κλείσιμο</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ναι</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Όχι</translation>
    </message>
</context>
<context>
    <name>compare::FrmMain</name>
    <message>
        <source>The list holds its first %1 lines, as many as it can take: the comparison stopped at offset %2, and nothing from there on was compared.</source>
        <translation>Η λίστα κρατά τις πρώτες %1 γραμμές, όσες χωράει: η σύγκριση σταμάτησε στη θέση %2 και τίποτα από εκεί και πέρα δεν συγκρίθηκε.</translation>
    </message>
    <message>
        <source>Both files go on past offset %1, but a range cannot end beyond FFFFFFFF: only offsets %2 to %1 were compared, and the bytes from offset %3 on were not.</source>
        <translation>Και τα δύο αρχεία συνεχίζουν μετά τη θέση %1, αλλά ένα εύρος δεν μπορεί να τελειώνει πέρα από το FFFFFFFF: συγκρίθηκαν μόνο οι θέσεις %2 έως %1, ενώ τα byte από τη θέση %3 και μετά δεν συγκρίθηκαν.</translation>
    </message>
    <message>
        <source>Both files go on past offset %1, but a range cannot end beyond FFFFFFFF: no offsets were compared, and the bytes from offset %2 on were not.</source>
        <translation>Και τα δύο αρχεία συνεχίζουν μετά τη θέση %1, αλλά ένα εύρος δεν μπορεί να τελειώνει πέρα από το FFFFFFFF: δεν συγκρίθηκε καμία θέση, ούτε τα byte από τη θέση %2 και μετά.</translation>
    </message>
</context>
<context>
    <name>compare::ResultListView</name>
    <message>
        <source>%1 lines are selected, more than can be copied at once: a copy holds at most %2 MiB of text. Select fewer lines and copy them in parts.</source>
        <translation>Έχουν επιλεγεί %1 γραμμές, περισσότερες από όσες αντιγράφονται με μία φορά: μια αντιγραφή χωράει έως %2 MiB κειμένου. Επιλέξτε λιγότερες γραμμές και αντιγράψτε τες τμηματικά.</translation>
    </message>
</context>
<context>
    <name>dravel::MainForm</name>
    <message>
        <source>A file needed at start-up could not be read.</source>
        <translation>Ένα αρχείο που χρειάζεται στην εκκίνηση δεν ήταν δυνατό να διαβαστεί.</translation>
    </message>
</context>
</TS>
