/*
 * Tests printing of FAQ pages to PDF by pointing a QPrinter at a file in a temporary folder and
 * reading that file back with the pdftotext and pdfimages command-line tools. Some tests print a
 * loaded QTextDocument directly through PrintPageText. Others open a page in the window, click its
 * print button and answer the modal print dialog with an AnswerNextModal callback registered
 * before the click. init builds a window over the shipped pages, and the tests that need their own
 * page replace it with one over the temporary folder.
 */
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>
#include <optional>

#include "mainform.h"
#include "message_recorder.h"
#include "modal_answer.h"
#include "page_printer.h"
#include "rtf_text_document.h"

namespace faq::test {

namespace {

// Folder of the shipped FAQ pages, used both by the window in init and by the tests that load a
// page file themselves.
const QString kPages = QStringLiteral(FAQ_PAGES_DIR);

// Writes the text to standard output ("-"). A timeout after 30 seconds or a nonzero exit gives a
// marker string, so a failed comparison shows why. simplified() joins lines and collapses
// whitespace, so the comparisons do not depend on where the sheet wraps.
QString PdfText(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return QStringLiteral("<pdftotext failed>");
    // NFKC turns the ligatures a PDF may use (U+FB01 for "fi") back into letters.
    return QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).simplified();
}

// Top of the first word on the first page, in points.
double FirstWordTop(const QString& path) {
    // With -bbox the output is HTML with one word element per word, carrying its box. The first
    // match is the first word of the first page. The exit code is not checked here; any failure or
    // absent match returns -1.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000)) return -1;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    const auto match = QRegularExpression(QStringLiteral("<word [^>]*yMin=\"([0-9.]+)\"")).match(html);
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

// Left of the first occurrence of word on the first page, in points.
double WordLeft(const QString& path, const QString& word) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000)) return -1;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    // The pattern needs xMin as the first attribute and the element's whole text to be the escaped
    // word, so "second" does not match "seconds".
    const auto match = QRegularExpression(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>") +
                                          QRegularExpression::escape(word) + QStringLiteral("</word>"))
                           .match(html);
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

// The pictures a PDF holds, as pdfimages lists them: one "WxH" a picture.
QStringList PdfPictures(const QString& path) {
    // The listing has two header lines, hence mid(2). Fields 2, 3 and 4 are type, width and
    // height, so a row "1 0 image 160 80 ..." yields "160x80". Rows of other types are skipped.
    QProcess process;
    process.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {QStringLiteral("<pdfimages failed>")};
    QStringList pictures;
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& line : lines.mid(2)) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        if (fields.size() > 4 && fields[2] == QStringLiteral("image")) pictures.append(fields[3] + "x" + fields[4]);
    }
    return pictures;
}

// PDF output makes printing write the named file instead of going to a device.
void PointAtFile(QPrinter& printer, const QString& path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

}  // namespace

class FaqPrintTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void wholePageAfterAnEmptyLine();
    void selectionOnly();
    void dialogWithSelectionPrintsOnlyIt();
    void dialogWithoutSelectionPrintsPage();
    void cancelPrintsNothing();
    void picturesAndTablesPrinted_data();
    void picturesAndTablesPrinted();
    void fittedTablePrintsAtThePagesWidths();
    void longPageComingInPrintsWhole();

private:
    QTextEdit* Text() const { return mForm->findChild<QTextEdit*>(QStringLiteral("Text")); }
    void OpenPage(int page);
    // Opens the modal print dialog; every test that calls this registers an AnswerNextModal answer
    // first.
    void ClickPrint() { QTest::mouseClick(mForm->findChild<QPushButton*>(QStringLiteral("cmdPrint")), Qt::LeftButton); }

    std::unique_ptr<Mainform> mForm;
    std::unique_ptr<QTemporaryDir> mDir;
    std::optional<orbelin::test::MessageRecorder> mRecorder;
};

// The recorder starts before the window exists. The window must be exposed before any test clicks
// on it.
void FaqPrintTest::init() {
    mRecorder.emplace();
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
    mForm = std::make_unique<Mainform>(kPages);
    mForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(mForm.get()));
}

// The form goes before the recorder, so messages raised while it is destroyed are still recorded.
// mDir stays until the next init replaces it.
void FaqPrintTest::cleanup() {
    mForm.reset();
    mRecorder.reset();
}

void FaqPrintTest::OpenPage(int page) {
    // Page links are labels named Label3_<page>; the CurrentPage check makes a missing or wrong
    // link fail here.
    auto* link = mForm->findChild<QLabel*>(QStringLiteral("Label3_%1").arg(page));
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    QCOMPARE(mForm->CurrentPage(), page);
}

void FaqPrintTest::wholePageAfterAnEmptyLine() {
    QTextDocument page;
    QVERIFY(LoadRtfFile((kPages + QStringLiteral("/faq04.rtf")).toStdString(), page).Loaded());
    const QString ours = mDir->filePath(QStringLiteral("page.pdf"));
    // HighResolution lays out at the printer's resolution rather than the screen's.
    QPrinter printer(QPrinter::HighResolution);
    PointAtFile(printer, ours);
    // A cursor with no selection prints the whole document.
    PrintPageText(page, QTextCursor(&page), printer);

    const QString text = PdfText(ours);
    QVERIFY2(text.startsWith(QStringLiteral("How safe is this program ?")), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("ever runs the code they show.")), qPrintable(text));

    // The heading stands one empty line below the top of the sheet: the
    // printable area, then the sheet's half-inch margin.
    constexpr double kSheetMarginPoints = 36;
    // Example: a first word whose top is at 56 points, with the paint rect's top at 0, gives a gap
    // of 56 - 0 - 36 = 20, inside the 8 to 30 point band of about one line.
    const double gap = FirstWordTop(ours) - printer.pageLayout().paintRectPoints().top() - kSheetMarginPoints;
    QVERIFY2(gap > 8 && gap < 30, qPrintable(QString::number(gap)));
}

void FaqPrintTest::selectionOnly() {
    QTextDocument page;
    QVERIFY(LoadRtfFile((kPages + QStringLiteral("/faq02.rtf")).toStdString(), page).Loaded());
    // A missing phrase gives a cursor without a selection, which the next check catches.
    const QTextCursor selection = page.find(QStringLiteral("A disassembler turns those bytes back"));
    QVERIFY(selection.hasSelection());
    const QString path = mDir->filePath(QStringLiteral("selection.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    PointAtFile(printer, path);
    PrintPageText(page, selection, printer);
    // The exact comparison also proves nothing outside the selection was printed.
    QCOMPARE(PdfText(path), QStringLiteral("A disassembler turns those bytes back"));
}

void FaqPrintTest::dialogWithSelectionPrintsOnlyIt() {
    OpenPage(2);
    QTextCursor selection = Text()->document()->find(QStringLiteral("always decodes 32-bit operands"));
    QVERIFY(selection.hasSelection());
    Text()->setTextCursor(selection);
    const QString path = mDir->filePath(QStringLiteral("dialog.pdf"));
    PointAtFile(mForm->Printer(), path);

    // Each flag starts opposite to the expected value, so a dialog that never appears fails the
    // checks below.
    bool selectionOffered = false;
    bool selectionChosen = false;
    bool pageRangeOffered = true;
    orbelin::test::AnswerNextModal([&](QDialog* dialog) {
        auto* printDialog = qobject_cast<QPrintDialog*>(dialog);
        QVERIFY(printDialog != nullptr);
        selectionOffered = printDialog->testOption(QAbstractPrintDialog::PrintSelection);
        pageRangeOffered = printDialog->testOption(QAbstractPrintDialog::PrintPageRange);
        selectionChosen = printDialog->printRange() == QAbstractPrintDialog::Selection;
        // Where the dialog has this radio button, its enabled state overrides what testOption
        // reported.
        if (auto* range = printDialog->findChild<QRadioButton*>(QStringLiteral("printRange"))) {
            pageRangeOffered = range->isEnabled();
        }
        // The user picks "All" instead: the selection is still what gets printed.
        if (auto* all = printDialog->findChild<QRadioButton*>(QStringLiteral("printAll"))) all->setChecked(true);
        // Accepting starts the print into the file set above.
        printDialog->accept();
    });
    ClickPrint();
    QVERIFY(selectionOffered);
    QVERIFY(selectionChosen);
    QVERIFY(!pageRangeOffered);
    QCOMPARE(PdfText(path), QStringLiteral("always decodes 32-bit operands"));
    // Printing raised no message box.
    QCOMPARE(mRecorder->Messages().size(), std::size_t{0});
}

// Page 9 is opened with no selection, so the dialog must not offer printing a selection.
void FaqPrintTest::dialogWithoutSelectionPrintsPage() {
    OpenPage(9);
    const QString path = mDir->filePath(QStringLiteral("page9.pdf"));
    PointAtFile(mForm->Printer(), path);
    bool selectionOffered = true;
    orbelin::test::AnswerNextModal([&](QDialog* dialog) {
        auto* printDialog = qobject_cast<QPrintDialog*>(dialog);
        QVERIFY(printDialog != nullptr);
        selectionOffered = printDialog->testOption(QAbstractPrintDialog::PrintSelection);
        printDialog->accept();
    });
    ClickPrint();
    QVERIFY(!selectionOffered);
    const QString text = PdfText(path);
    QVERIFY2(text.startsWith(QStringLiteral("I found a bug. What should I do?")), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("private or confidential data.")), qPrintable(text));
}

void FaqPrintTest::cancelPrintsNothing() {
    OpenPage(0);
    const QString path = mDir->filePath(QStringLiteral("cancelled.pdf"));
    PointAtFile(mForm->Printer(), path);
    // Rejecting must leave no file, keep the window open and keep the page unchanged.
    orbelin::test::AnswerNextModal([](QDialog* dialog) { dialog->reject(); });
    ClickPrint();
    QVERIFY(!QFile::exists(path));
    QCOMPARE(mRecorder->Messages().size(), std::size_t{0});
    QVERIFY(mForm->isVisible());
    QCOMPARE(mForm->CurrentPage(), 0);
}

void FaqPrintTest::picturesAndTablesPrinted_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<QStringList>("words");
    // Pictures are compared as an exact, ordered list; each phrase in words only has to appear
    // somewhere in the text.
    QTest::newRow("pictures") << QStringLiteral("lo-odt-text") << QStringList{"160x80", "96x64"}
                              << QStringList{"Water is H2O", "The end."};
    QTest::newRow("table") << QStringLiteral("lo-odt-table") << QStringList{}
                           << QStringList{"Total of the first three 229 KB", "inner c inner d",
                                          "Sizes are rounded up."};
}

// The sheet carries the page's pictures at their own resolution and its
// tables with a row's cells side by side.
void FaqPrintTest::picturesAndTablesPrinted() {
    QFETCH(QString, page);
    QFETCH(QStringList, pictures);
    QFETCH(QStringList, words);
    QTextDocument document;
    // These pages come from the corpus folder, not from kPages.
    QVERIFY(LoadRtfFile((QStringLiteral(FAQ_CORPUS_DIR "/") + page + QStringLiteral(".rtf")).toStdString(), document)
                .Loaded());
    const QString path = mDir->filePath(QStringLiteral("page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    PointAtFile(printer, path);
    PrintPageText(document, QTextCursor(&document), printer);
    // An empty expected list, as for the table row, means the sheet holds no pictures.
    QCOMPARE(PdfPictures(path), pictures);
    const QString text = PdfText(path);
    for (const QString& line : words) QVERIFY2(text.contains(line), qPrintable(text));
}

// A table fitted into a narrow view prints with the columns the page gives
// it: 3000 twips, 200 pixels or 150 points apart.
void FaqPrintTest::fittedTablePrintsAtThePagesWidths() {
    const QString source = mDir->filePath(QStringLiteral("wide.rtf"));
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        "{\\rtf1\\trowd\\cellx3000\\cellx6000\\cellx9000\\pard\\intbl first\\cell second\\cell "
        "third\\cell\\row}");
    file.close();
    QTextDocument document;
    QVERIFY(LoadRtfFile(source.toStdString(), document).Loaded());
    // Narrows the columns for a 300-pixel view. Printing must still use the source widths: 3000
    // twips / 20 = 150 points between column starts.
    FitTables(document, 300);
    const QString path = mDir->filePath(QStringLiteral("page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    PointAtFile(printer, path);
    PrintPageText(document, QTextCursor(&document), printer);
    // ("first" may come out as a ligature.)
    const double second = WordLeft(path, QStringLiteral("second"));
    const double third = WordLeft(path, QStringLiteral("third"));
    // A -1 for third would fail the difference check anyway, so only second is checked here.
    QVERIFY(second >= 0);
    // 2 points of slack absorbs rounding between layout and PDF coordinates.
    QVERIFY2(qAbs(third - second - 150) < 2, qPrintable(QStringLiteral("%1 %2").arg(second).arg(third)));
}

// A long page printed before all of it is in the view prints whole.
void FaqPrintTest::longPageComingInPrintsWhole() {
    // 1200 paragraphs are enough that the page is not yet complete right after opening.
    QByteArray page("{\\rtf1 ");
    for (int k = 0; k < 1200; ++k) page += "Paragraph " + QByteArray::number(k) + " of a long page.\\par\n";
    page += "}";
    QFile file(mDir->filePath(QStringLiteral("faq00.rtf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(page);
    file.close();
    // Replaces the window from init with one over the temporary folder, where faq00.rtf is page 0.
    mForm = std::make_unique<Mainform>(mDir->path());
    mForm->show();
    QTest::mouseClick(mForm->findChild<QPushButton*>(QStringLiteral("cmdBrowse1")), Qt::LeftButton);
    QVERIFY(!mForm->PageComplete());
    const QString path = mDir->filePath(QStringLiteral("long.pdf"));
    PointAtFile(mForm->Printer(), path);
    orbelin::test::AnswerNextModal([](QDialog* dialog) { dialog->accept(); });
    ClickPrint();
    // Printing first brought in the rest of the page, so the sheet ends with the last paragraph.
    QVERIFY(mForm->PageComplete());
    const QString text = PdfText(path);
    QVERIFY2(text.startsWith(QStringLiteral("Paragraph 0 of a long page.")), qPrintable(text.left(200)));
    QVERIFY2(text.endsWith(QStringLiteral("Paragraph 1199 of a long page.")), qPrintable(text.right(200)));
}

}  // namespace faq::test

// Creates the application object and runs the private slots in declaration order.
QTEST_MAIN(faq::test::FaqPrintTest)
#include "faq_print_test.moc"
