/*
 * Tests the main window of the FAQ viewer: its contents view, its paging by links, browse buttons
 * and access keys, its geometry in twips, and how it ends on a page it cannot load. init gives
 * every test a fresh recorder of message boxes and a shown form on the real pages folder, and
 * cleanup destroys both. Tests that need other pages write them into a temporary folder and call
 * ShowForm again. Expected page text is read straight from each file with the same RTF reader, so
 * the view is compared with its own source.
 */
#include <QBitmap>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <memory>
#include <optional>
#include <vector>

#include "captions_fit.h"
#include "file_bytes.h"
#include "fonts.h"
#include "host_folder.h"
#include "layout_cost.h"
#include "link_cursor.h"
#include "link_opener.h"
#include "mainform.h"
#include "message_recorder.h"
#include "modal_answer.h"
#include "rtf_reader.h"
#include "rtf_text_document.h"
#include "twips.h"

namespace faq::test {

namespace {

// The only message any failed page load is expected to show.
const QString kLoadFailed = QStringLiteral(
    "Help kernel could not load the help file(s). Please re-install Orbelin in order to restore missing files. "
    "If you think that this is no installation problem, please notify author.");

// The text a page should show, read straight from its file.
QString PageText(const QString& folder, int page) {
    std::vector<std::uint8_t> bytes;
    orbelin::FileFailure failure;
    // Page numbers are padded to two digits: page 3 reads faq03.rtf.
    const QString path = folder + QStringLiteral("/faq%1.rtf").arg(page, 2, 10, QLatin1Char('0'));
    // On a read or parse failure this returns an empty string, so a page check then expects an
    // empty view.
    if (!orbelin::ReadFileBytes(path.toStdString(), bytes, failure)) return {};
    RtfDocument document;
    if (ParseRtf({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, document) != RtfError::None) {
        return {};
    }
    return QString::fromStdString(RtfPlainText(document));
}

// A valid page of exactly `bytes` bytes: unit repeated, then letters to fill.
QByteArray PageOfUnits(const QByteArray& unit, qsizetype count) {
    // The header sets one 9-point font. The count copies of unit follow unchanged, then the
    // closing brace.
    QByteArray page("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Tahoma;}}\\f0\\fs18 ");
    for (qsizetype k = 0; k < count; ++k) page += unit;
    page += '}';
    return page;
}

// The most units of a shape a page may hold within the layout cap, for
// shapes that make one paragraph or one table.
qsizetype UnitsAtCap(const QByteArray& unit) {
    // A binary search on the unit count. low always holds a count that fits, and high is one that
    // does not or the starting bound, one past the cap, which is never tried.
    qsizetype low = 0;
    qsizetype high = static_cast<qsizetype>(kMaxItemLayoutCost) + 1;
    while (low + 1 < high) {
        const qsizetype middle = (low + high) / 2;
        const QByteArray page = PageOfUnits(unit, middle);
        RtfDocument document;
        // A count fits only if it parses and its layout cost is within the cap. The result is the
        // last count that fits, which assumes cost grows with the number of units.
        const bool fits =
            ParseRtf({page.constData(), static_cast<std::size_t>(page.size())}, document) == RtfError::None &&
            CheckLayoutCost(document) == RtfError::None;
        (fits ? low : high) = middle;
    }
    return low;
}

void WritePage(const QString& folder, const QByteArray& content) {
    // Always page 0, so pressing next from the contents opens it.
    QFile file(folder + QStringLiteral("/faq00.rtf"));
    // A failed check here returns only from this helper, but QTest still records the test as
    // failed.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

}  // namespace

class FaqWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startState();
    void controlTexts();
    void captionsFitTheirWidgets();
    void linkTexts_data();
    void linkTexts();
    void geometryFromTwips();
    void nextFromContentsOpensPageZero();
    void linkOpensItsPage_data();
    void linkOpensItsPage();
    void browseForwardAndBackThroughAllPages();
    void previousOnPageZeroShowsContents();
    void contentsFromAPage();
    void accessKeys();
    void missingPageEndsProgram();
    void specialPageEndsProgram_data();
    void specialPageEndsProgram();
    void malformedPageEndsProgram();
    void pageSizeCap_data();
    void pageSizeCap();
    void longWordStaysOnOneLine();
    void missingPageWithRealMessageBox();
    void helpText();
    void escapeEnds_data();
    void escapeEnds();
    void otherKeysDoNotEnd();
    void closeButtonEnds();
    void linkCursorImage();
    void linkCursorFollowsMouse();
    void pageLinkOpens_data();
    void pageLinkOpens();
    void selectionEndingOnALinkOpensNothing();
    void failedLinkSaysSo();

private:
    QPushButton* Button(const char* name) const { return mForm->findChild<QPushButton*>(QString::fromLatin1(name)); }
    // Widgets are found by object name on each call, so the helpers stay valid after ShowForm
    // replaces the form.
    QTextEdit* Text() const { return mForm->findChild<QTextEdit*>(QStringLiteral("Text")); }
    QFrame* Frame1() const { return mForm->findChild<QFrame*>(QStringLiteral("Frame1")); }
    QLabel* Link(int k) const { return mForm->findChild<QLabel*>(QStringLiteral("Label3_%1").arg(k)); }
    // Clicks at the centre of link k's label, the k-th question on the contents view.
    void ClickLink(int k) { QTest::mouseClick(Link(k), Qt::LeftButton, {}, Link(k)->rect().center()); }
    void ShowForm(const QString& folder);
    void CheckContentsState();
    void CheckPageState(int page);
    void CheckLoadFailureEnds();

    // Valid only while mRecorder holds a recorder; the test that uses real message boxes clears
    // it.
    const std::vector<orbelin::test::MessageRecorder::Message>& Messages() const { return mRecorder->Messages(); }

    std::unique_ptr<Mainform> mForm;
    // Optional so that a test can drop the recorder and let real message boxes show.
    std::optional<orbelin::test::MessageRecorder> mRecorder;
    const QString mPages = QStringLiteral(FAQ_PAGES_DIR);
};

// Installed once, before any form is made, so every form's widgets get the fallback fonts.
void FaqWindowTest::initTestCase() { orbelin::InstallFontFallbacks(); }

void FaqWindowTest::init() {
    // The recorder comes first, then a form on the real pages.
    mRecorder.emplace();
    ShowForm(mPages);
}

void FaqWindowTest::cleanup() {
    // The form goes first, then the recorder. The last check catches any link cursor that hovering
    // pushed and never popped.
    mForm.reset();
    mRecorder.reset();
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void FaqWindowTest::ShowForm(const QString& folder) {
    // Replaces any earlier form. Waiting for exposure lets clicks and keys reach the widgets.
    mForm = std::make_unique<Mainform>(folder);
    mForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(mForm.get()));
}

void FaqWindowTest::CheckContentsState() {
    // Page -1 is the contents view: the question frame shown and the text hidden, previous and
    // print disabled, next enabled.
    QCOMPARE(mForm->CurrentPage(), -1);
    QVERIFY(Frame1()->isVisible());
    QVERIFY(!Text()->isVisible());
    QVERIFY(!Button("cmdBrowse0")->isEnabled());
    QVERIFY(Button("cmdBrowse1")->isEnabled());
    QVERIFY(!Button("cmdPrint")->isEnabled());
}

void FaqWindowTest::CheckPageState(int page) {
    QCOMPARE(mForm->CurrentPage(), page);
    QVERIFY(!Frame1()->isVisible());
    QVERIFY(Text()->isVisible());
    QVERIFY(Button("cmdBrowse0")->isEnabled());
    // Next is disabled only on the last page.
    QCOMPARE(Button("cmdBrowse1")->isEnabled(), page != Mainform::kLastPage);
    QVERIFY(Button("cmdPrint")->isEnabled());
    QCOMPARE(Text()->toPlainText(), PageText(mPages, page));
    QVERIFY(mForm->isVisible());
}

// A page that cannot be read: one critical message, and the program ends.
void FaqWindowTest::CheckLoadFailureEnds() {
    // Exactly one message: a second or missing one fails, as does a form that stays visible.
    QCOMPARE(Messages().size(), 1u);
    QCOMPARE(Messages()[0].Icon, QMessageBox::Critical);
    QCOMPARE(Messages()[0].Text, kLoadFailed);
    QVERIFY(!mForm->isVisible());
}

void FaqWindowTest::startState() {
    CheckContentsState();
    QCOMPARE(mForm->windowTitle(), QStringLiteral("Frequently Asked Questions"));
    QVERIFY(Button("Command1")->isEnabled());
    QVERIFY(Button("Command2")->isEnabled());
    QVERIFY(Button("cmdContents")->isEnabled());
    QVERIFY(Messages().empty());
}

// The buttons keep their design sizes; with the metric-compatible Tahoma
// the program loads, no caption, link or label is cut, on either view.
void FaqWindowTest::captionsFitTheirWidgets() {
    // Fails early if the metric-compatible font is not the one resolved, since the fit checks
    // depend on it.
    QCOMPARE(QFontInfo(QFont("Tahoma", 9)).family(), QString("Tahoma"));
    orbelin::test::CheckCaptionsFit(*mForm);
    // The check is repeated on page 2, so the page view's controls are measured too.
    ClickLink(2);
    QTRY_COMPARE(mForm->CurrentPage(), 2);
    orbelin::test::CheckCaptionsFit(*mForm);
}

void FaqWindowTest::controlTexts() {
    QCOMPARE(Button("cmdContents")->text(), QStringLiteral("C&ontents"));
    QCOMPARE(Button("cmdPrint")->text(), QStringLiteral("&Print..."));
    // The ampersand marks each button's access key, for example "<" for previous and ">" for next.
    QCOMPARE(Button("cmdBrowse0")->text(), QStringLiteral("&<<"));
    QCOMPARE(Button("cmdBrowse1")->text(), QStringLiteral(">&>"));
    QCOMPARE(Button("Command2")->text(), QStringLiteral("&Help"));
    QCOMPARE(Button("Command1")->text(), QStringLiteral("&Close"));
    QCOMPARE(mForm->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Version 3.0 (R1)"));
    QCOMPARE(mForm->findChild<QLabel*>(QStringLiteral("Label5"))->text(),
             QStringLiteral("Questions above were frequently asked by users *before* this release."));
    QCOMPARE(Button("cmdContents")->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(Button("cmdContents")->font().pointSizeF(), 9.0);
    // The Close button uses a smaller size than the Contents button.
    QCOMPARE(Button("Command1")->font().pointSizeF(), 8.25);
}

void FaqWindowTest::linkTexts_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("question");
    // clang-format off
    QTest::newRow("1") << 0 << "1." << "What is Orbelin?";
    QTest::newRow("2") << 1 << "2." << "I want to become a cracker NOW!";
    // The question uses a typographic apostrophe, given as its UTF-8 bytes.
    QTest::newRow("3") << 2 << "3." << QString::fromUtf8("What\xE2\x80\x99s the \"disassembler\" anyway?");
    QTest::newRow("4") << 3 << "4." << "How to uninstall Orbelin ?";
    QTest::newRow("5") << 4 << "5." << "How safe is this program ?";
    QTest::newRow("6") << 5 << "6." << "Is it possible to trace a serial number ?";
    QTest::newRow("7") << 6 << "7." << "Is it possible to duplicate a locked disk ?";
    QTest::newRow("8") << 7 << "8." << "Cracking programs";
    QTest::newRow("9") << 8 << "9." << "It seems that there is no link to download several plugins.";
    QTest::newRow("10") << 9 << "10." << "I found a bug. What should I do?";
    // clang-format on
}

void FaqWindowTest::linkTexts() {
    QFETCH(int, index);
    QFETCH(QString, number);
    QFETCH(QString, question);
    auto* label = mForm->findChild<QLabel*>(QStringLiteral("Label2_%1").arg(index));
    QCOMPARE(label->text(), number);
    QCOMPARE(Link(index)->text(), question);
    QVERIFY(Link(index)->font().underline());
    QCOMPARE(Link(index)->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    // Numbers and links in rows 240 twips apart; "10." starts further left.
    QCOMPARE(Link(index)->y(), orbelin::TwipsY(*mForm, 240 + 240 * index));
    // The tenth number starts at 120 twips rather than 240, which leaves room for its two digits.
    QCOMPARE(label->x(), orbelin::TwipsX(*mForm, index == 9 ? 120 : 240));
}

void FaqWindowTest::geometryFromTwips() {
    // An inch is 1440 twips.
    QCOMPARE(orbelin::TwipsX(*mForm, 1440), mForm->logicalDpiX());
    QCOMPARE(orbelin::TwipsY(*mForm, 1440), mForm->logicalDpiY());
    const auto twips = [this](int left, int top, int width, int height) {
        return orbelin::TwipsRect(*mForm, left, top, width, height);
    };
    QCOMPARE(mForm->size(), twips(0, 0, 6180, 4575).size());
    QCOMPARE(Button("cmdContents")->geometry(), twips(0, 0, 975, 325));
    QCOMPARE(Button("cmdBrowse1")->geometry(), twips(2280, 0, 495, 325));
    QCOMPARE(Button("Command1")->geometry(), twips(5160, 4120, 975, 325));
    QCOMPARE(Frame1()->geometry(), twips(0, 240, 6135, 3855));
    QCOMPARE(Text()->geometry(), twips(120, 360, 6015, 3735));
    // Top right of the screen, 500 twips in.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The frame's right edge sits 500 twips inside the screen's right edge: left = screen right +
    // 1 - the form's width - 500 twips.
    QCOMPARE(mForm->frameGeometry().left(),
             screen.right() + 1 - orbelin::TwipsX(*mForm, 6180) - orbelin::TwipsX(*mForm, 500));
    QCOMPARE(mForm->frameGeometry().top(), orbelin::TwipsY(*mForm, 500));
}

void FaqWindowTest::nextFromContentsOpensPageZero() {
    QTest::mouseClick(Button("cmdBrowse1"), Qt::LeftButton);
    CheckPageState(0);
    QVERIFY(Text()->toPlainText().startsWith(QStringLiteral("What is Orbelin?")));
}

void FaqWindowTest::linkOpensItsPage_data() {
    QTest::addColumn<int>("index");
    // One row per page, named from 1 for the first link.
    for (int k = 0; k < Mainform::kPageCount; ++k) QTest::addRow("link %d", k + 1) << k;
}

void FaqWindowTest::linkOpensItsPage() {
    QFETCH(int, index);
    ClickLink(index);
    CheckPageState(index);
    QVERIFY(Messages().empty());
}

void FaqWindowTest::browseForwardAndBackThroughAllPages() {
    // From the contents, the first next opens page 0, so the loop visits pages 0 to kLastPage in
    // turn.
    for (int page = 0; page <= Mainform::kLastPage; ++page) {
        QTest::mouseClick(Button("cmdBrowse1"), Qt::LeftButton);
        CheckPageState(page);
    }
    // Disabled on the last page: a click does nothing.
    QTest::mouseClick(Button("cmdBrowse1"), Qt::LeftButton);
    CheckPageState(Mainform::kLastPage);
    for (int page = Mainform::kLastPage - 1; page >= 0; --page) {
        QTest::mouseClick(Button("cmdBrowse0"), Qt::LeftButton);
        CheckPageState(page);
    }
    // Previous on page 0 leads back to the contents view.
    QTest::mouseClick(Button("cmdBrowse0"), Qt::LeftButton);
    CheckContentsState();
    QVERIFY(Messages().empty());
}

void FaqWindowTest::previousOnPageZeroShowsContents() {
    ClickLink(0);
    QTest::mouseClick(Button("cmdBrowse0"), Qt::LeftButton);
    CheckContentsState();
    // From the contents, next opens page 0 again.
    QTest::mouseClick(Button("cmdBrowse1"), Qt::LeftButton);
    CheckPageState(0);
}

void FaqWindowTest::contentsFromAPage() {
    // Link 9 opens the last page, and previous then goes to page 8.
    ClickLink(9);
    CheckPageState(9);
    QTest::mouseClick(Button("cmdBrowse0"), Qt::LeftButton);
    CheckPageState(8);
    QTest::mouseClick(Button("cmdContents"), Qt::LeftButton);
    CheckContentsState();
}

void FaqWindowTest::accessKeys() {
    // An access key presses its button after a short animation, hence the waits.
    mForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mForm.get()));
    // Alt with the marked key triggers each button: > next, < previous, O contents, H help, C
    // close.
    QTest::keyClick(mForm.get(), Qt::Key_Greater, Qt::AltModifier);
    QTRY_COMPARE(mForm->CurrentPage(), 0);
    CheckPageState(0);
    QTest::keyClick(mForm.get(), Qt::Key_Greater, Qt::AltModifier);
    QTRY_COMPARE(mForm->CurrentPage(), 1);
    QTest::keyClick(mForm.get(), Qt::Key_Less, Qt::AltModifier);
    QTRY_COMPARE(mForm->CurrentPage(), 0);
    QTest::keyClick(mForm.get(), Qt::Key_O, Qt::AltModifier);
    QTRY_COMPARE(mForm->CurrentPage(), -1);
    CheckContentsState();
    QTest::keyClick(mForm.get(), Qt::Key_H, Qt::AltModifier);
    // Help shows one message, which the recorder takes without blocking.
    QTRY_COMPARE(Messages().size(), 1u);
    QTest::keyClick(mForm.get(), Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(!mForm->isVisible());
}

void FaqWindowTest::missingPageEndsProgram() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (int page = 0; page < Mainform::kPageCount; ++page) {
        // Every page except page 3 is copied, so only that link leads to a missing file.
        if (page == 3) continue;
        const QString name = QStringLiteral("/faq%1.rtf").arg(page, 2, 10, QLatin1Char('0'));
        QVERIFY(QFile::copy(mPages + name, folder.path() + name));
    }
    ShowForm(folder.path());
    ClickLink(2);
    // A page that is present loads with no message, so the later message comes only from the
    // missing one.
    QVERIFY(Messages().empty());
    ClickLink(3);
    CheckLoadFailureEnds();
}

void FaqWindowTest::specialPageEndsProgram_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("fifo") << QStringLiteral("fifo");
    QTest::newRow("directory") << QStringLiteral("directory");
}

// A page that is not a regular file is a page that cannot be loaded; a FIFO
// must not hang the window in its open.
void FaqWindowTest::specialPageEndsProgram() {
    QFETCH(QString, kind);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A FIFO or a folder is made at the page 0 path. encodeName gives the path in the file
    // system's encoding.
    const orbelin::test::SpecialFile page(
        orbelin::test::SpecialKindNamed(kind),
        QFile::encodeName(folder.filePath(QStringLiteral("faq00.rtf"))).toStdString());
    // The test fails with the reason if the special file could not be made.
    QVERIFY2(page.Made(), page.Problem().c_str());
    ShowForm(folder.path());
    QTest::mouseClick(Button("cmdBrowse1"), Qt::LeftButton);
    CheckLoadFailureEnds();
}

void FaqWindowTest::malformedPageEndsProgram() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile page(folder.filePath(QStringLiteral("faq00.rtf")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    // One brace is left open, so the reader reports the page as malformed.
    page.write("{\\rtf1\\ansi {\\b unbalanced}");
    page.close();
    ShowForm(folder.path());
    QTest::mouseClick(Button("cmdBrowse1"), Qt::LeftButton);
    CheckLoadFailureEnds();
}

// The costliest shapes the page view lays out: right up to the layout cap
// they load, one unit more is a page that cannot be loaded. Picture data does
// not count: a page with a picture of megabytes opens.
void FaqWindowTest::pageSizeCap_data() {
    QTest::addColumn<QByteArray>("unit");
    // -1 and -2 are resolved in the test with UnitsAtCap, since the right count depends on the
    // cost rules.
    QTest::addColumn<qsizetype>("count");  // -1: as many as the cap allows, -2: one more
    QTest::addColumn<bool>("loads");
    // Long pages of short paragraphs open, whatever their length.
    QTest::addRow("a megabyte of short paragraphs")
        << QByteArray("ab cd ef gh ij kl\\par\n") << qsizetype(55000) << true;
    // A paragraph or a table is laid out whole: those that take long are refused.
    for (const auto& [shape, unit] :
         {std::pair{"one unbroken line", QByteArray("abcdefghij")},
          std::pair{"formatting runs", QByteArray("\\b a\\b0 b")},
          std::pair{"table cells", QByteArray("\\trowd\\cellx900\\cellx1800\\intbl a\\cell b\\cell\\row\n")}}) {
        QTest::addRow("%s at the cap", shape) << unit << qsizetype(-1) << true;
        QTest::addRow("%s over the cap", shape) << unit << qsizetype(-2) << false;
    }
}

void FaqWindowTest::pageSizeCap() {
    QFETCH(QByteArray, unit);
    QFETCH(qsizetype, count);
    QFETCH(bool, loads);
    // For example, -2 becomes the largest count that fits plus one.
    if (count < 0) count = UnitsAtCap(unit) + (count == -2 ? 1 : 0);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WritePage(folder.path(), PageOfUnits(unit, count));
    ShowForm(folder.path());
    QTest::mouseClick(Button("cmdBrowse1"), Qt::LeftButton);
    // Over the cap, the page must end the program as any failed load does.
    if (!loads) {
        CheckLoadFailureEnds();
        return;
    }
    QVERIFY(Messages().empty());
    QVERIFY(mForm->isVisible());
    QCOMPARE(mForm->CurrentPage(), 0);
    // Words only: the view sets table cells apart with line ends, the reader
    // with tabs. A long page's rest follows from the event loop.
    const QString expected = PageText(folder.path(), 0).simplified();
    // The wait allows up to 30 seconds for the rest of a long page to arrive.
    QTRY_COMPARE_WITH_TIMEOUT(Text()->toPlainText().simplified(), expected, 30000);
}

// Qt breaks a word wider than the view in time that grows with the square of
// its length; the view leaves such a word whole on its line.
void FaqWindowTest::longWordStaysOnOneLine() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // 5000 letters with no space, one word wider than the view.
    WritePage(folder.path(), "{\\rtf1 " + QByteArray(5000, 'w') + "}");
    ShowForm(folder.path());
    QTest::mouseClick(Button("cmdBrowse1"), Qt::LeftButton);
    QVERIFY(Messages().empty());
    const QTextBlock block = Text()->document()->firstBlock();
    QCOMPARE(block.text().size(), 5000);
    // The whole word stays one line.
    QCOMPARE(block.layout()->lineCount(), 1);
}

void FaqWindowTest::missingPageWithRealMessageBox() {
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    // With no recorder, the form shows a real QMessageBox, and Messages() must not be used in this
    // test.
    mRecorder.reset();
    ShowForm(empty.path());
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    // Registered before the click, so the handler gets the box when it opens, records its icon and
    // text, and presses OK to let the click return.
    orbelin::test::AnswerNextModal([&](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box != nullptr);
        icon = box->icon();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    // The folder is empty, so any page fails; link 5 is one of them.
    ClickLink(5);
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(text, kLoadFailed);
    QVERIFY(!mForm->isVisible());
}

void FaqWindowTest::helpText() {
    QTest::mouseClick(Button("Command2"), Qt::LeftButton);
    QCOMPARE(Messages().size(), 1u);
    QCOMPARE(Messages()[0].Icon, QMessageBox::Information);
    QCOMPARE(Messages()[0].Text,
             QStringLiteral("- Click the visible links or press <<,>> to navigate through the FAQ.\r\n"
                            "- Pressing Print... button when enabled, prints the current faq page.\r\n"
                            "- Quick access the contents by pressing the Contents Key.\r\n"
                            "- Press ESC or Close button to terminate the faq application."));
    QVERIFY(mForm->isVisible());
    // Help leaves the form open and still on the contents view.
    CheckContentsState();
}

void FaqWindowTest::escapeEnds_data() {
    QTest::addColumn<QString>("control");
    for (const char* name : {"cmdContents", "cmdPrint", "cmdBrowse0", "cmdBrowse1", "Command1", "Command2", "Text"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

void FaqWindowTest::escapeEnds() {
    QFETCH(QString, control);
    // Every listed control, print and the text view included, must be enabled and shown so it can
    // take focus.
    ClickLink(4);  // a page, so that every control is enabled and Text is shown
    auto* widget = mForm->findChild<QWidget*>(control);
    QVERIFY(widget != nullptr);
    // The focused control gets the Escape key itself, so no control may keep the key from ending
    // the program.
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Escape);
    QVERIFY(!mForm->isVisible());
}

void FaqWindowTest::otherKeysDoNotEnd() {
    ClickLink(4);
    QTest::keyClick(Text(), Qt::Key_A);
    QTest::keyClick(Text(), Qt::Key_Down);
    // Keys sent to the text view and to a button must neither close the form nor change the page.
    QTest::keyClick(Button("cmdContents"), Qt::Key_Q);
    QVERIFY(mForm->isVisible());
    CheckPageState(4);
}

void FaqWindowTest::closeButtonEnds() {
    QTest::mouseClick(Button("Command1"), Qt::LeftButton);
    QVERIFY(!mForm->isVisible());
    QVERIFY(Messages().empty());
}

void FaqWindowTest::linkCursorImage() {
    const QCursor cursor = LinkCursor();
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    // The cursor is a 32 × 32 bitmap whose hot spot is the fingertip at (13, 9).
    QCOMPARE(cursor.hotSpot(), QPoint(13, 9));
    const QImage bitmap = cursor.bitmap().toImage();
    const QImage mask = cursor.mask().toImage();
    QCOMPARE(bitmap.size(), QSize(32, 32));
    QCOMPARE(mask.size(), QSize(32, 32));
    // Black fingertip at the hot spot, white inside the finger just below, nothing in the corners.
    const auto set = [](const QImage& image, int x, int y) { return image.pixelIndex(x, y) == 1; };
    QVERIFY(set(bitmap, 13, 9) && set(mask, 13, 9));
    QVERIFY(!set(bitmap, 13, 11) && set(mask, 13, 11));
    // The row just above the hot spot must be transparent, so the fingertip is the cursor's top at
    // that column.
    QVERIFY(!set(mask, 0, 0) && !set(mask, 31, 31) && !set(mask, 13, 8));
}

void FaqWindowTest::linkCursorFollowsMouse() {
    QTest::mouseMove(Link(1), Link(1)->rect().center());
    QTRY_VERIFY(QApplication::overrideCursor() != nullptr);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    QCOMPARE(QApplication::overrideCursor()->hotSpot(), QPoint(13, 9));
    // Moving between links keeps one cursor, not a stack of them.
    QTest::mouseMove(Link(2), Link(2)->rect().center());
    QTest::mouseMove(Frame1(), QPoint(Frame1()->width() - 5, Frame1()->height() / 2));
    QTRY_COMPARE(QApplication::overrideCursor(), nullptr);
    // Clicking a link puts the default pointer back.
    QTest::mouseMove(Link(7), Link(7)->rect().center());
    QTRY_VERIFY(QApplication::overrideCursor() != nullptr);
    ClickLink(7);
    // The click itself must clear the cursor, before the page is even checked.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    CheckPageState(7);
}

void FaqWindowTest::pageLinkOpens_data() {
    QTest::addColumn<QByteArray>("target");
    // An empty string means no call to the link opener is expected.
    QTest::addColumn<QString>("opened");  // empty: nothing is opened
    QTest::newRow("http") << QByteArray("http://example.org/a") << QStringLiteral("http://example.org/a");
    QTest::newRow("https") << QByteArray("https://example.org/b?c=d") << QStringLiteral("https://example.org/b?c=d");
    QTest::newRow("mailto") << QByteArray("mailto:help@example.org") << QStringLiteral("mailto:help@example.org");
    QTest::newRow("file") << QByteArray("file:///etc/passwd") << QString();
    QTest::newRow("script") << QByteArray("javascript:alert(1)") << QString();
    QTest::newRow("program") << QByteArray("/usr/bin/xterm") << QString();
    QTest::newRow("place in the page") << QByteArray("#top") << QString();
    QTest::newRow("http without a host") << QByteArray("http:relative") << QString();
}

// A click on a page's link hands http, https and mailto links to the
// desktop, and no other kind.
void FaqWindowTest::pageLinkOpens() {
    QFETCH(QByteArray, target);
    QFETCH(QString, opened);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A HYPERLINK field whose shown text is "there", on page 0.
    WritePage(folder.path(), "{\\rtf1 Go {\\field{\\*\\fldinst HYPERLINK \"" + target + "\"}{\\fldrslt there}} now.}");
    ShowForm(folder.path());
    QStringList calls;
    // The link opener is replaced with one that records each URL and reports success; the old one
    // is kept to restore.
    const LinkOpener previous = SetLinkOpener([&calls](const QUrl& url) {
        calls.append(url.toString());
        return true;
    });
    QTest::mouseClick(Button("cmdBrowse1"), Qt::LeftButton);
    QTextCursor onLink(Text()->document());
    // Two characters into "there", so the click lands inside the link text.
    onLink.setPosition(static_cast<int>(Text()->toPlainText().indexOf(QStringLiteral("there"))) + 2);
    const QPoint point = Text()->cursorRect(onLink).center();
    QTest::mouseClick(Text()->viewport(), Qt::LeftButton, {}, point);
    // A second click at the start of the text, off the link, must open nothing further.
    QTest::mouseClick(Text()->viewport(), Qt::LeftButton, {},
                      Text()->cursorRect(QTextCursor(Text()->document())).center());
    // Restored before the checks, so a failing check cannot return with the recording opener still
    // installed.
    SetLinkOpener(previous);
    QCOMPARE(calls, opened.isEmpty() ? QStringList() : QStringList{opened});
    // Following a link, opened or not, must not change the page or show a message.
    QCOMPARE(mForm->CurrentPage(), 0);
    QVERIFY(Messages().empty());
}

// A link the desktop cannot open (no browser) says so in a message box, and
// the page stays.
void FaqWindowTest::failedLinkSaysSo() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WritePage(folder.path(),
              "{\\rtf1 Go {\\field{\\*\\fldinst HYPERLINK \"https://example.org/x\"}{\\fldrslt there}} now.}");
    ShowForm(folder.path());
    // An opener that always fails, which gives the warning path.
    const LinkOpener previous = SetLinkOpener([](const QUrl&) { return false; });
    QTest::mouseClick(Button("cmdBrowse1"), Qt::LeftButton);
    QTextCursor onLink(Text()->document());
    onLink.setPosition(static_cast<int>(Text()->toPlainText().indexOf(QStringLiteral("there"))) + 2);
    QTest::mouseClick(Text()->viewport(), Qt::LeftButton, {}, Text()->cursorRect(onLink).center());
    SetLinkOpener(previous);
    // A failed open gives one warning naming the URL, and the form and page stay.
    QCOMPARE(Messages().size(), 1u);
    QCOMPARE(Messages()[0].Icon, QMessageBox::Warning);
    QCOMPARE(Messages()[0].Text,
             QStringLiteral("The link https://example.org/x could not be opened: no program to open it was found."));
    QVERIFY(mForm->isVisible());
    QCOMPARE(mForm->CurrentPage(), 0);
}

// Selecting text by dragging over a link does not open it.
void FaqWindowTest::selectionEndingOnALinkOpensNothing() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WritePage(folder.path(),
              "{\\rtf1 Go {\\field{\\*\\fldinst HYPERLINK \"http://example.org/\"}{\\fldrslt there}} now.}");
    ShowForm(folder.path());
    QStringList calls;
    const LinkOpener previous = SetLinkOpener([&calls](const QUrl& url) {
        calls.append(url.toString());
        return true;
    });
    QTest::mouseClick(Button("cmdBrowse1"), Qt::LeftButton);
    QTextCursor at(Text()->document());
    // The drag starts one character into "there" and ends three characters further on, both inside
    // the link.
    at.setPosition(static_cast<int>(Text()->toPlainText().indexOf(QStringLiteral("there"))) + 1);
    const QPoint start = Text()->cursorRect(at).center();
    at.setPosition(at.position() + 3);
    const QPoint end = Text()->cursorRect(at).center();
    QTest::mousePress(Text()->viewport(), Qt::LeftButton, {}, start);
    // Sent by hand, this move event carries the held left button, so the view sees a drag between
    // press and release.
    QMouseEvent move(QEvent::MouseMove, end, Text()->viewport()->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(Text()->viewport(), &move);
    QTest::mouseRelease(Text()->viewport(), Qt::LeftButton, {}, end);
    SetLinkOpener(previous);
    // The drag must leave a selection and make no call to the opener.
    QVERIFY(Text()->textCursor().hasSelection());
    QVERIFY(calls.isEmpty());
}

}  // namespace faq::test

QTEST_MAIN(faq::test::FaqWindowTest)
#include "faq_window_test.moc"
