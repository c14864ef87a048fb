<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>QGnomeTheme</name>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>compare::FrmMain</name>
    <message>
        <source>The list holds its first %1 lines, as many as it can take: the comparison stopped at offset %2, and nothing from there on was compared.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Both files go on past offset %1, but a range cannot end beyond FFFFFFFF: only offsets %2 to %1 were compared, and the bytes from offset %3 on were not.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Both files go on past offset %1, but a range cannot end beyond FFFFFFFF: no offsets were compared, and the bytes from offset %2 on were not.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>compare::FrmResults</name>
    <message>
        <source>The list holds no offsets to go to.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No line is at or after offset %1: the last line is at offset %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>compare::ResultListView</name>
    <message>
        <source>%1 lines are selected, more than can be copied at once: a copy holds at most %2 MiB of text. Select fewer lines and copy them in parts.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>dravel::FindDialog</name>
    <message>
        <source>&amp;Hex bytes, ?? for any byte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type a text to find; every character of it must be in the system&apos;s code page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type pairs of hex digits, such as 8B 45 ?? 08, with ?? for any byte.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>dravel::FindRunner</name>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finding %1 in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not found from offset %2 to the end of the file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not found in the file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go on from the start of the file?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>dravel::MainForm</name>
    <message>
        <source>A file needed at start-up could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is empty: there is no offset to go to.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offset %1 is past the end of the data: the last byte is at %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entry point (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Code segment (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Code section %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full instruction set</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>dravel::NamesDialog</name>
    <message>
        <source>Go to name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name (type any part of it):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordinal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This file names no places: it is not a 32-bit PE or ELF program, or its tables name nothing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No name contains &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>faq::Mainform</name>
    <message>
        <source>The link %1 could not be opened: no program to open it was found.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orbelin::OffsetDialog</name>
    <message>
        <source>Go to offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Offset (hexadecimal, such as 1A2F, 0x1A2F or 0000:1A2F):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an offset: type hexadecimal digits (1A2F or 0x1A2F) or the listing&apos;s form (0000:1A2F).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
