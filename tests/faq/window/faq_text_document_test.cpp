/*
 * Tests that turn RTF into a QTextDocument and check what that document holds and how it lays out
 * and draws: character and paragraph formats, load failures, the test corpus's pages, pictures,
 * tab stops and line spacing. Filled runs the parse-then-fill path that every test uses. After
 * LayOut sets a fixed width and forces layout, GlyphAt measures characters. GlyphAt renders the
 * page to find where ink falls, so it must run after LayOut. Images, Tables and Fragments walk the
 * finished document in order, and the tests read what they collect.
 */
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextTable>
#include <cstdint>

#include "rtf_text_document.h"

namespace faq::test {

namespace {

// Parses the bytes and fills document only on a clean parse. Any RtfError returns nullptr and
// leaves document as it was, so callers can test the result for null.
QTextDocument* Filled(QTextDocument& document, const QByteArray& rtf) {
    RtfDocument parsed;
    if (ParseRtf(std::string_view(rtf.constData(), static_cast<std::size_t>(rtf.size())), parsed) != RtfError::None) {
        return nullptr;
    }
    FillTextDocument(parsed, document);
    return &document;
}

// Declared ahead because Images uses it before its definition further down.
QList<QTextFragment> Fragments(const QTextBlock& block);

// Reads name plus ".rtf" from the corpus folder, or returns an empty array if the file cannot be
// opened. Callers pass the result to Filled either way.
QByteArray CorpusPage(const QString& name) {
    QFile file(QStringLiteral(FAQ_CORPUS_DIR "/") + name + QStringLiteral(".rtf"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lays the page out wide enough that no line of the corpus wraps.
void LayOut(QTextDocument& document) {
    // Reading documentSize makes the layout run now, so block rectangles and line positions are
    // valid before any test reads them.
    document.setTextWidth(1200);
    document.documentLayout()->documentSize();
}

// A measured character. The defaults (PixelSize 0, Bottom -1) are what GlyphAt returns when no
// glyph is found.
struct Glyph {
    qreal PixelSize = 0;
    int Bottom = -1;  // the lowest row of ink drawn for the character, in the page's pixels
};

// The character at position in the document, as laid out and drawn.
Glyph GlyphAt(QTextDocument& document, int position) {
    // The position is turned into an offset within its block, because glyph runs and lines are
    // indexed per block.
    const QTextBlock block = document.findBlock(position);
    const int inBlock = position - block.position();
    const QList<QGlyphRun> runs = block.layout()->glyphRuns(inBlock, 1);
    // No glyph run, as for a position holding no drawn character, gives the default Glyph.
    if (runs.isEmpty()) return {};
    const QTextLine line = block.layout()->lineForTextPosition(inBlock);
    const QPointF origin = document.documentLayout()->blockBoundingRect(block).topLeft();
    // The character's horizontal span in page pixels runs from the cursor x before it to the
    // cursor x after it, both shifted by the block's left edge.
    const int from = qRound(origin.x() + line.cursorToX(inBlock));
    const int to = qRound(origin.x() + line.cursorToX(inBlock + 1));
    // The whole document is drawn onto a white image so that dark pixels can only come from text
    // or pictures.
    QImage page(document.size().toSize(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    document.drawContents(&painter);
    painter.end();
    // The size comes from the first glyph run's raw font, which is the size actually used for
    // drawing, after any sub- or superscript scaling.
    Glyph glyph{runs[0].rawFont().pixelSize(), -1};
    const int top = qRound(origin.y() + line.y());
    // Rows are scanned top to bottom within the line, clamped to the image height. The last dark
    // row found (gray below 128) becomes Bottom, so a larger Bottom means ink that reaches lower.
    for (int y = top; y < qMin(page.height(), qRound(origin.y() + line.y() + line.height())); ++y) {
        for (int x = from; x < to; ++x) {
            if (qGray(page.pixel(x, y)) < 128) glyph.Bottom = y;
        }
    }
    return glyph;
}

// Collects each fragment whose format is an image, in document order. Blocks inside table cells
// are visited too, because begin and next walk every block.
QList<QTextImageFormat> Images(const QTextDocument& document) {
    QList<QTextImageFormat> images;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (const QTextFragment& fragment : Fragments(block)) {
            if (fragment.charFormat().isImageFormat()) images.append(fragment.charFormat().toImageFormat());
        }
    }
    return images;
}

QList<QTextTable*> Tables(const QTextDocument& document) {
    QList<QTextTable*> tables;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A block inside a cell has its table as its current frame. A table is added only the
        // first time one of its blocks is met, so tables come out in the order their first blocks
        // appear.
        auto* table = qobject_cast<QTextTable*>(QTextCursor(block).currentFrame());
        if (table != nullptr && !tables.contains(table)) tables.append(table);
    }
    return tables;
}

QList<QTextFragment> Fragments(const QTextBlock& block) {
    QList<QTextFragment> fragments;
    for (auto it = block.begin(); !it.atEnd(); ++it) fragments.append(it.fragment());
    return fragments;
}

}  // namespace

class FaqTextDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void runFormat_data();
    void runFormat();
    void paragraphs();
    void lineBreakAndTab();
    void loadFailureLeavesDocument_data();
    void loadFailureLeavesDocument();
    void loadReplacesDocument();
    void corpusTextLaidOut_data();
    void corpusTextLaidOut();
    void corpusTable_data();
    void corpusTable();
    void corpusListMarkers();
    void listTextAtTheIndentWritten();
    void pageSizedScriptShrunkOnce_data();
    void pageSizedScriptShrunkOnce();
    void contextualSpacing();
    void pictureKinds_data();
    void pictureKinds();
    void tabStopKinds();
    void linesKeepTheirFontsHeight();
};

void FaqTextDocumentTest::runFormat_data() {
    // One row per run: the RTF, the run's expected text, its four style flags, its size in points,
    // the font family (empty for none) and the colour (invalid for none).
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("strike");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QColor>("color");

    // An invalid colour means the run must carry no foreground brush at all.
    const QColor none;
    // clang-format off
    QTest::newRow("plain") << QByteArray("{\\rtf1 x}") << "x" << false << false << false << false << 12.0 << "" << none;
    QTest::newRow("bold") << QByteArray("{\\rtf1\\b x}") << "x" << true << false << false << false << 12.0 << "" << none;
    QTest::newRow("italic") << QByteArray("{\\rtf1\\i x}") << "x" << false << true << false << false << 12.0 << "" << none;
    QTest::newRow("underline") << QByteArray("{\\rtf1\\ul x}") << "x" << false << false << true << false << 12.0 << ""
                               << none;
    QTest::newRow("strike") << QByteArray("{\\rtf1\\strike x}") << "x" << false << false << false << true << 12.0 << ""
                            << none;
    // \fs counts half points: \fs19 is 9.5 points.
    QTest::newRow("half points") << QByteArray("{\\rtf1\\fs19 x}") << "x" << false << false << false << false << 9.5
                                 << "" << none;
    QTest::newRow("font table") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\f1 x}") << "x"
                                << false << false << false << false << 12.0 << "Courier New" << none;
    QTest::newRow("colour table") << QByteArray("{\\rtf1{\\colortbl;\\red0\\green128\\blue0;}\\cf1 x}") << "x" << false
                                  << false << false << false << 12.0 << "" << QColor(0, 128, 0);
    // The two bytes are read through the charset that \fcharset161 gives the font, so they come
    // out as the letters expected. \fs18 is 9 points.
    QTest::newRow("greek") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset161 Tahoma;}}\\f0\\b\\fs18 \\'c1\\'e8}")
                           << QString::fromUtf8("Αθ") << true << false << false << false << 9.0 << "Tahoma" << none;
    // clang-format on
}

void FaqTextDocumentTest::runFormat() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(bool, strike);
    QFETCH(double, points);
    QFETCH(QString, family);
    QFETCH(QColor, color);

    QTextDocument document;
    QVERIFY(Filled(document, rtf) != nullptr);
    const QList<QTextFragment> fragments = Fragments(document.firstBlock());
    // The whole text must stay one fragment, so one format covers it.
    QCOMPARE(fragments.size(), 1);
    const QTextCharFormat format = fragments[0].charFormat();
    QCOMPARE(fragments[0].text(), text);
    // Bold is taken as any weight at or above QFont::Bold, not one exact weight.
    QCOMPARE(format.fontWeight() >= QFont::Bold, bold);
    QCOMPARE(format.fontItalic(), italic);
    QCOMPARE(format.fontUnderline(), underline);
    QCOMPARE(format.fontStrikeOut(), strike);
    QCOMPARE(format.fontPointSize(), points);
    // The first listed family, or an empty string when the format names none.
    QCOMPARE(format.fontFamilies().toStringList().value(0), family);
    // The brush is checked for presence, so a run without \cf must not get even a default colour.
    QCOMPARE(format.hasProperty(QTextFormat::ForegroundBrush), color.isValid());
    if (color.isValid()) QCOMPARE(format.foreground().color(), color);
}

void FaqTextDocumentTest::paragraphs() {
    QTextDocument document;
    // \pard resets the first paragraph's centring and space after, so the second paragraph's
    // format must come only from its own controls.
    QVERIFY(
        Filled(document, "{\\rtf1\\qc\\sa120 Title\\par\\pard\\li720\\fi-360\\sl360\\slmult1 {\\b bold} rest\\par}"));
    QCOMPARE(document.blockCount(), 2);
    const QTextBlock title = document.firstBlock();
    QCOMPARE(title.text(), QStringLiteral("Title"));
    QCOMPARE(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Twips become pixels at 96 dpi, 15 twips to the pixel: 120 / 15 = 8.
    QCOMPARE(title.blockFormat().bottomMargin(), 8.0);  // 120 twips at 96 dpi
    const QTextBlock body = title.next();
    QCOMPARE(body.text(), QStringLiteral("bold rest"));
    // \li720 gives 720 / 15 = 48, and \fi-360 gives a hanging indent of -360 / 15 = -24.
    QCOMPARE(body.blockFormat().leftMargin(), 48.0);
    QCOMPARE(body.blockFormat().textIndent(), -24.0);
    // \sl360 with \slmult1 means a multiple of single spacing: 360 / 240 = 1.5, stored as 150
    // percent.
    QCOMPARE(body.blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    QCOMPARE(body.blockFormat().lineHeight(), 150.0);
    const QList<QTextFragment> runs = Fragments(body);
    // The braced bold group and the plain rest give two fragments of different weight.
    QCOMPARE(runs.size(), 2);
    QVERIFY(runs[0].charFormat().fontWeight() >= QFont::Bold);
    QVERIFY(runs[1].charFormat().fontWeight() < QFont::Bold);
}

void FaqTextDocumentTest::lineBreakAndTab() {
    QTextDocument document;
    QVERIFY(Filled(document, "{\\rtf1 a\\line b\\tab c}"));
    QCOMPARE(document.blockCount(), 1);
    // \line stays inside the block as a line separator, and \tab becomes a tab character.
    // toRawText keeps the separator; toPlainText would turn it into a newline.
    QCOMPARE(document.toRawText(), QString(QStringLiteral("a") + QChar(QChar::LineSeparator) + "b\tc"));
}

void FaqTextDocumentTest::loadFailureLeavesDocument_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    // When fileFails is true, the load must report a file failure and leave the reader's error at
    // None.
    QTest::addColumn<bool>("fileFails");  // the file's failure, else the reader's error
    QTest::addColumn<int>("error");
    const int none = static_cast<int>(RtfError::None);
    // A missing file never reaches the reader, so its error stays None.
    QTest::newRow("missing") << QByteArray() << false << true << none;
    QTest::newRow("empty") << QByteArray() << true << false << static_cast<int>(RtfError::NotRtf);
    QTest::newRow("plain text") << QByteArray("Just text.") << true << false << static_cast<int>(RtfError::NotRtf);
    QTest::newRow("truncated") << QByteArray("{\\rtf1 {\\b cut") << true << false
                               << static_cast<int>(RtfError::Truncated);
    QTest::newRow("unbalanced") << QByteArray("{\\rtf1 a}}") << true << false << static_cast<int>(RtfError::Unbalanced);
    // Counting the outer group, 201 groups are opened and 201 closed, so the braces balance and
    // only the nesting depth is refused.
    QTest::newRow("too deep") << QByteArray("{\\rtf1 ") + QByteArray(200, '{') + QByteArray(201, '}') << true << false
                              << static_cast<int>(RtfError::TooDeep);
    // Valid, but a paragraph longer than the view lays out at once.
    const auto overCap = static_cast<qsizetype>(kMaxItemLayoutCost);
    QTest::newRow("over the layout cap") << QByteArray("{\\rtf1 ") + QByteArray(overCap, 'x') + "}" << true << false
                                         << static_cast<int>(RtfError::TooLarge);
}

void FaqTextDocumentTest::loadFailureLeavesDocument() {
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QFETCH(bool, fileFails);
    QFETCH(int, error);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("faq00.rtf"));
    if (exists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QTextDocument document;
    // Text set beforehand shows whether a failed load touched the document: it must still read
    // "before".
    document.setPlainText(QStringLiteral("before"));
    const PageLoad load = LoadRtfFile(path.toStdString(), document);
    QVERIFY(!load.Loaded());
    // File is filled exactly when the failure came from opening or reading the file, and then it
    // names the path and a non-empty reason.
    QCOMPARE(load.File.has_value(), fileFails);
    if (load.File) {
        QCOMPARE(QString::fromStdString(load.File->Path), path);
        QVERIFY(!load.File->Reason.empty());
    }
    QCOMPARE(static_cast<int>(load.Reader), error);
    QCOMPARE(document.toPlainText(), QStringLiteral("before"));
}

void FaqTextDocumentTest::loadReplacesDocument() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A non-ASCII file name checks that the path survives the conversion to a std::string and
    // reaches the file.
    const QString path = folder.filePath(QString::fromUtf8("σελίδα.rtf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The CRLF after the closing brace lies outside the RTF group and must not add text to the
    // page.
    file.write("{\\rtf1 new\\par text}\r\n");
    file.close();
    QTextDocument document;
    document.setPlainText(QStringLiteral("before"));
    // The path goes to the file as UTF-8.
    const PageLoad load = LoadRtfFile(path.toStdString(), document);
    QVERIFY(load.Loaded());
    QVERIFY(!load.File);
    QCOMPARE(load.Reader, RtfError::None);
    // \par splits the text into two blocks, which toPlainText joins with a newline.
    QCOMPARE(document.toPlainText(), QStringLiteral("new\ntext"));
}

void FaqTextDocumentTest::corpusTextLaidOut_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QSize>("chart");
    QTest::addColumn<QSize>("photo");
    // The first three corpus pages share the picture sizes; the last row's page gives other sizes
    // for its chart and photo.
    for (const QString page : {"lo-html-text", "lo-odt-text", "lo-docx-text"}) {
        QTest::newRow(qPrintable(page)) << page << QSize(160, 80) << QSize(48, 32);
    }
    QTest::newRow("abiword-text") << QStringLiteral("abiword-text") << QSize(211, 106) << QSize(64, 42);
}

// A subscript digit is smaller than the letter before it and lower, a
// superscript one smaller and higher; pictures are images of the page's size;
// links are anchors to their targets.
void FaqTextDocumentTest::corpusTextLaidOut() {
    QFETCH(QString, page);
    QFETCH(QSize, chart);
    QFETCH(QSize, photo);
    QTextDocument document;
    QVERIFY(Filled(document, CorpusPage(page)) != nullptr);
    LayOut(document);
    const QString text = document.toPlainText();

    // The position of "H"; the next position is the subscript "2".
    const int water = static_cast<int>(text.indexOf(QStringLiteral("H2O")));
    QVERIFY(water >= 0);
    const Glyph letter = GlyphAt(document, water);
    const Glyph subscript = GlyphAt(document, water + 1);
    QVERIFY2(subscript.PixelSize < letter.PixelSize, "the subscript is not smaller");
    // A larger Bottom is a lower row on the page, so the subscript's ink must reach below the
    // letter's.
    QVERIFY2(subscript.Bottom > letter.Bottom, "the subscript is not lower");
    const int energy = static_cast<int>(text.indexOf(QStringLiteral("mc2")));
    QVERIFY(energy >= 0);
    // In "mc2" the base is "c" (offset 1) and the superscript is "2" (offset 2); here a smaller
    // Bottom means higher.
    const Glyph base = GlyphAt(document, energy + 1);
    const Glyph superscript = GlyphAt(document, energy + 2);
    QVERIFY2(superscript.PixelSize < base.PixelSize, "the superscript is not smaller");
    QVERIFY2(superscript.Bottom < base.Bottom, "the superscript is not higher");

    const QList<QTextImageFormat> images = Images(document);
    // Images come out in document order: the chart first, then the photo.
    QCOMPARE(images.size(), 2);
    QCOMPARE(QSizeF(images[0].width(), images[0].height()).toSize(), chart);
    QCOMPARE(QSizeF(images[1].width(), images[1].height()).toSize(), photo);
    // The image resource is stored at its own pixel size, whatever size the page shows it at, so
    // its size and a pixel colour can be checked.
    const QImage drawn = document.resource(QTextDocument::ImageResource, QUrl(images[0].name())).value<QImage>();
    QCOMPARE(drawn.size(), QSize(160, 80));  // the picture itself, not a box in its place
    QCOMPARE(drawn.pixelColor(40, 40), QColor(0x30, 0x60, 0xc0));

    QTextCursor link = document.find(QStringLiteral("the project site"));
    QVERIFY(!link.isNull());
    // A cursor's charFormat is that of the character before its position, so moving one past the
    // match's start reads the first character of the found text.
    link.setPosition(link.selectionStart() + 1);
    QVERIFY(link.charFormat().isAnchor());
    QCOMPARE(link.charFormat().anchorHref(), QStringLiteral("https://example.org/orbelin"));
    QVERIFY(link.charFormat().fontUnderline());

    QTextCursor highlighted = document.find(QStringLiteral("highlighted"));
    highlighted.setPosition(highlighted.selectionStart() + 1);
    QCOMPARE(highlighted.charFormat().background().color(), QColor(255, 255, 0));
}

void FaqTextDocumentTest::corpusTable_data() {
    QTest::addColumn<QString>("page");
    // All four corpus pages hold the same table, written by different programs.
    for (const QString page : {"lo-html-table", "lo-odt-table", "lo-docx-table", "abiword-table"}) {
        QTest::newRow(qPrintable(page)) << page;
    }
}

// A real table: the header's cells in a row, the total merged across two
// columns, the Faq cell down two rows, the nested table inside a cell, and
// the columns at the page's widths.
void FaqTextDocumentTest::corpusTable() {
    QFETCH(QString, page);
    QTextDocument document;
    QVERIFY(Filled(document, CorpusPage(page)) != nullptr);
    LayOut(document);
    const QList<QTextTable*> tables = Tables(document);
    // The nested table's blocks come after the outer table's first block, so the outer table is
    // tables[0].
    QCOMPARE(tables.size(), 2);
    QTextTable* table = tables[0];
    QCOMPARE(table->rows(), 8);
    // Selects from a cell's first cursor position to its last and returns the text between them,
    // which is empty for an empty cell.
    const auto cellText = [table](int row, int column) {
        QTextCursor cursor = table->cellAt(row, column).firstCursorPosition();
        cursor.setPosition(table->cellAt(row, column).lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return cursor.selectedText();
    };
    QCOMPARE(cellText(0, 0), QStringLiteral("Plugin"));
    QCOMPARE(cellText(0, 1), QStringLiteral("Version"));
    QCOMPARE(cellText(0, 2), QStringLiteral("Size"));
    QCOMPARE(cellText(2, 1), QString());
    QCOMPARE(cellText(2, 2), QStringLiteral("98 KB"));
    // Row 4's first cell spans two columns, so the row's third cell is at column 2.
    QCOMPARE(table->cellAt(4, 0).columnSpan(), 2);
    QCOMPARE(cellText(4, 2), QStringLiteral("229 KB"));
    // Row 5's first cell spans two rows and covers row 6's first cell, so row 6's text is read
    // from column 1.
    QCOMPARE(table->cellAt(5, 0).rowSpan(), 2);
    QCOMPARE(cellText(6, 1), QStringLiteral("1.1"));
    QTextTable* inner = tables[1];
    QCOMPARE(inner->rows(), 2);
    QCOMPARE(inner->columns(), 2);
    // The inner table's parent frame is the outer table itself, so it sits inside one of its cells
    // rather than after it.
    QCOMPARE(inner->parentFrame(), table);
    // The header's cells line up with the columns of the rows below them.
    const auto left = [&document](const QTextTableCell& cell) {
        return document.documentLayout()->blockBoundingRect(cell.firstCursorPosition().block()).left();
    };
    for (int column = 0; column < 3; ++column) QCOMPARE(left(table->cellAt(0, column)), left(table->cellAt(3, column)));
    // The first column must be wider than 100 pixels, so the column widths really come from the
    // page and not from a minimal split.
    QVERIFY(left(table->cellAt(0, 1)) > left(table->cellAt(0, 0)) + 100);
}

// Each list item starts with its marker and a tab to where its text starts.
void FaqTextDocumentTest::corpusListMarkers() {
    QTextDocument document;
    QVERIFY(Filled(document, CorpusPage(QStringLiteral("lo-odt-lists"))) != nullptr);
    QStringList markers;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        // Only blocks with a tab are list items; the marker is the text before the first tab.
        if (!text.contains(QLatin1Char('\t'))) continue;
        markers.append(text.section(QLatin1Char('\t'), 0, 0));
        // The first tab stop equals the width of the hanging indent, which is the negated text
        // indent.
        QCOMPARE(block.blockFormat().tabPositions().value(0).position, -block.blockFormat().textIndent());
    }
    QCOMPARE(markers, (QStringList{"1.", "2.", "3.", "•", "•", "•", "•", "•", "III.", "IV.", "a.", "b."}));
}

void FaqTextDocumentTest::pageSizedScriptShrunkOnce_data() {
    QTest::addColumn<QString>("page");
    for (const QString page : {"lo-html-text", "lo-odt-text", "lo-docx-text"}) QTest::newRow(qPrintable(page)) << page;
}

// LibreOffice gives a script's size itself (\updnprop, and from DOCX a smaller
// \fs too): the digit is drawn at that size, about four fifths of the
// letter's, not made smaller once more by the view.
void FaqTextDocumentTest::pageSizedScriptShrunkOnce() {
    QFETCH(QString, page);
    QTextDocument document;
    QVERIFY(Filled(document, CorpusPage(page)) != nullptr);
    LayOut(document);
    const int water = static_cast<int>(document.toPlainText().indexOf(QStringLiteral("H2O")));
    QVERIFY(water >= 0);
    // The digit's pixel size over the letter's. A second shrink on top of the page's own size
    // would give about 0.8 × 0.8 = 0.64, below the range allowed.
    const qreal ratio = GlyphAt(document, water + 1).PixelSize / GlyphAt(document, water).PixelSize;
    QVERIFY2(ratio > 0.7 && ratio < 0.9, qPrintable(QString::number(ratio)));
}

// pandoc writes a list item's marker as text, a tab and a stop at the line's
// start: its text starts at the hanging indent all the same, nested or not.
void FaqTextDocumentTest::listTextAtTheIndentWritten() {
    QTextDocument document;
    QVERIFY(Filled(document, CorpusPage(QStringLiteral("pandoc-markdown"))) != nullptr);
    LayOut(document);
    int items = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int tab = static_cast<int>(block.text().indexOf(QLatin1Char('\t')));
        // Only blocks with a tab and a hanging (negative) indent count as list items.
        if (tab < 0 || block.blockFormat().textIndent() >= 0) continue;
        // The x just after the tab, which is where the item's text starts on the first line.
        const qreal x = block.layout()->lineAt(0).cursorToX(tab + 1);
        QCOMPARE(qRound(x), qRound(block.blockFormat().leftMargin()));
        ++items;
    }
    // The page holds eight such items, so a change that drops some of them fails here too.
    QCOMPARE(items, 8);
}

// Paragraphs of one style that both ask for contextual spacing have no
// space between them; the space before and after the run of them stays.
void FaqTextDocumentTest::contextualSpacing() {
    QTextDocument document;
    // a and b share style 1 and both ask for contextual spacing. c asks for it as well but is
    // style 2, so the space between b and c stays. \pard keeps c from taking \sa120.
    QVERIFY(Filled(document,
                   "{\\rtf1\\s1\\contextualspace\\sb60\\sa120 a\\par b\\par\\pard\\s2\\contextualspace\\sb60 c\\par}"));
    const QTextBlock a = document.begin();
    const QTextBlock b = a.next();
    const QTextBlock c = b.next();
    // \sb60 is 60 / 15 = 4 pixels, kept on the first paragraph of the run.
    QCOMPARE(a.blockFormat().topMargin(), 4.0);
    QCOMPARE(a.blockFormat().bottomMargin(), 0.0);
    QCOMPARE(b.blockFormat().topMargin(), 0.0);
    // \sa120 is 8 pixels, kept on the last paragraph of the run.
    QCOMPARE(b.blockFormat().bottomMargin(), 8.0);
    QCOMPARE(c.blockFormat().topMargin(), 4.0);
}

void FaqTextDocumentTest::pictureKinds_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("centre");
    // A transparent centre marks a picture shown only as a frame.
    const QColor none(Qt::transparent);
    // A 1 x 1 device-independent bitmap of one red pixel.
    QTest::newRow("bitmap") << QByteArray(
                                   "{\\rtf1{\\pict\\dibitmap0\\picw1\\pich1\\picwgoal300\\pichgoal150 "
                                   "2800000001000000010000000100180000000000040000000000000000000000000000000000"
                                   "00000000ff00}}")
                            << QSize(20, 10) << QColor(255, 0, 0);
    // Qt draws no metafiles: a framed box of the picture's size, empty inside.
    QTest::newRow("metafile") << QByteArray("{\\rtf1{\\pict\\wmetafile8\\picw2540\\pich1270 0100}}") << QSize(96, 48)
                              << none;
    // The data is not a valid PNG, so it is expected to become a frame of the goal size, 30 × 20
    // pixels.
    QTest::newRow("broken png") << QByteArray("{\\rtf1{\\pict\\pngblip\\picwgoal450\\pichgoal300 0102}}")
                                << QSize(30, 20) << none;
}

void FaqTextDocumentTest::pictureKinds() {
    QFETCH(QByteArray, rtf);
    QFETCH(QSize, size);
    QFETCH(QColor, centre);
    QTextDocument document;
    QVERIFY(Filled(document, rtf) != nullptr);
    const QList<QTextImageFormat> images = Images(document);
    QCOMPARE(images.size(), 1);
    QCOMPARE(QSizeF(images[0].width(), images[0].height()).toSize(), size);
    const QImage image = document.resource(QTextDocument::ImageResource, QUrl(images[0].name())).value<QImage>();
    QVERIFY(!image.isNull());
    // The image is scaled to the shown size first, so the centre and corner are checked as the
    // page would draw them.
    const QImage shown = image.scaled(size);
    QCOMPARE(shown.pixelColor(size.width() / 2, size.height() / 2).rgba(), centre.rgba());
    // For a framed box, the corner pixel must be opaque even though the centre is empty.
    if (centre.alpha() == 0) QVERIFY(shown.pixelColor(0, 0).alpha() > 0);  // the frame
}

void FaqTextDocumentTest::tabStopKinds() {
    QTextDocument document;
    // \tqc, \tqr and \tqdec each set the kind of the \tx that follows them; a bare \tx is a left
    // stop.
    QVERIFY(Filled(document, "{\\rtf1\\deftab709\\tx720\\tqc\\tx1440\\tqr\\tx2160\\tqdec\\tx2880 a\\tab b}"));
    // Past the stops it sets, a paragraph has the page's default stops.
    QCOMPARE(qRound(document.defaultTextOption().tabStopDistance() * 15), 709);
    const QList<QTextOption::Tab> tabs = document.firstBlock().blockFormat().tabPositions();
    QCOMPARE(tabs.size(), 4);
    QCOMPARE(tabs[0].type, QTextOption::LeftTab);
    QCOMPARE(tabs[1].type, QTextOption::CenterTab);
    QCOMPARE(tabs[2].type, QTextOption::RightTab);
    // A decimal stop becomes Qt's delimiter tab on the full stop.
    QCOMPARE(tabs[3].type, QTextOption::DelimiterTab);
    QCOMPARE(tabs[3].delimiter, QLatin1Char('.'));
    // The right stop at \tx2160 is 2160 / 15 = 144 pixels.
    QCOMPARE(tabs[2].position, 144.0);
}

// Lines of single-spaced text are as far apart as the font asks, at the least
// its ascent and descent: descenders never touch the next line.
void FaqTextDocumentTest::linesKeepTheirFontsHeight() {
    QTextDocument document;
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(9);
    // The document's default font is set to the same 9 points as the page, so
    // QFontMetricsF(tahoma) measures the font the lines use.
    document.setDefaultFont(tahoma);
    // Single spaced, then 1.1 times that as the answer pages are.
    QVERIFY(Filled(document,
                   "{\\rtf1{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs18 gypsy\\par gypsy\\par"
                   "\\sl264\\slmult1 gypsy\\par gypsy\\par}"));
    LayOut(document);
    const auto top = [&document](const QTextBlock& block) {
        return document.documentLayout()->blockBoundingRect(block).top();
    };
    const QTextBlock first = document.firstBlock();
    // single is the distance between the tops of the first two blocks; multiple is the distance
    // between the third and fourth, which both have \sl264.
    const qreal single = top(first.next()) - top(first);
    const qreal multiple = top(first.next().next().next()) - top(first.next().next());
    QVERIFY(single >= QFontMetricsF(tahoma).height());
    // \sl264 with \slmult1 is 264 / 240 = 1.1 times single spacing; half a pixel is allowed for
    // rounding.
    QVERIFY2(multiple >= single * 1.1 - 0.5, qPrintable(QStringLiteral("%1 %2").arg(single).arg(multiple)));
    // Tahoma and its metric twins ask for a line of about 1.2 em: 12 px text, 14 px lines.
    if (QFontInfo(tahoma).family() == QStringLiteral("Tahoma")) {
        QVERIFY2(single >= 14, qPrintable(QString::number(single)));
    }
}

}  // namespace faq::test

QTEST_MAIN(faq::test::FaqTextDocumentTest)
#include "faq_text_document_test.moc"
