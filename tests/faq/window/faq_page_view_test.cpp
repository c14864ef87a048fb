// How the page view shows what a page holds: tables wider than the view,
// borders, long pages and large pictures.
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>

#include "fonts.h"
#include "mainform.h"
#include "message_recorder.h"
#include "page_file.h"
#include "rtf_text_document.h"

namespace faq::test {

namespace {

// A table of one row of so many cells, each so many twips wide, a word in each.
QByteArray TablePage(int columns, int twips) {
    QByteArray page("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Tahoma;}}\\f0\\fs18 Before.\\par\\trowd");
    for (int k = 1; k <= columns; ++k) page += "\\cellx" + QByteArray::number(k * twips);
    page += "\\pard\\intbl ";
    for (int k = 1; k <= columns; ++k) page += "c" + QByteArray::number(k) + "\\cell ";
    page += "\\row\\pard After.\\par}";
    return page;
}

QByteArray CorpusPage(const QString& name) {
    QFile file(QStringLiteral(FAQ_CORPUS_DIR "/") + name + QStringLiteral(".rtf"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QTextTable*> TopTables(const QTextDocument& document) {
    QList<QTextTable*> tables;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) tables.append(table);
    }
    return tables;
}

// So many paragraphs of about 500 letters, numbered.
QByteArray LongPage(int paragraphs) {
    QByteArray page("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Tahoma;}}\\f0\\fs18 ");
    const QByteArray words = QByteArray("Lorem ipsum dolor sit amet, consectetur adipiscing elit. ").repeated(9);
    for (int k = 0; k < paragraphs; ++k) page += "\\pard\\sa120 " + QByteArray::number(k) + " " + words + "\\par\n";
    return page + "}";
}

// A picture of so many pixels in one colour, as the hexadecimal digits a page stores.
QByteArray PictureHex(const char* format, QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data.toHex();
}

// The images of a document's pictures, as the view draws them.
QList<QImage> Pictures(const QTextDocument& document) {
    QList<QImage> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            pictures.append(
                document.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name())).value<QImage>());
        }
    }
    return pictures;
}

// A document of one table of one cell whose four sides have border.
RtfDocument BorderedCell(const RtfBorder& border) {
    RtfTableCell cell;
    cell.Right = 3000;
    for (RtfBorder& side : cell.Borders) side = border;
    RtfParagraph inCell;
    RtfRun text{"cell", {}, {}};
    text.Format.Color = RtfColor{0, 128, 0};  // so that nothing black is drawn but the border
    inCell.Runs.push_back(text);
    cell.Paragraphs.push_back(inCell);
    RtfParagraph table;
    table.Table.push_back(RtfTable{{RtfTableRow{0, {cell}}}});
    RtfDocument document;
    document.Paragraphs.push_back(table);
    return document;
}

// How many pixels of image have exactly colour.
int CountPixels(const QImage& image, QColor colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == colour ? 1 : 0;
    }
    return count;
}

}  // namespace

class FaqPageViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void wideTableFitsTheView_data();
    void wideTableFitsTheView();
    void tableAtTheFloorScrollsSideways();
    void tableRefitsWhenTheViewNarrows();
    void longPageComesInSlices();
    void leavingALongPageStopsIt();
    void openingAPageFreesTheLastOne();
    void pictureDecodedAtMostTwiceItsSize_data();
    void pictureDecodedAtMostTwiceItsSize();
    void pageOfPicturesOverTextsCapOpens();
    void pageOverTheFileCapIsRefused();
    void borderAsWritten_data();
    void borderAsWritten();
    void borderColourShows_data();
    void borderColourShows();

private:
    QTextEdit* Text() const { return mForm->findChild<QTextEdit*>(QStringLiteral("Text")); }
    // Shows content as page 0 of a fresh window.
    void OpenPage(const QByteArray& content);

    std::unique_ptr<QTemporaryDir> mFolder;
    std::unique_ptr<Mainform> mForm;
    std::optional<orbelin::test::MessageRecorder> mRecorder;
};

void FaqPageViewTest::initTestCase() { orbelin::InstallFontFallbacks(); }

void FaqPageViewTest::init() {
    mRecorder.emplace();
    mFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(mFolder->isValid());
}

void FaqPageViewTest::cleanup() {
    mForm.reset();
    mRecorder.reset();
    mFolder.reset();
}

void FaqPageViewTest::OpenPage(const QByteArray& content) {
    QFile file(mFolder->filePath(QStringLiteral("faq00.rtf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();
    mForm = std::make_unique<Mainform>(mFolder->path());
    mForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(mForm.get()));
    QTest::mouseClick(mForm->findChild<QPushButton*>(QStringLiteral("cmdBrowse1")), Qt::LeftButton);
    QVERIFY(mRecorder->Messages().empty());
    QCOMPARE(mForm->CurrentPage(), 0);
}

void FaqPageViewTest::wideTableFitsTheView_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::newRow("six columns of 2000 twips") << TablePage(6, 2000);
    QTest::newRow("two columns of 9000 twips") << TablePage(2, 9000);
    for (const QString page : {"abiword-table", "lo-docx-table", "lo-html-table", "lo-odt-table"}) {
        QTest::newRow(qPrintable(page)) << CorpusPage(page);
    }
    QByteArray longPage = LongPage(4000);
    longPage.chop(1);
    const QByteArray table = TablePage(6, 2000);
    QTest::newRow("after a long page's first slice") << longPage + table.mid(table.indexOf("\\trowd"));
}

// Every column, the last one's right edge too, is inside the view, and no
// scroll bar is needed to reach it.
void FaqPageViewTest::wideTableFitsTheView() {
    QFETCH(QByteArray, page);
    OpenPage(page);
    QTRY_VERIFY(mForm->PageComplete());
    QTextDocument& document = *Text()->document();
    const int width = Text()->viewport()->width();
    const QList<QTextTable*> tables = TopTables(document);
    QVERIFY(!tables.isEmpty());
    for (QTextTable* table : tables) {
        const QRectF box = document.documentLayout()->frameBoundingRect(table);
        QVERIFY2(box.right() <= width, qPrintable(QStringLiteral("%1 > %2").arg(box.right()).arg(width)));
        const QTextTableCell last = table->cellAt(0, table->columns() - 1);
        const QRectF text = document.documentLayout()->blockBoundingRect(last.firstCursorPosition().block());
        QVERIFY(text.left() < width);
    }
    QCOMPARE(Text()->horizontalScrollBar()->maximum(), 0);
}

// Forty columns (of 700 twips: a page is at most 22 inches wide) cannot all
// fit at a readable width: each keeps the floor and the view scrolls
// sideways to the last.
void FaqPageViewTest::tableAtTheFloorScrollsSideways() {
    OpenPage(TablePage(40, 700));
    QTextDocument& document = *Text()->document();
    QTextTable* table = TopTables(document).value(0);
    QVERIFY(table != nullptr);
    for (const QTextLength& width : table->format().columnWidthConstraints()) {
        QCOMPARE(width.rawValue(), kMinColumnPixels);
    }
    const QRectF box = document.documentLayout()->frameBoundingRect(table);
    QVERIFY(box.width() >= 40 * kMinColumnPixels);
    QVERIFY(Text()->horizontalScrollBar()->maximum() > 0);
}

// A narrower view fits the table again, from the page's own widths.
void FaqPageViewTest::tableRefitsWhenTheViewNarrows() {
    OpenPage(TablePage(3, 3000));  // 600 pixels
    QTextDocument& document = *Text()->document();
    QTextTable* table = TopTables(document).value(0);
    QVERIFY(table != nullptr);
    const qreal before = table->format().columnWidthConstraints().value(0).rawValue();
    Text()->resize(Text()->width() - 100, Text()->height());
    QTRY_VERIFY(table->format().columnWidthConstraints().value(0).rawValue() < before - 20);
    QVERIFY(document.documentLayout()->frameBoundingRect(table).right() <= Text()->viewport()->width());
    Text()->resize(2000, Text()->height());
    QTRY_COMPARE(table->format().columnWidthConstraints().value(0).rawValue(), 200.0);
}

// A long page shows its beginning at once, in a document that the view lays
// out as it shows it; the rest follows from the event loop.
void FaqPageViewTest::longPageComesInSlices() {
    OpenPage(LongPage(4000));  // 2 MB
    QTextDocument& document = *Text()->document();
    QVERIFY(!mForm->PageComplete());
    QVERIFY(document.toPlainText().startsWith(QStringLiteral("0 Lorem ipsum")));
    QVERIFY(document.blockCount() < 4000);
    QVERIFY(Text()->verticalScrollBar()->maximum() > 0);
    QTRY_VERIFY_WITH_TIMEOUT(mForm->PageComplete(), 60000);
    QCOMPARE(document.blockCount(), 4000);
    QVERIFY(document.lastBlock().text().startsWith(QStringLiteral("3999 Lorem ipsum")));
    QCOMPARE(document.toPlainText().count(QStringLiteral("Lorem")), 4000 * 9);
}

// Leaving a long page before all of it is in stops adding it; the next page
// opens whole.
void FaqPageViewTest::leavingALongPageStopsIt() {
    OpenPage(LongPage(4000));
    QVERIFY(!mForm->PageComplete());
    const int blocks = Text()->document()->blockCount();
    QTest::mouseClick(mForm->findChild<QPushButton*>(QStringLiteral("cmdContents")), Qt::LeftButton);
    QVERIFY(mForm->PageComplete());
    QTest::qWait(50);
    QCOMPARE(Text()->document()->blockCount(), blocks);
    QTest::mouseClick(mForm->findChild<QPushButton*>(QStringLiteral("cmdBrowse1")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(mForm->PageComplete(), 60000);
    QCOMPARE(Text()->document()->blockCount(), 4000);
}

// A page's document goes when the next page opens, not when the window closes.
void FaqPageViewTest::openingAPageFreesTheLastOne() {
    OpenPage(LongPage(10));
    const QPointer<QTextDocument> first = Text()->document();
    QTest::mouseClick(mForm->findChild<QPushButton*>(QStringLiteral("cmdBrowse0")), Qt::LeftButton);
    QTest::mouseClick(mForm->findChild<QPushButton*>(QStringLiteral("cmdBrowse1")), Qt::LeftButton);
    QCOMPARE(mForm->CurrentPage(), 0);
    QTRY_VERIFY(first.isNull());
    QVERIFY(Text()->document()->toPlainText().startsWith(QStringLiteral("0 Lorem ipsum")));
}

void FaqPageViewTest::pictureDecodedAtMostTwiceItsSize_data() {
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("jpeg") << QByteArray("JPEG");
    QTest::newRow("png") << QByteArray("PNG");
}

// A camera's picture shown small takes the memory of its shown size, twice
// over for printing, not of its own; one shown larger than it is stays as is.
void FaqPageViewTest::pictureDecodedAtMostTwiceItsSize() {
    QFETCH(QByteArray, format);
    const QByteArray big = PictureHex(format.constData(), QSize(1600, 800), QColor(0, 0, 255));
    const QByteArray small = PictureHex(format.constData(), QSize(16, 8), QColor(0, 0, 255));
    const QByteArray blip = format == "PNG" ? "\\pngblip" : "\\jpegblip";
    // Shown at 100 x 50 pixels (1500 x 750 twips).
    OpenPage("{\\rtf1 {\\pict" + blip + "\\picwgoal1500\\pichgoal750 " + big + "}{\\pict" + blip +
             "\\picwgoal1500\\pichgoal750 " + small + "}}");
    const QList<QImage> pictures = Pictures(*Text()->document());
    QCOMPARE(pictures.size(), 2);
    QCOMPARE(pictures[0].size(), QSize(200, 100));
    QCOMPARE(pictures[1].size(), QSize(16, 8));
}

// A page larger than a text page may be opens when what makes it large is
// picture data: here 65 MiB, most of it the copy of the picture for older
// readers that the page view does not show.
void FaqPageViewTest::pageOfPicturesOverTextsCapOpens() {
    QByteArray page = "{\\rtf1 Above.\\par{\\*\\shppict{\\pict\\pngblip\\picwgoal1500\\pichgoal750 " +
                      PictureHex("PNG", QSize(100, 50), QColor(255, 0, 0)) +
                      "}}{\\nonshppict{\\pict\\wmetafile8\\picwgoal1500\\pichgoal750 ";
    const QByteArray line = QByteArray(128, '0') + '\n';
    page.reserve(66 * 1024 * 1024);
    while (page.size() < 65 * 1024 * 1024) page += line;
    page += "}}\\par Below.\\par}";
    OpenPage(page);
    QCOMPARE(Text()->toPlainText().simplified(),
             QString(QStringLiteral("Above. ") + QChar::ObjectReplacementCharacter + QStringLiteral(" Below.")));
    const QList<QImage> pictures = Pictures(*Text()->document());
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures[0].pixelColor(50, 25), QColor(255, 0, 0));
}

// A file over the cap is refused before it is read (a sparse file here).
void FaqPageViewTest::pageOverTheFileCapIsRefused() {
    QFile file(mFolder->filePath(QStringLiteral("faq00.rtf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1 ");
    QVERIFY(file.resize(static_cast<qint64>(kMaxPageFileBytes) + 1));
    file.close();
    mForm = std::make_unique<Mainform>(mFolder->path());
    mForm->show();
    QTest::mouseClick(mForm->findChild<QPushButton*>(QStringLiteral("cmdBrowse1")), Qt::LeftButton);
    QCOMPARE(mRecorder->Messages().size(), std::size_t{1});
    QCOMPARE(mRecorder->Messages()[0].Icon, QMessageBox::Critical);
    QVERIFY(!mForm->isVisible());
}

void FaqPageViewTest::borderAsWritten_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("twips");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("qtStyle");
    QTest::addColumn<qreal>("pixels");
    const QColor grey(128, 128, 128);
    const QColor black(0, 0, 0);
    // clang-format off
    QTest::newRow("single") << int(RtfBorderStyle::Single) << 15 << grey << int(QTextFrameFormat::BorderStyle_Solid) << 1.0;
    QTest::newRow("automatic colour") << -1 << 30 << black << int(QTextFrameFormat::BorderStyle_Solid) << 2.0;
    QTest::newRow("hairline") << int(RtfBorderStyle::Single) << 2 << grey << int(QTextFrameFormat::BorderStyle_Solid) << 1.0;
    QTest::newRow("double") << int(RtfBorderStyle::Double) << 15 << grey << int(QTextFrameFormat::BorderStyle_Double) << 3.0;
    QTest::newRow("wide double") << int(RtfBorderStyle::Double) << 30 << grey << int(QTextFrameFormat::BorderStyle_Double) << 6.0;
    QTest::newRow("dotted") << int(RtfBorderStyle::Dotted) << 15 << grey << int(QTextFrameFormat::BorderStyle_Dotted) << 1.0;
    QTest::newRow("dashed") << int(RtfBorderStyle::Dashed) << 15 << grey << int(QTextFrameFormat::BorderStyle_Dashed) << 1.0;
    QTest::newRow("thick") << int(RtfBorderStyle::Thick) << 15 << grey << int(QTextFrameFormat::BorderStyle_Solid) << 2.0;
    QTest::newRow("none") << int(RtfBorderStyle::Single) << 0 << grey << int(QTextFrameFormat::BorderStyle_Solid) << 0.0;
    // clang-format on
}

// Each side of a cell carries the style, width and colour the page gives it.
void FaqPageViewTest::borderAsWritten() {
    QFETCH(int, style);
    QFETCH(int, twips);
    QFETCH(QColor, colour);
    QFETCH(int, qtStyle);
    QFETCH(qreal, pixels);
    RtfBorder border;
    border.Width = twips;
    if (style >= 0) {
        border.Style = static_cast<RtfBorderStyle>(style);
        border.Color = RtfColor{static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                                static_cast<std::uint8_t>(colour.blue())};
    }
    QTextDocument document;
    FillTextDocument(BorderedCell(border), document);
    QTextTable* table = TopTables(document).value(0);
    QVERIFY(table != nullptr);
    const QTextTableCellFormat format = table->cellAt(0, 0).format().toTableCellFormat();
    for (const auto& [width, drawn, brush] :
         {std::tuple{format.topBorder(), format.topBorderStyle(), format.topBorderBrush()},
          std::tuple{format.leftBorder(), format.leftBorderStyle(), format.leftBorderBrush()},
          std::tuple{format.bottomBorder(), format.bottomBorderStyle(), format.bottomBorderBrush()},
          std::tuple{format.rightBorder(), format.rightBorderStyle(), format.rightBorderBrush()}}) {
        QCOMPARE(width, pixels);
        QCOMPARE(int(drawn), qtStyle);
        QCOMPARE(brush.color(), colour);
    }
}

void FaqPageViewTest::borderColourShows_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("red single") << int(RtfBorderStyle::Single) << QColor(255, 0, 0);
    QTest::newRow("grey double") << int(RtfBorderStyle::Double) << QColor(128, 128, 128);
    QTest::newRow("blue dashed") << int(RtfBorderStyle::Dashed) << QColor(0, 0, 255);
}

// The border is drawn in its own colour: a capture of the view has a frame
// of that colour around the cell, and nothing black.
void FaqPageViewTest::borderColourShows() {
    QFETCH(int, style);
    QFETCH(QColor, colour);
    RtfBorder border;
    border.Width = 30;
    border.Style = static_cast<RtfBorderStyle>(style);
    border.Color = RtfColor{static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                            static_cast<std::uint8_t>(colour.blue())};
    QTextEdit view;
    view.setReadOnly(true);  // no text cursor
    view.resize(400, 200);
    FillTextDocument(BorderedCell(border), *view.document());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage shot = view.viewport()->grab().toImage();
    // The cell is 200 pixels wide: each side's border is tens of pixels long at least.
    QVERIFY2(CountPixels(shot, colour) > 200, qPrintable(QString::number(CountPixels(shot, colour))));
    QTextTable* table = TopTables(*view.document()).value(0);
    const QRectF box = view.document()->documentLayout()->frameBoundingRect(table);
    // Its left side, on a line through the middle of the cell, near the table's edge.
    bool leftSide = false;
    for (int x = qMax(0, qRound(box.left()) - 4); x < qRound(box.left()) + 8; ++x) {
        leftSide = leftSide || shot.pixelColor(x, qRound(box.center().y())) == colour;
    }
    QVERIFY(leftSide);
    QCOMPARE(CountPixels(shot, QColor(0, 0, 0)) > 0, false);
}

}  // namespace faq::test

QTEST_MAIN(faq::test::FaqPageViewTest)
#include "faq_page_view_test.moc"
