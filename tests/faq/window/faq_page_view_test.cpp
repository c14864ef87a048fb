// How the page view shows what a page holds: tables wider than the view,
// borders, long pages and large pictures.
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <memory>
#include <optional>

#include "fonts.h"
#include "mainform.h"
#include "message_recorder.h"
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
}

// Every column, the last one's right edge too, is inside the view, and no
// scroll bar is needed to reach it.
void FaqPageViewTest::wideTableFitsTheView() {
    QFETCH(QByteArray, page);
    OpenPage(page);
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

}  // namespace faq::test

QTEST_MAIN(faq::test::FaqPageViewTest)
#include "faq_page_view_test.moc"
