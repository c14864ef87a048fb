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
    <name>compare::ResultListView</name>
    <message>
        <source>%1 lines are selected, more than can be copied at once: a copy holds at most %2 MiB of text. Select fewer lines and copy them in parts.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>dravel::MainForm</name>
    <message>
        <source>A file needed at start-up could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
