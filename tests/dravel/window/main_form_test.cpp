/*
 * Drives MainForm through the widgets a user touches, on a throwaway install folder. Each test
 * writes a target and the hand-off naming it with Install, picks a language file if it needs one,
 * then builds the form with Start or StartFailing. It presses keys and clicks on the grid "GR" and
 * checks cell text, row counts and the decoder's DecoderState. Messages the form raises go to a
 * MessageRecorder made fresh in init. Start-up failures are read from the Ended signal's exit
 * code. cleanup destroys the form before the recorder, so each test begins with no form and no
 * recorded messages.
 */
#include "main_form.h"

#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <cstdio>
#include <optional>
#include <vector>

#include "exe_files.h"
#include "hex_text.h"
#include "host_folder.h"
#include "listing_model.h"
#include "message_recorder.h"
#include "offset_dialog.h"
#include "twips.h"

namespace dravel::test {

namespace {

// The first pixel line in cell that holds text (dark pixels), inside the
// cell's borders; -1 if none.
int FirstTextLine(const QImage& image, QRect cell) {
    // Shrinking by 2 px at the top and left and 3 px at the bottom and right keeps the grid lines
    // and frame at the cell's edge out of the scan. qGray runs from 0 to 255, and below 100 counts
    // as ink.
    const QRect inside = cell.adjusted(2, 2, -3, -3);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // The outer loop runs over rows, so the first dark pixel found is on the topmost inked
            // line. The result is relative to cell.top(), so two cells of one row with different x
            // give comparable numbers.
            if (qGray(image.pixel(x, y)) < 100) return y - cell.top();
        }
    }
    return -1;
}

// The first pixel column in cell that holds text; -1 if none.
int FirstTextColumn(const QImage& image, QRect cell) {
    const QRect inside = cell.adjusted(2, 2, -3, -3);
    // The loops are the other way round here: the outer loop runs over x, so the first hit is the
    // leftmost inked column, measured from cell.left().
    for (int x = inside.left(); x <= inside.right(); ++x) {
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < 100) return x - cell.left();
        }
    }
    return -1;
}

}  // namespace

// QtTest runs each private slot as a test function, in declaration order. initTestCase runs once
// first, and init and cleanup run around every test. A slot ending in _data supplies the rows that
// the slot of the same name fetches with QFETCH.
class MainFormTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void captionsAndHeaders();
    void captionsFit_data();
    void captionsFit();
    void offsetTextLinesUpWithTheOtherColumns();
    void copiesRows_data();
    void copiesRows();
    void selectionLeavesKeysAlone();
    void pagingKeys();
    void lastPageRepeatsAndQGoesBack();
    void pageOfAtMostOneRowWhenNoRowFits();
    void pageRowsFitWholeAtEveryHeight();
    void otherKeysDoNothing();
    void pageKeys_data();
    void pageKeys();
    void switchingSetsListsThePageAgain_data();
    void switchingSetsListsThePageAgain();
    void goToOffersTheProgramsPlaces_data();
    void goToOffersTheProgramsPlaces();
    void goToKeepsTheLastText();
    void escapeEnds();
    void laterActivationReloadsWithoutListing();
    void changedFileListsNewContentsOnNextKey_data();
    void changedFileListsNewContentsOnNextKey();
    void missingInputFails();
    void missingLanguageFailsInEnglish();
    void languageCutShortKeepsItsMessage_data();
    void languageCutShortKeepsItsMessage();
    void emptyFileListsNothing();
    void fileOfFourGibibytesFails();
    void specialFileFails_data();
    void specialFileFails();

private:
    // An install folder as the host lays it out, with input.txt naming target.
    void Install(const QByteArray& target);
    // The host's language file of that name, its first records only.
    void UseLanguage(const QString& name, int records = orbelin::LanguageTable::kEntries);
    // Builds the form on the install folder and waits until it is the active window, since the
    // keys the tests send are shortcuts that go to the active window.
    void Start();
    // Starts on a broken install: one critical message, then the end with code 1.
    void StartFailing();
    // The display text of one cell of the grid's model: column 0 offset, 1 bytes, 2 mnemonic, 3
    // operands.
    QString Cell(int row, int column) const;
    // One key of a sequence: "a", "PgDn", "PgUp", "Home", "End", "q", or
    // "G TEXT": Ctrl+G, TEXT typed, Enter. A refused go-to leaves its dialog open.
    void Press(const QString& step);
    orbelin::OffsetDialog* OpenDialog() const { return mForm->findChild<orbelin::OffsetDialog*>(); }
    // The model's row count, which is the number of rows on the page shown, not the size of the
    // file.
    int Rows() const;
    const std::vector<orbelin::test::MessageRecorder::Message>& Messages() const { return mRecorder->Messages(); }

    // Remade in every init, so files written by one test never reach the next.
    std::unique_ptr<orbelin::test::HostFolder> mHost;
    // The target path written by Install; the caption and the failure messages are checked against
    // it.
    QString mTarget;
    // Built by Start or StartFailing; empty in tests that fail before one is needed.
    std::unique_ptr<MainForm> mForm;
    // Optional so that init can emplace a new recorder and cleanup can drop it after the form is
    // gone.
    std::optional<orbelin::test::MessageRecorder> mRecorder;
};

// QtTest calls this once, before the first init, so the variable is set before any form is built
// in this process.
void MainFormTest::initTestCase() {
    // Before the first read fixes the code page: Greek.lng is in windows-1253,
    // English.lng is plain ASCII, the same in any of them.
    qputenv("ORBELIN_CODEPAGE", "windows-1253");
}

// Every test starts with English as the host language and an empty message list, so the counts
// checked on Messages() are per test.
void MainFormTest::init() {
    mHost = std::make_unique<orbelin::test::HostFolder>("DRV", ORBELIN_LANG_DIR, "English");
    mRecorder.emplace();
}

// The form goes first, while the recorder it may report to still exists.
void MainFormTest::cleanup() {
    mForm.reset();
    mRecorder.reset();
}

// The hand-off carries ",ignored" after the target path, so every test that installs also runs
// with trailing text on that line.
void MainFormTest::Install(const QByteArray& target) {
    mTarget = mHost->Write("target.bin", target);
    mHost->NameInput(mTarget, ",ignored");
}

void MainFormTest::UseLanguage(const QString& name, int records) {
    mHost->UseHostLanguage(ORBELIN_LANG_DIR, name, records);
}

// The caption is checked straight after construction, before show: the form only takes its "Dravel
// disassembler - [path]" caption once shown and activated, as captionsAndHeaders checks.
void MainFormTest::Start() {
    mForm = std::make_unique<MainForm>(mHost->ProgramDir());
    QCOMPARE(mForm->windowTitle(), QString("Parsing elements..."));
    mForm->show();
    mForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mForm.get()));
}

// The spy is attached before show so that an Ended emitted during the first activation is counted.
// QTRY_COMPARE spins the event loop until the count reaches 1 or its timeout passes.
void MainFormTest::StartFailing() {
    mForm = std::make_unique<MainForm>(mHost->ProgramDir());
    QSignalSpy ended(mForm.get(), &MainForm::Ended);
    mForm->show();
    mForm->activateWindow();
    QTRY_COMPARE(ended.count(), 1);
    // Exit code 1 marks a failed start; escapeEnds checks that Escape ends with 0.
    QCOMPARE(ended.at(0).at(0).toInt(), 1);
    QCOMPARE(Messages().size(), std::size_t(1));
    QCOMPARE(Messages()[0].Icon, QMessageBox::Critical);
}

QString MainFormTest::Cell(int row, int column) const {
    auto* grid = mForm->findChild<QTableView*>("GR");
    return grid->model()->index(row, column).data().toString();
}

int MainFormTest::Rows() const { return mForm->findChild<QTableView*>("GR")->model()->rowCount(); }

void MainFormTest::captionsAndHeaders() {
    // Ten nop bytes decode as ten one-byte rows at offsets 0 through 9, so row 9 is the last one
    // and sits at 0000:0009.
    Install(QByteArray(10, '\x90'));
    Start();
    QCOMPARE(mForm->windowTitle(), "Dravel disassembler - [" + mTarget + "]");
    QVERIFY(mForm->isMaximized());
    auto* grid = mForm->findChild<QTableView*>("GR");
    QStringList headers;
    for (int c = 0; c < 4; ++c) headers << grid->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, QStringList({"Offset", "Bytes", "Mnemonic", "Operands"}));
    QCOMPARE(mForm->findChild<QPushButton*>("Command1")->text(), QString("E&xit"));
    QCOMPARE(Rows(), 10);
    QCOMPARE(Cell(9, 0), QString("0000:0009"));
    QCOMPARE(Cell(9, 1), QString("90"));
    QCOMPARE(Cell(9, 2), QString("nop"));
    // The grid holds the focus from the start, so the paging keys work without a click first.
    QVERIFY(grid->hasFocus());
}

void MainFormTest::captionsFit_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("headers");
    // clang-format off
    QTest::newRow("English") << "English" << "E&xit" << QStringList{"Offset", "Bytes", "Mnemonic", "Operands"};
    QTest::newRow("Greek") << "Greek" << "Έ&ξοδος" << QStringList{"Θέση", "Byte", "Εντολή", "Τελεστέοι"};
    // clang-format on
}

// Checked twice, maximised and then at the 9600 by 7200 twips design size. In both, the Exit
// button is at least its size hint and its right edge sits 240 twips in from the form's right
// edge. Each header section's size hint fits its column, so no caption is cut in either language.
void MainFormTest::captionsFit() {
    QFETCH(QString, language);
    QFETCH(QString, button);
    QFETCH(QStringList, headers);
    UseLanguage(language);
    Install(QByteArray(10, '\x90'));
    Start();
    auto* command1 = mForm->findChild<QPushButton*>("Command1");
    auto* grid = mForm->findChild<QTableView*>("GR");
    QCOMPARE(command1->text(), button);
    // TwipsX converts twips to pixels for the form's screen, so the margin follows the display's
    // resolution rather than a fixed pixel count.
    const int margin = orbelin::TwipsX(*mForm, 240);
    const QSize designSize = orbelin::TwipsSize(*mForm, 9600, 7200);
    for (const bool maximised : {true, false}) {
        if (!maximised) {
            // The form leaves the maximised state before it is resized; the QCOMPARE then confirms
            // the new size really took.
            mForm->showNormal();
            mForm->resize(designSize);
            QCOMPARE(mForm->size(), designSize);
        }
        const QString where = maximised ? "maximised" : "at the design size";
        QVERIFY2(
            command1->width() >= command1->sizeHint().width() && command1->height() >= command1->sizeHint().height(),
            qPrintable(where));
        // geometry().right() is the last pixel column inside the button, so adding 1 gives its
        // outer edge, which must meet width minus the margin exactly.
        QCOMPARE(command1->geometry().right() + 1, mForm->width() - margin);
        QVERIFY2(mForm->rect().contains(command1->geometry()), qPrintable(where));
        for (int column = 0; column < 4; ++column) {
            QCOMPARE(grid->model()->headerData(column, Qt::Horizontal).toString(), headers[column]);
            QVERIFY2(grid->horizontalHeader()->sectionSizeHint(column) <= grid->columnWidth(column),
                     qPrintable(headers[column] + " " + where));
        }
    }
}

// Both cells start with the glyph '0', so where the two columns align their text alike, the first
// inked line and the first inked column match. Rows 0 and 1 are at offsets 0 and 2.
void MainFormTest::offsetTextLinesUpWithTheOtherColumns() {
    // add al,al: "00C0" begins with the same glyph as the offset.
    Install(QByteArray("\x00\xC0\x00\xC0", 4));
    Start();
    auto* grid = mForm->findChild<QTableView*>("GR");
    QCOMPARE(Cell(0, 1), QString("00C0"));
    // Renders the viewport into an image so that single pixels can be read back.
    const QImage image = grid->viewport()->grab().toImage();
    for (int row = 0; row < 2; ++row) {
        const QRect offset = grid->visualRect(grid->model()->index(row, 0));
        const QRect bytes = grid->visualRect(grid->model()->index(row, 1));
        const int line = FirstTextLine(image, offset);
        QVERIFY(line >= 0);
        QCOMPARE(line, FirstTextLine(image, bytes));
        QCOMPARE(FirstTextColumn(image, offset), FirstTextColumn(image, bytes));
    }
}

namespace {

// The rows that copiesRows lists, as copied.
const char* const kCopiedRows[] = {"0000:0000\t90\tnop\t\n", "0000:0001\t55\tpush\tebp\n", "0000:0002\t53\tpush\tebx\n",
                                   "0000:0003\t00C0\tadd\tal,al\n", "0000:0005\tC3\tret\t\n"};

}  // namespace

// rows lists indexes into kCopiedRows in listing order. "picked backwards" clicks row 3 before row
// 1 yet expects 1 then 3, so the copy follows the listing, not the order of clicks. With nothing
// selected, the whole page is copied.
void MainFormTest::copiesRows_data() {
    // Steps: "click R", "shift+click R", "ctrl+click R", "shift+down", "ctrl+a".
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("nothing selected") << QStringList{} << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("one row") << QStringList{"click 2"} << QList<int>{2};
    QTest::newRow("picked backwards") << QStringList{"click 3", "ctrl+click 1"} << QList<int>{1, 3};
    QTest::newRow("shift+click") << QStringList{"click 3", "shift+click 1"} << QList<int>{1, 2, 3};
    QTest::newRow("shift+arrows") << QStringList{"click 1", "shift+down", "shift+down"} << QList<int>{1, 2, 3};
    QTest::newRow("ctrl+a") << QStringList{"click 4", "ctrl+a"} << QList<int>{0, 1, 2, 3, 4};
}

// The six bytes decode as five rows, because 00 C0 is one two-byte add. A copied row is offset,
// bytes, mnemonic and operands joined by tabs and ended by a newline, with a trailing tab when
// there are no operands.
void MainFormTest::copiesRows() {
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, rows);
    Install(QByteArray("\x90\x55\x53\x00\xC0\xC3", 6));
    Start();
    auto* grid = mForm->findChild<QTableView*>("GR");
    QCOMPARE(Rows(), 5);
    for (const QString& step : steps) {
        const QStringList words = step.split(' ');
        // The modifier comes from the prefix of the first word: "shift+click 1" gives Shift and
        // "ctrl+a" gives Control.
        const Qt::KeyboardModifiers modifiers = words[0].startsWith("shift+")  ? Qt::ShiftModifier
                                                : words[0].startsWith("ctrl+") ? Qt::ControlModifier
                                                                               : Qt::NoModifier;
        if (words[0].endsWith("click")) {
            // Clicks at the centre of the bytes cell of the row named by the second word.
            const QRect cell = grid->visualRect(grid->model()->index(words[1].toInt(), 1));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell.center());
        } else {
            // Any step that is not a click is either shift+down or ctrl+a; the latter is the A key
            // with Control.
            QTest::keyClick(grid, words[0].endsWith("down") ? Qt::Key_Down : Qt::Key_A, modifiers);
        }
    }
    // Cleared first, so that text left on the clipboard cannot pass the comparison.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QString expected;
    for (const int row : rows) expected += kCopiedRows[row];
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    // Copying leaves the page where it was.
    QCOMPARE(Cell(0, 0), QString("0000:0000"));
}

// A selection does not take the page keys away from the grid. Ctrl+A selects every visible row
// without paging, a still pages, q still goes back with a shift-extended selection, and Escape
// still ends.
void MainFormTest::selectionLeavesKeysAlone() {
    Install(QByteArray(3000, '\x90'));
    Start();
    const int visible = mForm->Decoder().State().VisibleRows;
    auto* grid = mForm->findChild<QTableView*>("GR");
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(Cell(0, 0), QString("0000:0000"));
    QCOMPARE(grid->selectionModel()->selectedRows().size(), visible);
    QTest::keyClick(grid, 'a');
    // With 3000 one-byte nops, the second page starts at an offset equal to the number of visible
    // rows; for 40 rows, 0000:0028.
    QCOMPARE(Cell(0, 0), orbelin::OffsetText(visible).c_str());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 2)).center());
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid, 'q');
    QCOMPARE(Cell(0, 0), QString("0000:0000"));
    QSignalSpy ended(mForm.get(), &MainForm::Ended);
    QTest::keyClick(grid, Qt::Key_Escape);
    QCOMPARE(ended.count(), 1);
}

// The shifted letters page as the plain ones do: Shift+A moves on a page and Shift+Q goes back to
// the start.
void MainFormTest::pagingKeys() {
    Install(QByteArray(3000, '\x90'));
    Start();
    const int visible = mForm->Decoder().State().VisibleRows;
    QVERIFY(visible > 3);
    QCOMPARE(Rows(), visible);
    // Each nop is one byte, so the next page starts at an offset equal to the number of rows
    // shown.
    QCOMPARE(mForm->Decoder().State().NextPageStart, std::uint32_t(visible));

    auto* grid = mForm->findChild<QTableView*>("GR");
    QTest::keyClick(grid, Qt::Key_A);
    QCOMPARE(Cell(0, 0), orbelin::OffsetText(visible).c_str());
    QTest::keyClick(grid, Qt::Key_A, Qt::ShiftModifier);
    QCOMPARE(Cell(0, 0), orbelin::OffsetText(2 * visible).c_str());
    QCOMPARE(Rows(), visible);
    QTest::keyClick(grid, Qt::Key_Q, Qt::ShiftModifier);
    QCOMPARE(Cell(0, 0), QString("0000:0000"));
    QCOMPARE(mForm->Decoder().State().PageStart, 0);
}

void MainFormTest::lastPageRepeatsAndQGoesBack() {
    Install(QByteArray(3000, '\x90'));
    Start();
    const int visible = mForm->Decoder().State().VisibleRows;
    // The next activation reloads a file whose second page holds three rows.
    mHost->Write("target.bin", QByteArray(visible + 3, '\x90'));
    // The activation event is sent directly rather than through a window system, which is what
    // makes the form reload the rewritten file.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(mForm.get(), &activate);
    auto* grid = mForm->findChild<QTableView*>("GR");
    // q lists the first page again from the reloaded data. The second page then holds only the
    // three bytes past the first page, and a second a repeats it because nothing follows.
    QTest::keyClick(grid, 'q');
    QCOMPARE(Rows(), visible);
    QTest::keyClick(grid, 'a');
    QCOMPARE(Rows(), 3);
    QCOMPARE(Cell(0, 0), orbelin::OffsetText(visible).c_str());
    QTest::keyClick(grid, 'a');
    QCOMPARE(Rows(), 3);
    QCOMPARE(Cell(0, 0), orbelin::OffsetText(visible).c_str());
    QTest::keyClick(grid, 'q');
    QCOMPARE(Rows(), visible);
    QCOMPARE(Cell(0, 0), QString("0000:0000"));
}

void MainFormTest::pageOfAtMostOneRowWhenNoRowFits() {
    Install(QByteArray(50, '\x90'));
    Start();
    // The row count is forced to zero after start-up; the form still lists one row per page, so q
    // shows 0000:0000 and a moves on by one byte.
    mForm->Decoder().State().VisibleRows = 0;
    QTest::keyClick(mForm->findChild<QTableView*>("GR"), 'q');
    QCOMPARE(Rows(), 1);
    QTest::keyClick(mForm->findChild<QTableView*>("GR"), 'a');
    QCOMPARE(Rows(), 1);
    QCOMPARE(Cell(0, 0), QString("0000:0001"));
}

// Every window height, through two row heights: a page holds the rows that
// fit whole below the header, and no more, so that no row is cut and no
// scroll bar comes.
void MainFormTest::pageRowsFitWholeAtEveryHeight() {
    Install(QByteArray(3000, '\x90'));
    Start();
    auto* grid = mForm->findChild<QTableView*>("GR");
    // The grid's default row height; the loop then covers every pixel height across two rows'
    // worth.
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    const int start = mForm->height();
    for (int height = start; height < start + 2 * rowHeight; ++height) {
        mForm->resize(mForm->width(), height);
        // q lists the page again at the new height, and processEvents lets the resize and layout
        // settle before the viewport is measured.
        QTest::keyClick(grid, 'q');
        QCoreApplication::processEvents();
        const int rows = Rows();
        const int room = grid->viewport()->height();
        // Together the two checks make rows equal room divided by rowHeight, rounded down. For a
        // 100 px viewport and 21 px rows, that is 4 rows, since 84 ≤ 100 < 105.
        QVERIFY2(rows * rowHeight <= room,
                 qPrintable(QString("%1 rows of %2 px in %3 px").arg(rows).arg(rowHeight).arg(room)));
        QVERIFY2((rows + 1) * rowHeight > room,
                 qPrintable(QString("%1 rows of %2 px in %3 px").arg(rows).arg(rowHeight).arg(room)));
        QVERIFY(!grid->verticalScrollBar()->isVisible());
    }
}

void MainFormTest::otherKeysDoNothing() {
    Install(QByteArray(3000, '\x90'));
    Start();
    auto* grid = mForm->findChild<QTableView*>("GR");
    const QString first = Cell(0, 0);
    // x, z, 7 and space are none of the paging keys, so neither the page nor the current row
    // moves.
    QTest::keyClicks(grid, "xz7 ");
    QCOMPARE(Cell(0, 0), first);
    QCOMPARE(grid->currentIndex().row(), 0);
}

void MainFormTest::Press(const QString& step) {
    auto* grid = mForm->findChild<QTableView*>("GR");
    // mid(2) drops only "G " and keeps the spaces inside, so "G  bb7 " types " bb7 ". Return
    // submits without waiting for the dialog to close, because a refused go-to leaves it open for
    // pageKeys to inspect.
    if (step.startsWith("G ")) {
        QTest::keyClick(grid, Qt::Key_G, Qt::ControlModifier);
        orbelin::OffsetDialog* dialog = OpenDialog();
        // A failed QVERIFY here returns from Press only; pageKeys checks currentTestFailed after
        // each step to stop.
        QVERIFY(dialog != nullptr);
        QVERIFY(dialog->isVisible());
        auto* text = dialog->findChild<QLineEdit*>("OffsetText");
        QTest::keyClicks(text, step.mid(2));
        QTest::keyClick(text, Qt::Key_Return);
        return;
    }
    // Named keys go through this table; any other step, such as "a" or "q", is typed as
    // characters.
    static const QHash<QString, int> keys = {{"PgDn", Qt::Key_PageDown},
                                             {"PgUp", Qt::Key_PageUp},
                                             {"Home", Qt::Key_Home},
                                             {"End", Qt::Key_End},
                                             {"F2", Qt::Key_F2}};
    if (keys.contains(step)) {
        QTest::keyClick(grid, Qt::Key(keys[step]));
    } else {
        QTest::keyClicks(grid, step);
    }
}

// Worked cases with V visible rows. "go to, PageUp" gives 1500 - V. "End" gives 3000 - V. "go to
// the last byte" gives 3000 - 1 = 2999, with a single row. "go to past the end" is refused, so the
// page stays at V, where PgDn put it.
void MainFormTest::pageKeys_data() {
    // The file: 3000 one-byte rows (nop), so a page of V rows covers V bytes.
    // The first row's offset is perPage * V + plus, counted from the end of
    // the data when fromEnd; the page holds V rows, or rows when that is set.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<int>("plus");
    QTest::addColumn<bool>("fromEnd");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("message");  // what a refused go-to says
    // clang-format off
    QTest::newRow("a") << QStringList{"a"} << 1 << 0 << false << 0 << "";
    QTest::newRow("PageDown twice") << QStringList{"PgDn", "PgDn"} << 2 << 0 << false << 0 << "";
    QTest::newRow("PageUp after paging") << QStringList{"a", "PgDn", "PgUp"} << 1 << 0 << false << 0 << "";
    QTest::newRow("PageUp past the start") << QStringList{"PgDn", "PgUp", "PgUp"} << 0 << 0 << false << 0 << "";
    QTest::newRow("Home") << QStringList{"PgDn", "PgDn", "Home"} << 0 << 0 << false << 0 << "";
    QTest::newRow("End") << QStringList{"End"} << -1 << 0 << true << 0 << "";
    QTest::newRow("PageUp after End") << QStringList{"End", "PgUp"} << -2 << 0 << true << 0 << "";
    QTest::newRow("q after End") << QStringList{"End", "q"} << 0 << 0 << false << 0 << "";
    QTest::newRow("go to the start") << QStringList{"PgDn", "G 0"} << 0 << 0 << false << 0 << "";
    QTest::newRow("go to the middle") << QStringList{"G 5DC"} << 0 << 1500 << false << 0 << "";
    QTest::newRow("go to, PageUp") << QStringList{"G 0x5dc", "PgUp"} << -1 << 1500 << false << 0 << "";
    QTest::newRow("go to, PageDown") << QStringList{"G 0000:05DC", "PgDn"} << 1 << 1500 << false << 0 << "";
    QTest::newRow("go to, PageUp twice") << QStringList{"G 5DC", "PgUp", "PgUp"} << -2 << 1500 << false << 0 << "";
    QTest::newRow("go to the last byte") << QStringList{"G  bb7 "} << 0 << -1 << true << 1 << "";
    QTest::newRow("go to past the end") << QStringList{"PgDn", "G BB8"} << 1 << 0 << false << 0
                                        << "Offset 0000:0BB8 is past the end of the data: the last byte is at 0000:0BB7.";
    QTest::newRow("go to a word") << QStringList{"G start"} << 0 << 0 << false << 0
                                  << "\"start\" is not an offset: type hexadecimal digits (1A2F or 0x1A2F) or the "
                                     "listing's form (0000:1A2F).";
    QTest::newRow("go to past 32 bits") << QStringList{"G 100000000"} << 0 << 0 << false << 0
                                        << "\"100000000\" is not an offset: type hexadecimal digits (1A2F or 0x1A2F) "
                                           "or the listing's form (0000:1A2F).";
    // In the full set, whose rows of nop are the period's: each set its own page back.
    QTest::newRow("F2, PageDown") << QStringList{"F2", "PgDn"} << 1 << 0 << false << 0 << "";
    QTest::newRow("PageDown, F2, PageUp") << QStringList{"PgDn", "PgDn", "F2", "PgUp"} << 1 << 0 << false << 0 << "";
    QTest::newRow("F2 twice keeps page back") << QStringList{"PgDn", "PgDn", "F2", "F2", "PgUp"} << 1 << 0 << false << 0 << "";
    QTest::newRow("F2, End, PageUp") << QStringList{"F2", "End", "PgUp"} << -2 << 0 << true << 0 << "";
    QTest::newRow("F2, go to") << QStringList{"F2", "G 5DC", "PgDn"} << 1 << 1500 << false << 0 << "";
    // clang-format on
}

void MainFormTest::pageKeys() {
    QFETCH(QStringList, steps);
    QFETCH(int, perPage);
    QFETCH(int, plus);
    QFETCH(bool, fromEnd);
    QFETCH(int, rows);
    QFETCH(QString, message);
    Install(QByteArray(3000, '\x90'));
    Start();
    const int visible = mForm->Decoder().State().VisibleRows;
    // Four pages come to less than 1500 bytes, so the pages moved to around offset 1500 stay clear
    // of both the start and the end of the 3000 bytes.
    QVERIFY(visible > 3 && visible * 4 < 1500);
    for (const QString& step : steps) {
        Press(step);
        // Stops at the first failed step, so a step that did not happen is not blamed on the later
        // checks.
        if (QTest::currentTestFailed()) return;
    }
    orbelin::OffsetDialog* dialog = OpenDialog();
    if (message.isEmpty()) {
        QVERIFY(dialog == nullptr || !dialog->isVisible());
    } else {
        QVERIFY(dialog != nullptr && dialog->isVisible());
        auto* shown = dialog->findChild<QLabel*>("Problem");
        QCOMPARE(shown->text(), message);
        // Every line of the message fits: the dialog grew for it.
        QTRY_VERIFY(shown->height() >= shown->heightForWidth(shown->width()));
        // Escape closes the refused dialog, and the wait below lets it go away before the page is
        // read.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(OpenDialog() == nullptr);
    }
    // For example, with V = 40, "PageUp after End" gives 3000 - 2 * 40 = 2920, shown as 0000:0B68.
    const int first = (fromEnd ? 3000 : 0) + perPage * visible + plus;
    QCOMPARE(Cell(0, 0), orbelin::OffsetText(first).c_str());
    // A rows value of 0 stands for a full page of V rows.
    QCOMPARE(Rows(), rows > 0 ? rows : visible);
    QCOMPARE(mForm->Decoder().State().PageStart, first);
    // The keys go on working: the grid has the focus once the window is active again.
    QCOMPARE(mForm->focusWidget(), mForm->findChild<QTableView*>("GR"));
}

void MainFormTest::switchingSetsListsThePageAgain_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("indicator");
    QTest::newRow("English") << "English"
                             << "Full instruction set";
    QTest::newRow("Greek") << "Greek"
                           << "Πλήρες σύνολο εντολών";
}

// movzx, a [Reserved] row and more in the period set; F2 lists the page
// again from its start in the other set, and says which set it is.
void MainFormTest::switchingSetsListsThePageAgain() {
    QFETCH(QString, language);
    QFETCH(QString, indicator);
    QByteArray bytes;
    // 400 copies of 0F B6 C0 give 1200 bytes. In the period set the first row reads [Reserved]; in
    // the full set each copy is one three-byte movzx eax,al.
    for (int i = 0; i < 400; ++i) bytes += QByteArray::fromHex("0FB6C0");
    Install(bytes);
    UseLanguage(language);
    Start();
    auto* label = mForm->findChild<QLabel*>("InstructionSet");
    QVERIFY(label != nullptr);
    const QString caption = mForm->windowTitle();
    // The indicator is hidden while the period set is listed, and only appears once F2 switches to
    // the full set.
    QVERIFY(!label->isVisible());
    QCOMPARE(Cell(0, 2), "[Reserved]");
    Press("F2");
    QVERIFY(mForm->FullSetListed());
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), indicator);
    QCOMPARE(mForm->windowTitle(), caption);
    QCOMPARE(Cell(0, 0), "0000:0000");
    QCOMPARE(Cell(0, 2), "movzx");
    QCOMPARE(Cell(0, 3), "eax,al");
    QCOMPARE(Cell(1, 0), "0000:0003");
    // Page back in the full set goes back over its own pages.
    Press("PgDn");
    const QString second = Cell(0, 0);
    // Each full-set row is three bytes, so the second page starts at three times the rows per
    // page.
    QCOMPARE(second, orbelin::OffsetText(3 * Rows()).c_str());
    Press("PgDn");
    Press("PgUp");
    QCOMPARE(Cell(0, 0), second);
    QCOMPARE(Cell(0, 2), "movzx");
    // Switching back lists again from the same page start in the period set, and the caption stays
    // as it was both ways.
    Press("F2");
    QVERIFY(!label->isVisible());
    QCOMPARE(Cell(0, 0), second);
    QCOMPARE(mForm->windowTitle(), caption);
}

void MainFormTest::goToOffersTheProgramsPlaces_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("entry");  // the button's text, empty for none
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("entryOffset");
    // Copies the helper's byte vector into a QByteArray for the data table.
    const auto bytes = [](const std::vector<std::uint8_t>& b) {
        return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
    };
    // clang-format off
    QTest::newRow("PE") << bytes(TinyPe()) << "Entry point (0000:0210)" << "Code section .text (0000:0200)" << 0x210;
    QTest::newRow("ELF") << bytes(TinyElf()) << "Entry point (0000:0080)" << "Code segment (0000:0000)" << 0x80;
    QTest::newRow("neither") << QByteArray(3000, '\x90') << "" << "" << 0;
    // clang-format on
}

void MainFormTest::goToOffersTheProgramsPlaces() {
    QFETCH(QByteArray, file);
    QFETCH(QString, entry);
    QFETCH(QString, code);
    QFETCH(int, entryOffset);
    Install(file);
    Start();
    QTest::keyClick(mForm->findChild<QTableView*>("GR"), Qt::Key_G, Qt::ControlModifier);
    orbelin::OffsetDialog* dialog = OpenDialog();
    QVERIFY(dialog != nullptr);
    auto* entryButton = dialog->findChild<QPushButton*>("EntryPoint");
    auto* codeButton = dialog->findChild<QPushButton*>("CodeSection");
    // Plain nops are not recognised as any program format, so the dialog has neither button; the
    // test stops there without clicking anything.
    QCOMPARE(entryButton ? entryButton->text() : QString(), entry);
    QCOMPARE(codeButton ? codeButton->text() : QString(), code);
    if (entryButton == nullptr) return;
    // Clicking the entry button both closes the dialog and lists from the entry offset.
    QTest::mouseClick(entryButton, Qt::LeftButton);
    QTRY_VERIFY(OpenDialog() == nullptr);
    QCOMPARE(Cell(0, 0), orbelin::OffsetText(entryOffset).c_str());
}

void MainFormTest::goToKeepsTheLastText() {
    Install(QByteArray(3000, '\x90'));
    Start();
    Press("G zz");
    orbelin::OffsetDialog* dialog = OpenDialog();
    QVERIFY(dialog != nullptr && dialog->isVisible());
    auto* problem = dialog->findChild<QLabel*>("Problem");
    QVERIFY(problem->isVisible());
    // A refusal has one look in every dialog.
    QCOMPARE(problem->palette().color(QPalette::WindowText), QColor(0xB0, 0, 0));
    auto* text = dialog->findChild<QLineEdit*>("OffsetText");
    QTest::keyClicks(text, "5dd");
    // Typing after a refusal hides the problem label again.
    QVERIFY(!problem->isVisible());
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(OpenDialog() == nullptr);
    // The offscreen platform does not hand activation back when a dialog closes, so the form is
    // activated by hand before Ctrl+G is sent again.
    mForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mForm.get()));
    QTest::keyClick(mForm->findChild<QTableView*>("GR"), Qt::Key_G, Qt::ControlModifier);
    dialog = OpenDialog();
    QVERIFY(dialog != nullptr);
    // Shown selected, so that typing replaces it.
    text = dialog->findChild<QLineEdit*>("OffsetText");
    // The text kept is the one typed last, even though that dialog was cancelled with Escape.
    QCOMPARE(text->text(), QString("5dd"));
    QCOMPARE(text->selectedText(), QString("5dd"));
    QTest::keyClick(text, Qt::Key_Return);
    QTRY_VERIFY(OpenDialog() == nullptr);
    QCOMPARE(Cell(0, 0), QString("0000:05DD"));
}

void MainFormTest::escapeEnds() {
    Install(QByteArray(10, '\x90'));
    Start();
    QSignalSpy ended(mForm.get(), &MainForm::Ended);
    QTest::keyClick(mForm->findChild<QTableView*>("GR"), Qt::Key_Escape);
    QCOMPARE(ended.count(), 1);
    // Escape ends with code 0, unlike the code 1 of a failed start.
    QCOMPARE(ended.at(0).at(0).toInt(), 0);
}

void MainFormTest::laterActivationReloadsWithoutListing() {
    Install(QByteArray(10, '\x90'));
    Start();
    mHost->Write("target.bin", QByteArray(20, '\x90'));
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(mForm.get(), &activate);
    // The activation updates the file length the decoder holds but does not list again, so the ten
    // rows stay until a key asks for a page.
    QCOMPARE(Rows(), 10);  // the page shown stays
    QCOMPARE(mForm->Decoder().State().FileLength, 20u);
    QTest::keyClick(mForm->findChild<QTableView*>("GR"), 'q');
    QCOMPARE(Rows(), 20);
}

void MainFormTest::changedFileListsNewContentsOnNextKey_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("renamedOver");
    // Every case fills the file with 0x99, which lists as one-byte cdq rows. The page checked is
    // then all cdq, none of the old nops.
    QTest::newRow("rewritten") << QByteArray(10, '\x99') << false;
    QTest::newRow("grown") << QByteArray(16, '\x99') << false;
    QTest::newRow("shrunk") << QByteArray(4, '\x99') << false;
    QTest::newRow("emptied") << QByteArray() << false;
    QTest::newRow("replaced by another file") << QByteArray(12, '\x99') << true;
}

void MainFormTest::changedFileListsNewContentsOnNextKey() {
    QFETCH(QByteArray, contents);
    QFETCH(bool, renamedOver);
    Install(QByteArray(10, '\x90'));
    Start();
    // At least 16 rows must fit, so that the largest case, the 16-byte file, lists on one page.
    QVERIFY(mForm->Decoder().State().VisibleRows >= 16);
    if (renamedOver) {
        mHost->Write("other.bin", contents);
        // Writing another file and renaming it over the target puts a different file at the same
        // path, instead of rewriting the old one in place. rename returns 0 on success.
        QCOMPARE(std::rename(QFile::encodeName(mHost->Path("other.bin")).constData(),
                             QFile::encodeName(mTarget).constData()),
                 0);
    } else {
        mHost->Write("target.bin", contents);
    }
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(mForm.get(), &activate);
    QCOMPARE(Rows(), 10);
    QCOMPARE(Cell(9, 2), QString("nop"));
    QCOMPARE(mForm->Decoder().State().FileLength, std::uint32_t(contents.size()));

    QTest::keyClick(mForm->findChild<QTableView*>("GR"), 'q');
    // For the emptied file the row count is 0 and the loop does not run.
    QCOMPARE(Rows(), contents.size());
    for (int row = 0; row < Rows(); ++row) {
        QCOMPARE(Cell(row, 0), orbelin::OffsetText(row).c_str());
        QCOMPARE(Cell(row, 2), QString("cdq"));
    }
}

void MainFormTest::missingInputFails() {
    // Nothing was installed, so the hand-off input.txt is missing. The message names its path, and
    // the failure does not create the file.
    StartFailing();
    if (QTest::currentTestFailed()) return;
    QCOMPARE(Messages()[0].Caption, QString("Dravel - start-up error"));
    QVERIFY(Messages()[0].Text.startsWith("A file needed at start-up could not be read."));
    QVERIFY(Messages()[0].Text.contains(mHost->Path("DRV/input.txt")));
    QVERIFY(!QFile::exists(mHost->Path("DRV/input.txt")));
}

void MainFormTest::missingLanguageFailsInEnglish() {
    Install("x");
    // With language.ini gone no language can be loaded, so the caption is the bare "Dravel" and
    // the text is English.
    QFile::remove(mHost->Path("language.ini"));
    StartFailing();
    if (QTest::currentTestFailed()) return;
    QCOMPARE(Messages()[0].Caption, QString("Dravel"));
    QVERIFY(Messages()[0].Text.contains(mHost->Path("language.ini")));
}

void MainFormTest::languageCutShortKeepsItsMessage_data() {
    QTest::addColumn<QString>("language");
    // records is how many records of the language file are kept. missing is a second file removed
    // as well, so that start-up would fail even if the language file read whole.
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("missing");  // also missing: the hand-off file or the target
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    const QString english = "A file needed at start-up could not be read.";
    // clang-format off
    QTest::newRow("English, 500 records") << "English" << 500 << "DRV/input.txt" << "Dravel - start-up error"
                                          << english;
    QTest::newRow("Greek, 500 records")
        << "Greek" << 500 << "target.bin" << "Dravel - σφάλμα εκκίνησης"
        << "Ένα αρχείο που χρειάζεται στην εκκίνηση δεν ήταν δυνατό να διαβαστεί.";
    // clang-format on
    // Entries 163 and 169 are never read: the program's own text, in the
    // language language.ini names.
    // clang-format off
    QTest::newRow("English, 100 records") << "English" << 100 << "target.bin" << "Dravel" << english;
    QTest::newRow("Greek, 100 records")
        << "Greek" << 100 << "DRV/input.txt" << "Dravel"
        << "Ένα αρχείο που χρειάζεται στην εκκίνηση δεν ήταν δυνατό να διαβαστεί.";
    // clang-format on
}

void MainFormTest::languageCutShortKeepsItsMessage() {
    QFETCH(QString, language);
    QFETCH(int, records);
    QFETCH(QString, missing);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    Install("x");
    QVERIFY(QFile::remove(mHost->Path(missing)));
    UseLanguage(language, records);
    StartFailing();
    if (QTest::currentTestFailed()) return;
    QCOMPARE(Messages()[0].Caption, caption);
    // The language file is the first read that fails, so the message names it.
    QCOMPARE(Messages()[0].Text, text + "\n\n" + mHost->Path(language + ".lng") +
                                     "\nthe language file ends before record " + QString::number(records + 1) +
                                     " of 1000");
}

void MainFormTest::emptyFileListsNothing() {
    // An empty target lists no rows, raises no message, and a still lists nothing.
    Install("");
    Start();
    QCOMPARE(Rows(), 0);
    QTest::keyClick(mForm->findChild<QTableView*>("GR"), 'a');
    QCOMPARE(Rows(), 0);
    QVERIFY(Messages().empty());
}

void MainFormTest::fileOfFourGibibytesFails() {
    Install("");
    // Sparse: no disk space, and refused before anything is read.
    QVERIFY(QFile::resize(mTarget, qint64(1) << 32));
    StartFailing();
    if (QTest::currentTestFailed()) return;
    QVERIFY(Messages()[0].Text.contains(mTarget));
    // The message names the target and the size limit.
    QVERIFY(Messages()[0].Text.contains("4 GiB"));
}

void MainFormTest::specialFileFails_data() {
    QTest::addColumn<QString>("file");  // the target, or a hand-off file under the install folder
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("caption");
    const QString startupError = "Dravel - start-up error";
    // clang-format off
    QTest::newRow("target FIFO") << "target" << "fifo" << "Not a regular file (a FIFO)" << startupError;
    QTest::newRow("target socket") << "target" << "socket" << "Not a regular file (a socket)" << startupError;
    QTest::newRow("target /dev/zero") << "target" << "/dev/zero" << "Not a regular file (a character device)"
                                      << startupError;
    QTest::newRow("target folder") << "target" << "folder" << "Is a directory" << startupError;
    QTest::newRow("input.txt FIFO") << "DRV/input.txt" << "fifo" << "Not a regular file (a FIFO)" << startupError;
    // clang-format on
    // Before the language is loaded the message is in English.
    // clang-format off
    QTest::newRow("language.ini FIFO") << "language.ini" << "fifo" << "Not a regular file (a FIFO)" << "Dravel";
    QTest::newRow("language file FIFO") << "English.lng" << "fifo" << "Not a regular file (a FIFO)" << "Dravel";
    // clang-format on
}

void MainFormTest::specialFileFails() {
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QFETCH(QString, caption);
    Install("x");
    // A device is the system's own; anything else is made in the install folder.
    const QString where = mHost->Path(file == "target" ? "special" : file);
    QFile::remove(where);
    const orbelin::test::SpecialKind made = orbelin::test::SpecialKindNamed(kind);
    // Kinds that cannot be made on this machine skip the row, with the reason the helper gives.
    if (!orbelin::test::SpecialKindMissing(made).empty()) QSKIP(orbelin::test::SpecialKindMissing(made).data());
    const orbelin::test::SpecialFile special(made, QFile::encodeName(where).toStdString());
    QVERIFY2(special.Made(), special.Problem().c_str());
    const QString path = QString::fromStdString(special.Path());
    // special.Path() is used rather than where because the special file's path can differ from it,
    // as for /dev/zero.
    if (file == "target") mHost->NameInput(path);
    StartFailing();
    if (QTest::currentTestFailed()) return;
    QCOMPARE(Messages()[0].Caption, caption);
    // The reason follows the path on the next line of the message.
    QVERIFY2(Messages()[0].Text.contains(path + "\n" + reason), qPrintable(Messages()[0].Text));
}

}  // namespace dravel::test

QTEST_MAIN(dravel::test::MainFormTest)
#include "main_form_test.moc"
