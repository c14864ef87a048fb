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
    <name>compare::FrmResults</name>
    <message>
        <source>The list holds no offsets to go to.</source>
        <translation>Η λίστα δεν περιέχει θέσεις για μετάβαση.</translation>
    </message>
    <message>
        <source>No line is at or after offset %1: the last line is at offset %2.</source>
        <translation>Καμία γραμμή δεν βρίσκεται στη θέση %1 ή μετά από αυτήν· η τελευταία γραμμή βρίσκεται στη θέση %2.</translation>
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
    <name>dravel::FindDialog</name>
    <message>
        <source>&amp;Hex bytes, ?? for any byte</source>
        <translation>&amp;Byte σε δεκαεξαδική μορφή, ?? για οποιοδήποτε byte</translation>
    </message>
    <message>
        <source>&amp;Text</source>
        <translation>&amp;Κείμενο</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Εύρεση</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>&amp;Εύρεση:</translation>
    </message>
    <message>
        <source>Type a text to find; every character of it must be in the system&apos;s code page.</source>
        <translation>Πληκτρολογήστε ένα κείμενο για εύρεση· κάθε χαρακτήρας του πρέπει να υπάρχει στην κωδικοσελίδα του συστήματος.</translation>
    </message>
    <message>
        <source>Type pairs of hex digits, such as 8B 45 ?? 08, with ?? for any byte.</source>
        <translation>Πληκτρολογήστε ζεύγη δεκαεξαδικών ψηφίων, όπως 8B 45 ?? 08, με ?? για οποιοδήποτε byte.</translation>
    </message>
</context>
<context>
    <name>dravel::FindRunner</name>
    <message>
        <source>Find</source>
        <translation>Εύρεση</translation>
    </message>
    <message>
        <source>Finding %1 in</source>
        <translation>Εύρεση του %1 στο</translation>
    </message>
    <message>
        <source>%1 was not found from offset %2 to the end of the file.</source>
        <translation>Το %1 δεν βρέθηκε από τη θέση %2 έως το τέλος του αρχείου.</translation>
    </message>
    <message>
        <source>The file could not be read.</source>
        <translation>Δεν ήταν δυνατή η ανάγνωση του αρχείου.</translation>
    </message>
    <message>
        <source>%1 was not found in the file.</source>
        <translation>Το %1 δεν βρέθηκε στο αρχείο.</translation>
    </message>
    <message>
        <source>Go on from the start of the file?</source>
        <translation>Να συνεχιστεί η αναζήτηση από την αρχή του αρχείου;</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>«%1»</translation>
    </message>
</context>
<context>
    <name>dravel::MainForm</name>
    <message>
        <source>A file needed at start-up could not be read.</source>
        <translation>Ένα αρχείο που χρειάζεται στην εκκίνηση δεν ήταν δυνατό να διαβαστεί.</translation>
    </message>
    <message>
        <source>The file is empty: there is no offset to go to.</source>
        <translation>Το αρχείο είναι κενό: δεν υπάρχει θέση για μετάβαση.</translation>
    </message>
    <message>
        <source>Offset %1 is past the end of the data: the last byte is at %2.</source>
        <translation>Η θέση %1 είναι πέρα από το τέλος των δεδομένων: το τελευταίο byte είναι στη θέση %2.</translation>
    </message>
    <message>
        <source>Entry point (%1)</source>
        <translation>Σημείο εισόδου (%1)</translation>
    </message>
    <message>
        <source>Code segment (%1)</source>
        <translation>Τμήμα κώδικα (%1)</translation>
    </message>
    <message>
        <source>Code section %1 (%2)</source>
        <translation>Ενότητα κώδικα %1 (%2)</translation>
    </message>
    <message>
        <source>Full instruction set</source>
        <translation>Πλήρες σύνολο εντολών</translation>
    </message>
</context>
<context>
    <name>dravel::NamesDialog</name>
    <message>
        <source>Go to name</source>
        <translation>Μετάβαση σε όνομα</translation>
    </message>
    <message>
        <source>Name (type any part of it):</source>
        <translation>Όνομα (πληκτρολογήστε οποιοδήποτε μέρος του):</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Θέση</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Όνομα</translation>
    </message>
    <message>
        <source>Ordinal</source>
        <translation>Τακτικός αριθμός</translation>
    </message>
    <message>
        <source>This file names no places: it is not a 32-bit PE or ELF program, or its tables name nothing.</source>
        <translation>Αυτό το αρχείο δεν ονομάζει καμία θέση: δεν είναι πρόγραμμα PE ή ELF 32 bit, ή οι πίνακές του δεν ονομάζουν τίποτα.</translation>
    </message>
    <message>
        <source>No name contains &quot;%1&quot;.</source>
        <translation>Κανένα όνομα δεν περιέχει το «%1».</translation>
    </message>
</context>
<context>
    <name>faq::Mainform</name>
    <message>
        <source>The link %1 could not be opened: no program to open it was found.</source>
        <translation>Ο σύνδεσμος %1 δεν ήταν δυνατό να ανοίξει: δεν βρέθηκε πρόγραμμα για να τον ανοίξει.</translation>
    </message>
</context>
<context>
    <name>orbelin::OffsetDialog</name>
    <message>
        <source>Go to offset</source>
        <translation>Μετάβαση σε θέση</translation>
    </message>
    <message>
        <source>&amp;Offset (hexadecimal, such as 1A2F, 0x1A2F or 0000:1A2F):</source>
        <translation>&amp;Θέση (δεκαεξαδική, όπως 1A2F, 0x1A2F ή 0000:1A2F):</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an offset: type hexadecimal digits (1A2F or 0x1A2F) or the listing&apos;s form (0000:1A2F).</source>
        <translation>Το «%1» δεν είναι θέση: πληκτρολογήστε δεκαεξαδικά ψηφία (1A2F ή 0x1A2F) ή τη μορφή της λίστας (0000:1A2F).</translation>
    </message>
</context>
</TS>
