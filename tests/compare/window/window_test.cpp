
/*
 * Drives the comparison program's main window (FrmMain), its results window (FrmResults) and the
 * result list (ResultListView) through real widgets, keys and clicks. Each test builds a throwaway
 * HostFolder whose language file makes entry k read "E<k>", lists data files in plugins/out.dat,
 * then constructs FrmMain on the program folder, calls Load, picks files with Choose and starts a
 * run with CompareFiles or the Compare button. A MessageRecorder is created in init and dropped in
 * cleanup, so Messages() holds only the boxes the current test raised. Counting models stand in
 * for results of INT_MAX - 3 rows to test drawing, row geometry and copy limits without building
 * those lines. Rows tied to a code page skip unless the process runs in it, and compare-list runs
 * as a child process to check that the window's text matches its output.
 */
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "captions_fit.h"
#include "code_page.h"
#include "fonts.h"
#include "frm_main.h"
#include "frm_results.h"
#include "hex_text.h"
#include "host_folder.h"
#include "language_entries.h"
#include "line_text_source.h"
#include "message_recorder.h"
#include "modal_answer.h"
#include "offset_dialog.h"
#include "path_combo_box.h"
#include "result_list_model.h"
#include "result_list_view.h"
#include "test_files.h"

namespace compare::test {

namespace {

// Fixed texts rather than language entries: the start-up failure they belong to can come from the
// language files themselves being absent or short.
const QString kFailureCaption = "Orbelin Compare";
const QString kFailureText = "Core plugin crashed due to a start-up error. Execution abandoned.";

// What HostFolder's language file holds at entry k.
QString EntryText(int entry) { return "E" + QString::number(entry); }

// A host folder with language.ini, English.lng (entry k reads "E<k>"),
// plugins/out.dat and the program's own folder CMP.
class HostFolder : public orbelin::test::HostFolder {
public:
    // "CMP" names the program's own folder inside the host folder; plugins/ and data/ are made
    // before anything is written into them.
    HostFolder() : orbelin::test::HostFolder("CMP") {
        QDir(Path("")).mkpath("plugins");
        QDir(Path("")).mkpath("data");
        QByteArray records;
        // One record per entry, 1 to 1000, as `k,"Ek"` ending in CRLF; for k = 7 that is
        // `7,"E7"\r\n`, so EntryText(k) predicts the caption of any entry the window asks for up
        // to 1000.
        for (int k = 1; k <= 1000; ++k) records += QByteArray::number(k) + ",\"E" + QByteArray::number(k) + "\"\r\n";
        UseLanguage("English", records);
    }

    // Writes a data file and returns its path.
    QString Data(const QString& name, const QByteArray& bytes) const { return Write("data/" + name, bytes); }

    // A file of zeros (a hole, taking no room) but for one byte at offset.
    QString Sparse(const QString& name, qint64 length, qint64 offset = -1) const {
        // Sparse files are written under data/ like Data's files, so DataEntries and List see them
        // the same way.
        QFile file(Path("data/" + name));
        // qFatal ends the whole test process: a helper outside a test function has no QVERIFY to
        // fail with.
        if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(name));
        // The single 0x01 is written only for an offset inside [0, length); the default -1 or an
        // offset at or past length leaves the file all zeros.
        if (offset >= 0 && offset < length) {
            file.seek(offset);
            file.putChar('\x01');
        }
        // Resizing after the write extends the file to its full length without writing the gap, so
        // a 5 GiB file costs little room; with offset 0x120000000 the lone byte sits at 4.5 GiB.
        file.resize(length);
        return file.fileName();
    }

    // A path in data/ that is not a regular file: "missing", "fifo",
    // "socket", "folder", or the system's device ("/dev/zero").
    QString Special(const QString& kind) {
        // Each kind lives at data/<kind>, so the message text the tests expect starts with a path
        // they can predict.
        const QString path = Path("data/" + kind);
        // "missing" creates nothing: the path is returned so the program meets a name that does
        // not exist.
        if (kind == "missing") return path;
        // The SpecialFile is kept in mSpecials, so it stays alive for as long as this HostFolder
        // does.
        mSpecials.push_back(std::make_unique<orbelin::test::SpecialFile>(orbelin::test::SpecialKindNamed(kind),
                                                                         QFile::encodeName(path).toStdString()));
        // A special file that could not be made would turn every later check into noise, so the
        // run stops with the reason SpecialFile gives.
        if (!mSpecials.back()->Made()) qFatal("%s", mSpecials.back()->Problem().c_str());
        // The path returned is the one SpecialFile reports, which is the one the tests must list
        // and expect in messages.
        return QString::fromStdString(mSpecials.back()->Path());
    }

    // QDir::System is needed so FIFOs, sockets and device links are listed too; tests compare a
    // snapshot before and after to prove that opening a file created nothing.
    QStringList DataEntries() const {
        return QDir(Path("data")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    }

    // Every path is quoted and ends in CRLF, so a name with a comma, such as "b, with comma",
    // reaches the list whole.
    void List(const QStringList& paths) const {
        QByteArray text;
        for (const QString& path : paths) text += "\"" + path.toUtf8() + "\"\r\n";
        Write("plugins/out.dat", text);
    }

private:
    // Owned through unique_ptr so each SpecialFile stays at one address while the vector grows.
    std::vector<std::unique_ptr<orbelin::test::SpecialFile>> mSpecials;
};

// Looks a widget up by object name anywhere below parent and aborts when it is absent, so callers
// can dereference the result without a null check.
template <typename T>
T* Child(const QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(name);
    if (child == nullptr) qFatal("no child %s", name);
    return child;
}

// setCurrentIndex alone does not emit activated, which Qt sends only for a user's pick, so it is
// emitted by hand to run the form's handler as a real choice would.
void Choose(FrmMain& form, int index) {
    auto* combo = Child<QComboBox>(form, "Combo1");
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

// Reads each row through the model's LineText, the same text a copy and the accessible cells give,
// not through the view's drawing.
QStringList Lines(const FrmResults* results) {
    QStringList lines;
    for (int row = 0; row < results->Model()->rowCount(); ++row) lines << results->Model()->LineText(row);
    return lines;
}

// The enabled state of every control the state table names, in its order.
QString StateOf(const FrmMain& form) {
    // One character per control, '1' for enabled: "100000000" means only Combo1 can be used,
    // "011111111" means Combo1 is locked and the rest are open.
    QString state;
    for (const char* name :
         {"Combo1", "Label2", "Combo2", "Text1", "Text2", "Check1", "Check3", "Command2", "Command3"})
        state += Child<QWidget>(form, name)->isEnabled() ? '1' : '0';
    return state;
}

// As many rows as a list can count; counts the rows it is asked for.
class CountingModel : public QAbstractListModel {
public:
    // INT_MAX - 3 rows, so the last row number is INT_MAX - 4; any valid parent gets 0, keeping
    // the model a flat list.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : INT_MAX - 3;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Only display-role requests count, so style or size queries do not inflate Asked.
        if (role != Qt::DisplayRole) return {};
        // mutable because data is const; tests reset Asked before a paint and read how many rows
        // that paint asked for.
        ++Asked;
        return QString("row %1").arg(index.row());
    }
    mutable int Asked = 0;
};

// The same rows, copyable: each row's text is bounded at 16 bytes, and the
// text built says which rows it was asked for.
class CopyableCountingModel : public CountingModel, public LineTextSource {
public:
    // Computed in qint64: all rows, 0 to INT_MAX - 4, are 2147483644 rows, and times 16 that is
    // 34359738304 bytes, far past what an int holds.
    qint64 TextBound(int first, int last) const override { return (qint64{last} - first + 1) * 16; }
    // TextsBuilt counts calls, so a test can prove a refused copy never built any text.
    QByteArray Text(int first, int last) const override {
        ++TextsBuilt;
        return QString("rows %1 to %2").arg(first).arg(last).toUtf8();
    }
    mutable int TextsBuilt = 0;
};

// Plays a list of keys and clicks on the list: "ctrl+a", "shift+down", "end",
// "click:2", "shift+click:4", "drag:1:3" (press on row 1, release on row 3),
// or plain characters.
void Play(ResultListView* view, const QString& script) {
    // Steps are separated by spaces and empty pieces are dropped, so doubled spaces in a script
    // change nothing.
    for (const QString& step : script.split(' ', Qt::SkipEmptyParts)) {
        // A "shift+" prefix is stripped and turned into the Shift modifier, so "shift+click:4" is
        // a click on row 4 with Shift held; ctrl+a and ctrl+c ignore it.
        const bool shift = step.startsWith("shift+");
        const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
        const QString action = shift ? step.mid(6) : step;
        // Aims at the middle of a row as drawn now: with TopRow 0 and RowHeight 16, row 2 is at y
        // = 2 * 16 + 8 = 40, x = 10.
        const auto rowPoint = [view](int row) {
            return QPoint(10, (row - view->TopRow()) * view->RowHeight() + view->RowHeight() / 2);
        };
        if (action.startsWith("click:")) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, rowPoint(action.mid(6).toInt()));
        } else if (action.startsWith("drag:")) {
            // "drag:4:2" gives rows 4 then 2: press on the first, move and release on the second,
            // so upward drags are possible.
            const QStringList rows = action.mid(5).split(':');
            QTest::mousePress(view->viewport(), Qt::LeftButton, modifiers, rowPoint(rows[0].toInt()));
            QTest::mouseMove(view->viewport(), rowPoint(rows[1].toInt()));
            QTest::mouseRelease(view->viewport(), Qt::LeftButton, modifiers, rowPoint(rows[1].toInt()));
        } else if (action == "ctrl+a") {
            QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        } else if (action == "ctrl+c") {
            QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        } else if (action == "down" || action == "up" || action == "end" || action == "home") {
            // Only these four keys take Shift from the prefix; a shifted Home or End extends the
            // selection from the current row.
            const Qt::Key key = action == "down"  ? Qt::Key_Down
                                : action == "up"  ? Qt::Key_Up
                                : action == "end" ? Qt::Key_End
                                                  : Qt::Key_Home;
            QTest::keyClick(view, key, modifiers);
        } else {
            // Anything unrecognised is typed as plain characters, which the list is expected to
            // ignore.
            QTest::keyClicks(view, action);
        }
    }
}

// Each shown label, check box and button of the window is at least as large
// as its caption asks. (The results' print button is never shown.)

const QString kChoosingBase = "100000000";
// Enabled-state strings from StateOf: before a base file is chosen, and after one is chosen and
// the rest of the form opens.
const QString kBaseChosen = "011111111";

}  // namespace

class CompareWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The metric-compatible faces the program itself loads.
    void initTestCase() { orbelin::InstallFontFallbacks(); }

    // A fresh recorder for each test, so Messages() holds only this test's boxes; cleanup drops it
    // after.
    void init() { mRecorder.emplace(); }
    void cleanup() { mRecorder.reset(); }

    // The broken file is removed, then, where a row says, made again as
    // something that is not a regular file.
    void startupFailureShowsFixedMessage_data() {
        // broken is a path in the host folder, or "short" to rewrite the language file with too
        // few entries; becomes names what replaces a removed file, or is empty to leave it gone.
        QTest::addColumn<QString>("broken");
        QTest::addColumn<QString>("becomes");
        // clang-format off
        QTest::newRow("no language.ini") << "language.ini" << "";
        QTest::newRow("no language file") << "English.lng" << "";
        QTest::newRow("short language file") << "short" << "";
        QTest::newRow("no out.dat") << "plugins/out.dat" << "";
        QTest::newRow("out.dat a FIFO") << "plugins/out.dat" << "fifo";
        QTest::newRow("out.dat a folder") << "plugins/out.dat" << "folder";
        // A symbolic link to the system's endless device, made with QFile::link below.
        QTest::newRow("out.dat a link to /dev/zero") << "plugins/out.dat" << "/dev/zero";
        // clang-format on
    }
    void startupFailureShowsFixedMessage() {
        QFETCH(QString, broken);
        QFETCH(QString, becomes);
        HostFolder host;
        // Two readable files are listed, so a failure can only come from the broken piece and not
        // from too few files.
        host.List({host.Data("a", "a"), host.Data("b", "b")});
        std::optional<orbelin::test::SpecialFile> special;
        if (broken == "short") {
            // Only two entries, so any caption numbered above 2 cannot be found.
            host.Write("English.lng", "1,one\r\n2,two\r\n");
        } else {
            // The file must go first: both the special file and the link need the name to be free.
            QVERIFY(QFile::remove(host.Path(broken)));
            const std::string path = QFile::encodeName(host.Path(broken)).toStdString();
            if (becomes == "fifo" || becomes == "folder") {
                // Held in an optional in the test's scope, so the FIFO or folder outlives the form
                // that reads it.
                special.emplace(orbelin::test::SpecialKindNamed(becomes), path);
                QVERIFY2(special->Made(), special->Problem().c_str());
            }
            if (becomes == "/dev/zero") QVERIFY(QFile::link(becomes, host.Path(broken)));
        }
        FrmMain form(host.ProgramDir());
        // Load reports failure by returning false; exactly one critical box with the fixed caption
        // and text must have been raised.
        QVERIFY(!form.Load());
        QCOMPARE(Messages().size(), std::size_t{1});
        QCOMPARE(Messages()[0].Icon, QMessageBox::Critical);
        QCOMPARE(Messages()[0].Caption, kFailureCaption);
        QCOMPARE(Messages()[0].Text, kFailureText);
    }

    void fewerThanTwoFilesWarns_data() {
        QTest::addColumn<int>("files");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
    }
    void fewerThanTwoFilesWarns() {
        QFETCH(int, files);
        HostFolder host;
        // Zero files gives an empty out.dat, one file a single line; either way Load refuses
        // before any window state is set.
        host.List(files == 0 ? QStringList() : QStringList{host.Data("a", "a")});
        FrmMain form(host.ProgramDir());
        QVERIFY(!form.Load());
        QCOMPARE(Messages().size(), std::size_t{1});
        QCOMPARE(Messages()[0].Icon, QMessageBox::Warning);
        // Unlike the start-up failure, this warning takes both caption and text from the language
        // file, which did load.
        QCOMPARE(Messages()[0].Caption, EntryText(orbelin::kEntryFewFilesCaption));
        QCOMPARE(Messages()[0].Text, EntryText(orbelin::kEntryFewFilesText));
    }

    void loadSetsTextsListsAndFirstState() {
        HostFolder host;
        // The comma in the second name checks that List's quoting keeps the path whole through
        // Load.
        const QStringList paths{host.Data("a", "a"), host.Data("b, with comma", "b"), host.Data("c", "c")};
        host.List(paths);
        FrmMain form(host.ProgramDir());
        QVERIFY(form.Load());
        QVERIFY(Messages().empty());

        // The window title is the language entry followed by a fixed suffix.
        QCOMPARE(form.windowTitle(), EntryText(orbelin::kEntryMainWindowCaption) + " - Orbelin");
        const std::pair<const char*, int> captions[] = {{"Label1", orbelin::kEntryBaseFileCaption},
                                                        {"Label2", orbelin::kEntryOtherFileCaption},
                                                        {"Label3", orbelin::kEntryFromOffsetCaption},
                                                        {"Label4", orbelin::kEntryToOffsetCaption}};
        for (const auto& [name, entry] : captions) QCOMPARE(Child<QLabel>(form, name)->text(), EntryText(entry));
        QCOMPARE(Child<QCheckBox>(form, "Check1")->text(), EntryText(orbelin::kEntrySmartCaption));
        QCOMPARE(Child<QCheckBox>(form, "Check3")->text(), EntryText(orbelin::kEntryReverseCaption));
        QCOMPARE(Child<QPushButton>(form, "Command1")->text(), EntryText(orbelin::kEntryCancelCaption));
        QCOMPARE(Child<QPushButton>(form, "Command2")->text(), EntryText(orbelin::kEntryCompareCaption));
        QCOMPARE(Child<QPushButton>(form, "Command3")->text(), EntryText(orbelin::kEntryResetCaption));

        // Combo1 lists every path in out.dat's order and starts on the first one.
        QCOMPARE(Items(Child<QComboBox>(form, "Combo1")), paths);
        QCOMPARE(Child<QComboBox>(form, "Combo1")->currentIndex(), 0);
        QCOMPARE(StateOf(form), kChoosingBase);
        QVERIFY(Child<QLineEdit>(form, "Text1")->text().isEmpty());
        QVERIFY(Child<QLineEdit>(form, "Text2")->text().isEmpty());
        const QLineEdit* text1 = Child<QLineEdit>(form, "Text1");
        // Before a base is chosen Text1's background matches the button colour; once a base is
        // chosen it turns white, as the next test checks.
        QCOMPARE(text1->palette().color(QPalette::Base), text1->palette().color(QPalette::Button));

        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Centred on the primary screen with integer halves: a 1920-wide screen and a 500-wide
        // form give x = 960 - 250 = 710.
        QCOMPARE(form.pos(), QPoint(screen.width() / 2 - form.width() / 2, screen.height() / 2 - form.height() / 2));
    }

    void choosingBaseFillsOtherListAndRange_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("end");
        QTest::newRow("255 bytes") << 255 << "000000FF";
        QTest::newRow("empty") << 0 << "00000000";
    }
    void choosingBaseFillsOtherListAndRange() {
        QFETCH(int, length);
        QFETCH(QString, end);
        HostFolder host;
        // The base sits in the middle of the list, at index 1, so the other list must close the
        // gap it leaves.
        const QStringList paths{host.Data("a", "a"), host.Data("base", QByteArray(length, 'x')), host.Data("c", "c")};
        host.List(paths);
        FrmMain form(host.ProgramDir());
        QVERIFY(form.Load());
        Choose(form, 1);

        QCOMPARE(StateOf(form), kBaseChosen);
        // Combo2 gets every path but the base, in the same order, and starts on its first entry.
        QCOMPARE(Items(Child<QComboBox>(form, "Combo2")), (QStringList{paths[0], paths[2]}));
        QCOMPARE(Child<QComboBox>(form, "Combo2")->currentIndex(), 0);
        // Text1 starts at offset 0; Text2 receives the base file's length as eight hex digits: 255
        // bytes give 000000FF, an empty file 00000000.
        QCOMPARE(Child<QLineEdit>(form, "Text1")->text(), QString("00000000"));
        QCOMPARE(Child<QLineEdit>(form, "Text2")->text(), end);
        QCOMPARE(Child<QLineEdit>(form, "Text1")->palette().color(QPalette::Base), QColor(Qt::white));
    }

    // The same path listed twice: choosing entry 0 takes out one entry, not every entry with that
    // text, so the file can be compared with itself.
    void repeatedPathCanBeComparedWithItself() {
        HostFolder host;
        const QString a = host.Data("a", "abc");
        host.List({a, a});
        FrmMain form(host.ProgramDir());
        QVERIFY(form.Load());
        Choose(form, 0);
        QCOMPARE(Items(Child<QComboBox>(form, "Combo2")), QStringList{a});
    }

    void resetKeepsTicksAndRefillsWithoutDuplicates() {
        HostFolder host;
        const QStringList paths{host.Data("a", "a"), host.Data("b", "bb"), host.Data("c", "ccc")};
        host.List(paths);
        FrmMain form(host.ProgramDir());
        QVERIFY(form.Load());
        // Base c, 3 bytes, with Check1 ticked, then Command3 resets the choice.
        Choose(form, 2);
        Child<QCheckBox>(form, "Check1")->setChecked(true);
        QTest::mouseClick(Child<QPushButton>(form, "Command3"), Qt::LeftButton);

        QCOMPARE(StateOf(form), kChoosingBase);
        // The reset clears Combo2 and Text2 but keeps the tick and Combo1's current index.
        QVERIFY(Child<QComboBox>(form, "Combo2")->count() == 0);
        QVERIFY(Child<QLineEdit>(form, "Text2")->text().isEmpty());
        QVERIFY(Child<QCheckBox>(form, "Check1")->isChecked());
        QCOMPARE(Child<QComboBox>(form, "Combo1")->currentIndex(), 2);

        // Choosing c again fills Combo2 afresh: a and b once each, not appended to the earlier
        // fill; Text2 is 3 bytes again.
        Choose(form, 2);
        QCOMPARE(Items(Child<QComboBox>(form, "Combo2")), (QStringList{paths[0], paths[1]}));
        QCOMPARE(Child<QLineEdit>(form, "Text2")->text(), QString("00000003"));
    }

    void unreadableBaseFileIsReportedAndNotCreated_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // clang-format off
        QTest::newRow("missing") << "missing" << "No such file or directory";
        QTest::newRow("FIFO") << "fifo" << "Not a regular file (a FIFO)";
        QTest::newRow("socket") << "socket" << "Not a regular file (a socket)";
        QTest::newRow("/dev/zero") << "/dev/zero" << "Not a regular file (a character device)";
        QTest::newRow("folder") << "folder" << "Is a directory";
        // clang-format on
    }
    // Measuring the chosen base file never waits on it (a FIFO without a
    // writer) and never reads it; the window stays on the base-file choice
    // and answers the next choice at once.
    void unreadableBaseFileIsReportedAndNotCreated() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        HostFolder host;
        // The unreadable file is listed first and a 2-byte regular file second, so the second
        // choice checks the window still answers.
        const QString special = host.Special(kind);
        const QString regular = host.Data("b", "bb");
        host.List({special, regular});
        // Snapshot taken before Load, so the later comparison proves measuring the file made
        // nothing, a missing one included.
        const QStringList entries = host.DataEntries();
        FrmMain form(host.ProgramDir());
        QVERIFY(form.Load());
        Choose(form, 0);

        QCOMPARE(Messages().size(), std::size_t{1});
        QCOMPARE(Messages()[0].Icon, QMessageBox::Critical);
        // The box text is the path, a blank line, then the reason.
        QCOMPARE(Messages()[0].Text, special + "\n\n" + reason);
        QCOMPARE(StateOf(form), kChoosingBase);
        QCOMPARE(host.DataEntries(), entries);

        // The window stayed on the base choice, so a second pick works at once; b is 2 bytes,
        // hence 00000002.
        Choose(form, 1);
        QCOMPARE(StateOf(form), kBaseChosen);
        QCOMPARE(Child<QLineEdit>(form, "Text2")->text(), QString("00000002"));
    }

    // Same kinds and reasons, now met only when the other file is opened at compare time.
    void unreadableOtherFileIsReportedAtCompare_data() { unreadableBaseFileIsReportedAndNotCreated_data(); }
    void unreadableOtherFileIsReportedAtCompare() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        HostFolder host;
        const QString special = host.Special(kind);
        // A 3-byte base and the unreadable file as the only other entry, so Combo2 starts on it.
        host.List({host.Data("a", "abc"), special});
        const QStringList entries = host.DataEntries();
        FrmMain form(host.ProgramDir());
        QVERIFY(form.Load());
        // Shown so the test can check that a failed run leaves the main window visible rather than
        // hidden for results.
        form.show();
        Choose(form, 0);
        QTest::mouseClick(Child<QPushButton>(form, "Command2"), Qt::LeftButton);

        QCOMPARE(Messages().size(), std::size_t{1});
        QCOMPARE(Messages()[0].Icon, QMessageBox::Critical);
        // The error box takes the main window's title as its caption here, not a language entry.
        QCOMPARE(Messages()[0].Caption, form.windowTitle());
        QCOMPARE(Messages()[0].Text, special + "\n\n" + reason);
        // No results window, no run left going, the form still on screen with the base chosen and
        // no file created.
        QVERIFY(!form.Results());
        QVERIFY(!form.Running());
        QVERIFY(form.isVisible());
        QCOMPARE(StateOf(form), kBaseChosen);
        QCOMPARE(host.DataEntries(), entries);
    }

    void compareShowsResultsAndEscGoesBack() {
        HostFolder host;
        // "ABC" against "AXBC" in smart mode: the inserted X is the only line, and the base,
        // ending first, is named under "EOF met in ".
        const QString base = host.Data("base", "ABC");
        host.List({base, host.Data("other", "AXBC")});
        FrmMain form(host.ProgramDir());
        QVERIFY(form.Load());
        form.show();
        Choose(form, 0);
        Child<QCheckBox>(form, "Check1")->setChecked(true);
        QTest::mouseClick(Child<QPushButton>(form, "Command2"), Qt::LeftButton);

        // QPointer because the results window is deleted after Escape; the pointer turns null
        // instead of dangling.
        QPointer<FrmResults> results = form.Results();
        QVERIFY(results);
        QVERIFY(results->isVisible());
        // Results replace the main window: while they show, the form is hidden.
        QVERIFY(!form.isVisible());
        QCOMPARE(results->windowTitle(), EntryText(orbelin::kEntryResultsWindowCaption) + " - Orbelin");
        QCOMPARE(Child<QPushButton>(*results, "Command1")->text(), EntryText(orbelin::kEntryCancelCaption));
        QCOMPARE(Child<QPushButton>(*results, "Command2")->text(), EntryText(orbelin::kEntryPrinterCaption));
        // The print button is given its caption yet kept hidden.
        QVERIFY(Child<QPushButton>(*results, "Command2")->isHidden());
        // Line format: offset as two groups of four hex digits, the byte in hex, then its
        // character; a blank line and the closing lines follow.
        QCOMPARE(Lines(results), (QStringList{"0000:0001    58   X", "", "EOF met in ", base}));
        QCOMPARE(Child<ResultListView>(*results, "List1")->Model()->rowCount(), 4);
        QCOMPARE(results->font().family(), QString("Courier New"));
        // Assistive tools read the same lines.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(Child<ResultListView>(*results, "List1"));
        // Assistive tools must see a list with a table interface holding the same four rows and
        // texts as the model.
        QVERIFY(list != nullptr && list->tableInterface() != nullptr);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->tableInterface()->rowCount(), 4);
        QCOMPARE(list->tableInterface()->cellAt(0, 0)->text(QAccessible::Name), QString("0000:0001    58   X"));
        QCOMPARE(list->tableInterface()->cellAt(2, 0)->text(QAccessible::Name), QString("EOF met in "));
        // Asking twice for one cell gives the same interface object, so tools can keep hold of it.
        QCOMPARE(list->tableInterface()->cellAt(0, 0), list->tableInterface()->cellAt(0, 0));

        // Escape on the results goes back; the form returns with its base, range and tick as they
        // were.
        QTest::keyClick(results.data(), Qt::Key_Escape);
        QVERIFY(form.isVisible());
        // Polled because the results window goes away only after events are processed.
        QTRY_VERIFY(results.isNull());
        QCOMPARE(StateOf(form), kBaseChosen);
        QCOMPARE(Child<QLineEdit>(form, "Text2")->text(), QString("00000003"));
        QVERIFY(Child<QCheckBox>(form, "Check1")->isChecked());
    }

    // The path under "EOF met in " can be longer than the list is wide: the
    // list scrolls sideways to its end.
    void longClosingPathScrollsIntoView() {
        HostFolder host;
        // A 120-character folder name makes the base path wider than the list.
        QDir(host.Path("data")).mkpath(QString(120, 'd'));
        const QString base = host.Path("data/" + QString(120, 'd') + "/short-base.bin");
        {
            QFile file(base);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The base is shorter than "ABC", so its long path is the last closing line.
            file.write("AB");
        }
        host.List({base, host.Data("other", "ABC")});
        FrmMain form(host.ProgramDir());
        QVERIFY(form.Load());
        form.show();
        Choose(form, 0);
        QTest::mouseClick(Child<QPushButton>(form, "Command2"), Qt::LeftButton);
        QPointer<FrmResults> results = form.Results();
        QVERIFY(results);
        // Waits until the window is on screen, so the scroll bar's range reflects real widths.
        QVERIFY(QTest::qWaitForWindowExposed(results.data()));
        auto* list = Child<ResultListView>(*results, "List1");
        QScrollBar* bar = list->horizontalScrollBar();
        const int pathWidth = list->fontMetrics().horizontalAdvance(base);
        QVERIFY2(bar->isVisible(), "no horizontal scroll bar for a path wider than the list");
        // The scroll range plus the visible width must reach the path's drawn width, so its end
        // can be scrolled into view.
        QVERIFY(bar->maximum() + list->viewport()->width() >= pathWidth);
    }

    void equalFilesShowEmptyList() {
        HostFolder host;
        host.List({host.Data("a", "same"), host.Data("b", "same")});
        FrmMain form(host.ProgramDir());
        QVERIFY(form.Load());
        Choose(form, 0);
        // CompareFiles runs the comparison directly, as the Compare button would.
        form.CompareFiles();
        QVERIFY(form.Results());
        // Equal files still open a results window, with no lines at all.
        QCOMPARE(form.Results()->Model()->rowCount(), 0);
    }

    void secondRunShowsOnlyItsOwnLines() {
        HostFolder host;
        // Outside smart mode, "abcdef" against "xbcdey" differs at offsets 0 and 5, and each line
        // shows the base's byte.
        host.List({host.Data("a", "abcdef"), host.Data("b", "xbcdey")});
        FrmMain form(host.ProgramDir());
        QVERIFY(form.Load());
        form.show();
        Choose(form, 0);
        form.CompareFiles();
        QVERIFY(form.Results());
        QCOMPARE(Lines(form.Results()), (QStringList{"0000:0000    61   a", "0000:0005    66   f"}));
        QTest::mouseClick(Child<QPushButton>(*form.Results(), "Command1"), Qt::LeftButton);

        // From offset 1 the difference at 0 falls outside the range, and the second results hold
        // only the run's own line, not the first run's too.
        Child<QLineEdit>(form, "Text1")->setText("00000001");
        form.CompareFiles();
        QVERIFY(form.Results());
        QCOMPARE(Lines(form.Results()), QStringList{"0000:0005    66   f"});
    }

    void badRangeKeepsTheSelection() {
        HostFolder host;
        host.List({host.Data("a", QByteArray(32, 'a')), host.Data("b", QByteArray(32, 'b'))});
        FrmMain form(host.ProgramDir());
        QVERIFY(form.Load());
        form.show();
        Choose(form, 0);
        // From 10h to 8h: a start past the end is refused with the range box.
        Child<QLineEdit>(form, "Text1")->setText("00000010");
        Child<QLineEdit>(form, "Text2")->setText("00000008");
        form.CompareFiles();

        QCOMPARE(Messages().size(), std::size_t{1});
        QCOMPARE(Messages()[0].Icon, QMessageBox::Critical);
        QCOMPARE(Messages()[0].Caption, EntryText(orbelin::kEntryRangeMessageCaption));
        QCOMPARE(Messages()[0].Text, EntryText(orbelin::kEntryRangeMessageText));
        QVERIFY(!form.Results());
        QVERIFY(form.isVisible());
        QCOMPARE(StateOf(form), kBaseChosen);
        // The refused start stays typed, so the user can correct it.
        QCOMPARE(Child<QLineEdit>(form, "Text1")->text(), QString("00000010"));
    }

    void otherFileGoneAtCompareIsReported() {
        HostFolder host;
        const QString other = host.Data("b", "b");
        host.List({host.Data("a", "a"), other});
        FrmMain form(host.ProgramDir());
        QVERIFY(form.Load());
        Choose(form, 0);
        // Removed after the base is chosen, so Combo2 still lists it and only opening at compare
        // time can fail.
        QVERIFY(QFile::remove(other));
        form.CompareFiles();

        QCOMPARE(Messages().size(), std::size_t{1});
        QCOMPARE(Messages()[0].Icon, QMessageBox::Critical);
        QVERIFY(Messages()[0].Text.contains(other));
        QVERIFY(!form.Results());
        // A failed open must not leave an empty file behind.
        QVERIFY(!QFile::exists(other));
    }

    void longRunShowsProgressAndCancelLeavesMainAsItWas() {
        HostFolder host;
        // 8 MiB files long enough that a run is still going when CompareFiles returns.
        const QByteArray data(8 << 20, 'z');
        // A long name must not widen the progress dialog past the screen.
        host.List({host.Data(QString(250, 'a'), data), host.Data("b", data)});
        FrmMain form(host.ProgramDir());
        QVERIFY(form.Load());
        form.show();
        Choose(form, 0);
        const QString stateBefore = StateOf(form);
        // Progress delay 0 and step rounds 1 are the settings these tests pair to have a progress
        // dialog come up and the run still going after CompareFiles returns.
        form.SetProgressDelay(0);
        form.SetStepRounds(1);
        QSignalSpy ended(&form, &FrmMain::RunEnded);
        form.CompareFiles();
        QVERIFY(form.Running());

        // The dialog shows through the event loop, so it is polled for rather than expected at
        // once.
        QTRY_VERIFY(form.Progress() != nullptr);
        QVERIFY(form.Progress()->isVisible());
        QCOMPARE(form.Progress()->findChild<QPushButton*>()->text(), EntryText(orbelin::kEntryCancelCaption));
        // The 250-character file name must not push the dialog past the screen's usable width.
        QVERIFY(form.Progress()->frameGeometry().width() <= form.Progress()->screen()->availableGeometry().width());
        QTest::mouseClick(form.Progress()->findChild<QPushButton*>(), Qt::LeftButton);

        // Cancel ends the run before the click returns and emits RunEnded exactly once.
        QVERIFY(!form.Running());
        QCOMPARE(ended.count(), 1);
        // A short wait lets late events surface; no results window may come from a cancelled run.
        QTest::qWait(50);
        QVERIFY(!form.Results());
        QVERIFY(form.isVisible());
        QCOMPARE(StateOf(form), stateBefore);
    }

    // Two unrelated files differ almost everywhere, about a byte of store a
    // line. The lines are dropped as the results are left or the run is
    // cancelled, not when the window is deleted later.
    void memoryOfARunIsGivenBack_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("back from the results") << false;
        QTest::newRow("run cancelled") << true;
    }
    void memoryOfARunIsGivenBack() {
#if !defined(__GLIBC__)
        // mallinfo2 is a glibc call, so elsewhere the test is skipped.
        QSKIP("counts the bytes in use in glibc's heap");
#else
        QFETCH(bool, cancel);
        // 16 Mi random bytes per file; 4 MiB is the growth taken as proof that the lines were
        // stored.
        constexpr int kLength = 16 << 20;
        constexpr std::size_t kStored = 4 << 20;
        HostFolder host;
        {
            // A fixed seed gives the same files on every run; independent random bytes match only
            // about once in 256, so almost every offset makes a line.
            std::mt19937 random(7);
            QByteArray base(kLength, Qt::Uninitialized);
            QByteArray other(kLength, Qt::Uninitialized);
            for (int i = 0; i < kLength; ++i) {
                base[i] = static_cast<char>(random());
                other[i] = static_cast<char>(random());
            }
            // Built in their own block, so the two 16 MiB buffers are freed before the heap is
            // measured.
            host.List({host.Data("base", base), host.Data("other", other)});
        }
        FrmMain form(host.ProgramDir());
        QVERIFY(form.Load());
        form.show();
        Choose(form, 0);
        // uordblks is glibc's count of bytes in chunks handed out by malloc.
        const auto inUse = [] { return mallinfo2().uordblks; };
        const std::size_t before = inUse();
        if (cancel) {
            form.SetProgressDelay(0);
            form.SetStepRounds(1);
        }
        form.CompareFiles();
        if (cancel) {
            // Cancels only once the store has visibly grown, so there is memory to give back.
            QTRY_VERIFY_WITH_TIMEOUT(inUse() > before + kStored, 60000);
            QVERIFY(form.Running());
            QVERIFY(form.Progress());
            QTest::mouseClick(form.Progress()->findChild<QPushButton*>(), Qt::LeftButton);
            QVERIFY(!form.Running());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(form.Results() != nullptr, 60000);
            // Over 8 Mi lines, showing the whole run finished and stored its lines.
            QVERIFY(form.Results()->Model()->rowCount() > kLength / 2);
            QVERIFY(inUse() > before + kStored);
            QPointer<FrmResults> results = form.Results();
            QTest::keyClick(results.data(), Qt::Key_Escape);
            // After Escape the results window still exists, yet its model is already empty: the
            // lines go when the results are left, not when the window is deleted.
            QVERIFY(results);
            QCOMPARE(results->Model()->rowCount(), 0);
        }
        QVERIFY(form.isVisible());
        // Within 1 MiB of the heap before the run, so the stored lines were given back.
        QVERIFY(inUse() < before + (1 << 20));
#endif
    }

    void longRunEndsInResults() {
        HostFolder host;
        QByteArray other(8 << 20, 'z');
        // Only the last byte differs: offset 8 MiB - 1 = 7FFFFFh, written 007F:FFFF with the
        // base's 'z', 7Ah.
        other[other.size() - 1] = 'y';
        host.List({host.Data("a", QByteArray(8 << 20, 'z')), host.Data("b", other)});
        FrmMain form(host.ProgramDir());
        QVERIFY(form.Load());
        form.show();
        Choose(form, 0);
        form.SetProgressDelay(0);
        form.SetStepRounds(1);
        form.CompareFiles();
        QVERIFY(form.Running());

        QTRY_VERIFY_WITH_TIMEOUT(form.Results() != nullptr, 60000);
        QCOMPARE(Lines(form.Results()), QStringList{"007F:FFFF    7A   z"});
        QVERIFY(!form.Running());
        // The progress dialog goes away after the run ends in results.
        QTRY_VERIFY(form.Progress() == nullptr);
    }

    // Sparse files of 5 GiB and more that differ only at 120000000h, past
    // the last offset a range can reach. The range starts near its end so
    // the run reads little.
    void bytesPastTheLimitAreNotPassedOffAsCompared_data() {
        QTest::addColumn<qint64>("baseLength");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("warned");
        const qint64 gib = qint64{1} << 30;
        // Both 5 GiB, with the difference at 4.5 GiB, past the reachable range: no lines, but a
        // warning that bytes went uncompared.
        QTest::newRow("default range") << 5 * gib << "" << QStringList() << true;
        // A 6 GiB base makes the lengths differ, so the other file's end is reported besides the
        // warning.
        QTest::newRow("lengths differ") << 6 * gib << "" << QStringList{"", "EOF met in ", "{other}"} << true;
        // An end typed below the limit is the user's own range: nothing to warn of.
        QTest::newRow("end typed below the limit") << 5 * gib << "FFFFFFFE" << QStringList() << false;
    }
    void bytesPastTheLimitAreNotPassedOffAsCompared() {
        QFETCH(qint64, baseLength);
        QFETCH(QString, to);
        QFETCH(QStringList, lines);
        QFETCH(bool, warned);
        HostFolder host;
        // The other file has its only nonzero byte at 120000000h; the base is all zeros.
        const QString other = host.Sparse("other", qint64{5} << 30, 0x120000000);
        host.List({host.Sparse("base", baseLength), other});
        FrmMain form(host.ProgramDir());
        QVERIFY(form.Load());
        form.show();
        Choose(form, 0);
        // The base is longer than 32 bits can count, so Text2 holds the largest value, FFFFFFFF.
        QCOMPARE(Child<QLineEdit>(form, "Text2")->text(), QString("FFFFFFFF"));
        // Starting at FFFFF000 leaves 4 KiB to read, so a 5 GiB file costs little time.
        Child<QLineEdit>(form, "Text1")->setText("FFFFF000");
        if (!to.isEmpty()) Child<QLineEdit>(form, "Text2")->setText(to);
        form.CompareFiles();

        QTRY_VERIFY(form.Results() != nullptr);
        lines.replaceInStrings("{other}", other);
        QCOMPARE(Lines(form.Results()), lines);
        QCOMPARE(Messages().size(), std::size_t{warned ? 1u : 0u});
        if (warned) {
            QCOMPARE(Messages()[0].Icon, QMessageBox::Warning);
            QCOMPARE(Messages()[0].Caption, form.Results()->windowTitle());
            // Text2 is an exclusive end: FFFFFFFF makes FFFF:FFFE the last offset compared, so the
            // message names FFFF:FFFF as the first byte left out.
            QCOMPARE(Messages()[0].Text,
                     QString("Both files go on past offset FFFF:FFFE, but a range cannot end beyond FFFFFFFF: only "
                             "offsets FFFF:F000 to FFFF:FFFE were compared, and the bytes from offset FFFF:FFFF on "
                             "were not."));
        }
    }

    void escOnMainEndsTheProgram() {
        HostFolder host;
        host.List({host.Data("a", "a"), host.Data("b", "b")});
        FrmMain form(host.ProgramDir());
        QVERIFY(form.Load());
        form.show();
        QSignalSpy end(&form, &FrmMain::EndRequested);
        // Escape on the main window asks for the program's end once, through EndRequested.
        QTest::keyClick(&form, Qt::Key_Escape);
        QCOMPARE(end.count(), 1);
    }

    void listOfAnyLengthDrawsOnlyWhatIsInSight() {
        CountingModel model;
        ResultListView view;
        view.resize(300, 400);
        view.SetModel(&model);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Full rows in a 400-pixel-high list; the bound below leaves room for a partial row and a
        // second paint.
        const int inSight = 400 / view.RowHeight();
        // Reset after showing, so only the grab's paint is counted.
        model.Asked = 0;
        QVERIFY(!view.grab().isNull());
        QVERIFY(model.Asked > 0);
        QVERIFY(model.Asked <= 2 * (inSight + 1));

        QCOMPARE(view.CurrentRow(), 0);
        QTest::keyClick(&view, Qt::Key_Down);
        QCOMPARE(view.CurrentRow(), 1);
        QTest::keyClick(&view, Qt::Key_End);
        // End lands on INT_MAX - 4, the last row, and scrolls it into sight.
        QCOMPARE(view.CurrentRow(), INT_MAX - 4);
        QVERIFY(view.TopRow() > INT_MAX - 4 - inSight);
        QTest::keyClick(&view, Qt::Key_PageUp);
        QVERIFY(view.CurrentRow() < INT_MAX - 4);
        QTest::keyClick(&view, Qt::Key_Home);
        QCOMPARE(view.CurrentRow(), 0);
        QCOMPARE(view.TopRow(), 0);
    }

    // Rows far down a list of INT_MAX - 3 lines: their distance from the top
    // row in pixels overflows an int long before their number does.
    void rowGeometryHoldsAtAnyRowCount() {
        CountingModel model;
        ResultListView view;
        view.resize(300, 400);
        view.SetModel(&model);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
        QVERIFY(list != nullptr && list->tableInterface() != nullptr);
        const QWidget* port = view.viewport();
        const int height = view.RowHeight();
        // Rows at least partly visible, a ceiling division: a 380-pixel viewport with 16-pixel
        // rows gives (380 + 15) / 16 = 24.
        const int partlyInSight = (port->height() + height - 1) / height;
        const int last = INT_MAX - 4;

        const auto check = [&](const char* where) {
            const int top = view.TopRow();
            // Rows above and below, near and far: out of sight, no place. The
            // far ones sit where rows times height passes INT_MAX, or wraps
            // around to just under the top.
            const qint64 overflow = INT_MAX / height + 1;
            // With 16-pixel rows, wrap is 268435456 rows, whose distance is 2^32 pixels: in 32
            // bits it wraps to 0, and wrap + 1 wraps to one row down.
            const qint64 wrap = (qint64{1} << 32) / height;
            for (qint64 row : {qint64{top} - 1, qint64{top} + partlyInSight, top + overflow, top + wrap, top + wrap + 1,
                               qint64{top} / 2, qint64{last}}) {
                // Rows outside the list or inside the visible band are left to the second loop.
                if (row < 0 || row > last || (row >= top && row < top + partlyInSight)) continue;
                QAccessibleInterface* cell = list->tableInterface()->cellAt(static_cast<int>(row), 0);
                QVERIFY2(cell->state().invisible, qPrintable(QString("%1: row %2").arg(where).arg(row)));
                QVERIFY2(cell->rect().isEmpty(), qPrintable(QString("%1: row %2").arg(where).arg(row)));
            }
            // Every row in sight, one under the other from the viewport's top.
            for (int k = 0; k < partlyInSight && k <= last - top; ++k) {
                QAccessibleInterface* cell = list->tableInterface()->cellAt(top + k, 0);
                QVERIFY2(cell != nullptr, where);
                // Expected place in screen coordinates: row top + k starts k row heights below the
                // viewport's top and spans its width.
                const QRect place(port->mapToGlobal(QPoint(0, k * height)), QSize(port->width(), height));
                QCOMPARE(cell->rect(), place);
                QVERIFY2(!cell->state().invisible, where);
                // Hit-testing the middle of each place must find the cell of that very row.
                QAccessibleInterface* hit = list->childAt(place.center().x(), place.center().y());
                QVERIFY2(hit != nullptr, where);
                QCOMPARE(hit->tableCellInterface()->rowIndex(), top + k);
            }
            // One pixel above the viewport no cell is hit.
            QCOMPARE(list->childAt(port->mapToGlobal(QPoint(0, -1)).x(), port->mapToGlobal(QPoint(0, -1)).y()),
                     nullptr);
            // A click lands on the row drawn under it.
            QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(10, 2 * height + 1));
            QCOMPARE(view.CurrentRow(), top + 2);
        };

        QTest::keyClick(&view, Qt::Key_Home);
        QTest::keyClick(&view, Qt::Key_PageDown);
        // Page Down from Home moves by the number of full rows that fit, so the top row leaves 0.
        QCOMPARE(view.CurrentRow(), port->height() / height);
        QVERIFY(view.TopRow() > 0);
        check("Home, PageDown");
        QTest::keyClick(&view, Qt::Key_End);
        QCOMPARE(view.CurrentRow(), last);
        check("End");
        // Past the last row a page down stays there.
        QTest::keyClick(&view, Qt::Key_End);
        QTest::keyClick(&view, Qt::Key_PageDown);
        QCOMPARE(view.CurrentRow(), last);
        // The last row's bottom sits at (last - top + 1) * height - 1 below the viewport's top,
        // with no row drawn past it.
        QCOMPARE(list->tableInterface()->cellAt(last, 0)->rect().bottom(),
                 port->mapToGlobal(QPoint(0, (last - view.TopRow() + 1) * height - 1)).y());
        QTest::keyClick(&view, Qt::Key_Home);
        check("Home");
    }

    // A path of about 300 characters: the closed box and the open list cut it
    // in the middle, so the file name stays in sight, while the entries, the
    // comparison and the closing lines keep the whole path. A path wider than
    // the box but not the screen widens the open list instead. Fusion widens
    // an open list by itself; the Windows style does not.
    void longPathsShowTheirFileName_data() {
        QTest::addColumn<QString>("style");
        QTest::newRow("Fusion") << "Fusion";
        QTest::newRow("Windows") << "Windows";
    }
    void longPathsShowTheirFileName() {
        QFETCH(QString, style);
        // The style is swapped for the test; the guard puts the old one back even when a QVERIFY
        // returns early.
        const QString appStyle = QApplication::style()->name();
        QVERIFY(QApplication::setStyle(style) != nullptr);
        const auto restoreStyle = qScopeGuard([&] { QApplication::setStyle(appStyle); });
        HostFolder host;
        // Two 120-character folders and a file name push the path to 280 characters or more.
        const QString folder = host.Path("data/" + QString(120, 'f') + "/" + QString(120, 'g'));
        QVERIFY(QDir().mkpath(folder));
        const QString name = "the-distinct-name.bin";
        const QString longPath = folder + "/" + name;
        QVERIFY(longPath.size() >= 280);
        QFile file(longPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ab");
        file.close();
        // 25 m's make a path wider than the box but narrower than the screen.
        const QString middlePath = host.Data(QString(25, 'm'), "abc");
        const QString shortPath = host.Data("s", "abc");
        host.List({longPath, middlePath, shortPath});
        FrmMain form(host.ProgramDir());
        QVERIFY(form.Load());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // U+2026 marks where a shown path was cut.
        const QChar ellipsis(0x2026);
        const QRect screen = form.screen()->availableGeometry();

        auto* combo1 = Child<PathComboBox>(form, "Combo1");
        // The text, tooltip and accessible name all keep the whole path; only the drawn text is
        // shortened.
        QCOMPARE(combo1->currentText(), longPath);
        QCOMPARE(combo1->toolTip(), longPath);
        QCOMPARE(QAccessible::queryAccessibleInterface(combo1)->text(QAccessible::Name), longPath);
        // Cut in the middle, so the file name at the end stays in sight, and the result fits the
        // box.
        const QString shown = combo1->ShownText();
        QVERIFY2(shown.endsWith(name) && shown.contains(ellipsis), qPrintable(shown));
        QVERIFY(combo1->fontMetrics().horizontalAdvance(shown) < combo1->width());
        for (int row = 0; row < 3; ++row)
            QCOMPARE(combo1->itemData(row, Qt::ToolTipRole).toString(), combo1->itemText(row));

        // Wider than the screen: the open list fills the screen's width.
        combo1->showPopup();
        QAbstractItemView* list = combo1->view();
        QTRY_VERIFY(list->isVisible());
        QVERIFY(list->fontMetrics().horizontalAdvance(longPath) > screen.width());
        // The open list's frame spans the screen's usable width and stays inside it.
        QCOMPARE(list->window()->frameGeometry().width(), screen.width());
        QVERIFY(screen.contains(list->window()->frameGeometry()));
        const QString shownEntry = combo1->ShownItemText(0);
        QVERIFY2(shownEntry.endsWith(name) && shownEntry.contains(ellipsis), qPrintable(shownEntry));
        // The wider open list shows more of the long path than the closed box does.
        QVERIFY(shownEntry.size() > shown.size());
        QCOMPARE(combo1->ShownItemText(1), middlePath);
        QCOMPARE(combo1->ShownItemText(2), shortPath);
        combo1->hidePopup();

        // Wider than the box: the open list is as wide as the entry.
        Choose(form, 0);
        auto* combo2 = Child<PathComboBox>(form, "Combo2");
        QCOMPARE(combo2->currentText(), middlePath);
        const int middleWidth = combo2->fontMetrics().horizontalAdvance(middlePath);
        QVERIFY(middleWidth > combo2->width() && middleWidth < screen.width() - 100);
        QVERIFY(combo2->ShownText().contains(ellipsis));
        QCOMPARE(combo2->toolTip(), middlePath);
        combo2->showPopup();
        QTRY_VERIFY(combo2->view()->isVisible());
        // The open list must be wider than the middle path, so it shows whole.
        QVERIFY(combo2->view()->width() > middleWidth);
        QCOMPARE(combo2->ShownItemText(0), middlePath);
        QCOMPARE(combo2->ShownItemText(1), shortPath);
        combo2->hidePopup();

        QCOMPARE(combo1->currentText(), longPath);
        form.CompareFiles();
        QVERIFY(form.Results());
        // The 2-byte base ends before the 3-byte other file, and the closing line carries the
        // whole long path.
        QCOMPARE(Lines(form.Results()), (QStringList{"", "EOF met in ", longPath}));
    }

    // The result of "abcdefg" against "xbzdyf": three lines, then the
    // closing lines.
    void copyPutsTheSelectedLinesOnTheClipboard_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // The list opens with row 0 current and selected, so a bare copy takes that line.
        QTest::newRow("first line, as the list opens") << "ctrl+c" << 0 << 0;
        QTest::newRow("select all") << "ctrl+a ctrl+c" << 0 << 5;
        QTest::newRow("shift+down twice") << "shift+down shift+down ctrl+c" << 0 << 2;
        // End goes to row 5, and two shifted ups extend back to row 3.
        QTest::newRow("up from the end, over the closing lines") << "end shift+up shift+up ctrl+c" << 3 << 5;
        QTest::newRow("click, shift+click") << "click:1 shift+click:4 ctrl+c" << 1 << 4;
        // Dragging from row 4 up to row 2 selects 2 to 4, first to last in order.
        QTest::newRow("drag upward") << "drag:4:2 ctrl+c" << 2 << 4;
        // A move without Shift drops the select-all and selects the new current row alone.
        QTest::newRow("a plain move starts afresh") << "ctrl+a down ctrl+c" << 1 << 1;
        QTest::newRow("typed characters change nothing") << "shift+down a c q ctrl+c" << 0 << 1;
    }
    void copyPutsTheSelectedLinesOnTheClipboard() {
        QFETCH(QString, script);
        QFETCH(int, first);
        QFETCH(int, last);
        HostFolder host;
        // "abcdefg" against "xbzdyf" differs at offsets 0, 2 and 4; the base is longer, so the
        // other file is named at the end.
        const QString other = host.Data("other", "xbzdyf");
        host.List({host.Data("base", "abcdefg"), other});
        FrmMain form(host.ProgramDir());
        QVERIFY(form.Load());
        form.show();
        Choose(form, 0);
        form.CompareFiles();
        QPointer<FrmResults> results = form.Results();
        QVERIFY(results);
        QVERIFY(QTest::qWaitForWindowExposed(results));
        const QStringList lines{
            "0000:0000    61   a", "0000:0002    63   c", "0000:0004    65   e", "", "EOF met in ", other};
        QCOMPARE(Lines(results), lines);

        auto* view = Child<ResultListView>(*results, "List1");
        // Seeded with known text, so an unchanged clipboard cannot pass for a copy.
        QGuiApplication::clipboard()->setText("before");
        Play(view, script);
        // Every line ends in a newline, the last one too.
        QCOMPARE(QGuiApplication::clipboard()->text(), lines.mid(first, last - first + 1).join('\n') + '\n');
        if (first == 0 && last == lines.size() - 1) {
            // The whole list copies as compare-list writes it.
            QProcess tool;
            // COMPARE_LIST_PATH comes from the build; the tool gets the same two paths as the
            // window.
            tool.start(COMPARE_LIST_PATH, {host.Path("data/base"), other});
            QVERIFY(tool.waitForFinished(30000));
            QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(tool.readAllStandardOutput()));
        }
        QCOMPARE(view->SelectionFirst(), first);
        QCOMPARE(view->SelectionLast(), last);
        QVERIFY(Messages().empty());
        QVERIFY(results->isVisible());

        // Drawn and reported as selected, and no other row.
        const QImage drawn = view->viewport()->grab().toImage();
        QList<int> selected;
        for (int row = 0; row < lines.size(); ++row) {
            // A pixel near the right edge at each row's middle is the highlight colour just for
            // selected rows.
            const QColor right = drawn.pixelColor(drawn.width() - 2, row * view->RowHeight() + view->RowHeight() / 2);
            QCOMPARE(right == view->palette().color(QPalette::Highlight), row >= first && row <= last);
            if (row >= first && row <= last) selected << row;
        }
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
        QCOMPARE(list->tableInterface()->selectedRows(), selected);
        QCOMPARE(list->tableInterface()->selectedRowCount(), selected.size());
        QVERIFY(list->tableInterface()->cellAt(first, 0)->state().selected);

        QTest::keyClick(results.data(), Qt::Key_Escape);
        QVERIFY(form.isVisible());
        QTRY_VERIFY(results.isNull());
    }

    // A copy past the limit is refused from the row count alone: no text is
    // built, even for a selection of INT_MAX - 3 rows.
    void copyPastTheLimitIsRefused_data() {
        QTest::addColumn<int>("last");
        QTest::addColumn<bool>("copied");
        // At 16 bytes a row, rows 0 to atTheLimit bound at (atTheLimit + 1) * 16 bytes, kCopyLimit
        // when that is a multiple of 16; one row more passes it.
        const int atTheLimit = static_cast<int>(ResultListView::kCopyLimit / 16) - 1;
        QTest::newRow("all rows") << INT_MAX - 4 << false;
        QTest::newRow("just past the limit") << atTheLimit + 1 << false;
        QTest::newRow("at the limit") << atTheLimit << true;
    }
    void copyPastTheLimitIsRefused() {
        QFETCH(int, last);
        QFETCH(bool, copied);
        CopyableCountingModel model;
        ResultListView view;
        // The refusal box takes the window title as its caption, checked below.
        view.setWindowTitle("Results");
        view.resize(300, 400);
        view.SetModel(&model);
        view.show();
        if (last == INT_MAX - 4) {
            Play(&view, "ctrl+a");
        } else {
            // Making last current, then Shift+Home, selects rows 0 to last.
            view.SetCurrentRow(last);
            Play(&view, "shift+home");
        }
        QCOMPARE(view.SelectionFirst(), 0);
        QCOMPARE(view.SelectionLast(), last);
        QGuiApplication::clipboard()->setText("before");
        Play(&view, "ctrl+c");

        // A refusal is decided from TextBound alone: no text is built, and the clipboard keeps
        // "before".
        QCOMPARE(model.TextsBuilt, copied ? 1 : 0);
        QCOMPARE(QGuiApplication::clipboard()->text(), copied ? QString("rows 0 to %1").arg(last) : QString("before"));
        QCOMPARE(Messages().size(), std::size_t{copied ? 0u : 1u});
        if (!copied) {
            QCOMPARE(Messages()[0].Icon, QMessageBox::Warning);
            QCOMPARE(Messages()[0].Caption, QString("Results"));
            // The count is last + 1 in 64 bits, matching the refusal's wording for any selection
            // size.
            QCOMPARE(Messages()[0].Text, QString("%1 lines are selected, more than can be copied at once: a copy holds "
                                                 "at most 64 MiB of text. Select fewer lines and copy them in parts.")
                                             .arg(qint64{last} + 1));
        }
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
        // A refused copy leaves the selection as it was.
        QCOMPARE(list->tableInterface()->selectedRowCount(), last + 1);
        QVERIFY(list->tableInterface()->isRowSelected(last));
        QVERIFY(!list->tableInterface()->isRowSelected(last + 1));
    }

    // A run that finds more lines than the list takes stops there and says so
    // with its results.
    void fullListSaysWhereTheRunStopped_data() {
        QTest::addColumn<QByteArray>("base");
        QTest::addColumn<QByteArray>("other");
        QTest::addColumn<bool>("smart");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("notice");
        const QString stopped =
            "The list holds its first 2 lines, as many as it can take: the comparison stopped at "
            "offset %1, and nothing from there on was compared.";
        // Three differences at 0, 1 and 2 with room for 2: the run stops at offset 2 and says so.
        QTest::newRow("plain") << QByteArray("abcdef") << QByteArray("xyzdef") << false << 2
                               << QStringList{"0000:0000    61   a", "0000:0001    62   b"} << stopped.arg("0000:0002");
        // Smart mode sees XYZ inserted at 1: X and Y fill the list, the run stops at 3, and the
        // closing lines, naming the base, still follow.
        QTest::newRow("smart, lengths differ")
            << QByteArray("ABCDEF") << QByteArray("AXYZBCDEF") << true << 2
            << QStringList{"0000:0001    58   X", "0000:0002    59   Y", "", "EOF met in ", "{base}"}
            << stopped.arg("0000:0003");
        // Exactly as many differences as lines allowed: the list is full, yet nothing was left
        // out, so no notice.
        QTest::newRow("exactly as many as it takes")
            << QByteArray("abcdef") << QByteArray("xyzdef") << false << 3
            << QStringList{"0000:0000    61   a", "0000:0001    62   b", "0000:0002    63   c"} << QString();
    }
    void fullListSaysWhereTheRunStopped() {
        QFETCH(QByteArray, base);
        QFETCH(QByteArray, other);
        QFETCH(bool, smart);
        QFETCH(int, limit);
        QFETCH(QStringList, lines);
        QFETCH(QString, notice);
        HostFolder host;
        const QString basePath = host.Data("base", base);
        host.List({basePath, host.Data("other", other)});
        FrmMain form(host.ProgramDir());
        QVERIFY(form.Load());
        form.show();
        Choose(form, 0);
        Child<QCheckBox>(form, "Check1")->setChecked(smart);
        // Lowers the list's capacity so a few differences fill it.
        form.SetMaxListLines(static_cast<std::size_t>(limit));
        form.CompareFiles();

        QVERIFY(form.Results());
        lines.replaceInStrings("{base}", basePath);
        QCOMPARE(Lines(form.Results()), lines);
        QCOMPARE(Messages().size(), std::size_t{notice.isEmpty() ? 0u : 1u});
        if (!notice.isEmpty()) {
            QCOMPARE(Messages()[0].Icon, QMessageBox::Warning);
            QCOMPARE(Messages()[0].Caption, form.Results()->windowTitle());
            QCOMPARE(Messages()[0].Text, notice);
        }
    }

    // Every caption of both windows in the host's own language files, drawn
    // in the metric-compatible Tahoma: no widget is narrower or lower than
    // its text asks. A process reads the files in one code page, so the Greek
    // row runs in a ctest of its own with ORBELIN_CODEPAGE=windows-1253.
    void captionsFitTheirWidgets_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QString>("label1");
        // clang-format off
        QTest::newRow("English") << "English" << "windows-1252" << "Select the base file for the comparison:";
        QTest::newRow("Greek") << "Greek" << "windows-1253"
                               << QString::fromUtf8("Επιλέξτε το αρχείο βάσης για τη σύγκριση:");
        // clang-format on
    }
    void captionsFitTheirWidgets() {
        QFETCH(QString, language);
        QFETCH(QString, codePage);
        QFETCH(QString, label1);
        // A process reads in the code page it starts with, so a row for another code page is
        // skipped.
        if (QString::fromStdString(orbelin::CodePage::System().Name()) != codePage)
            QSKIP(qPrintable("needs ORBELIN_CODEPAGE=" + codePage));
        // The captions are measured in a 9-point face that must resolve to itself, not to a
        // substitute.
        QCOMPARE(QFontInfo(QFont("Tahoma", 9)).family(), QString("Tahoma"));
        HostFolder host;
        // language.ini names the language in quotes; the next test writes it bare.
        host.Write("language.ini", "\"" + language.toUtf8() + "\"\r\n");
        // QFile::copy does not overwrite, so a language file already there is removed first.
        QFile::remove(host.Path(language + ".lng"));
        QVERIFY(QFile::copy(ORBELIN_LANG_DIR "/" + language + ".lng", host.Path(language + ".lng")));
        host.List({host.Data("a", "abc"), host.Data("b", "abd")});
        FrmMain form(host.ProgramDir());
        QVERIFY(form.Load());
        QCOMPARE(Child<QLabel>(form, "Label1")->text(), label1);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // A base is chosen first, so every control is enabled when the captions are checked.
        Choose(form, 0);
        orbelin::test::CheckCaptionsFit(form);
        form.CompareFiles();
        QVERIFY(form.Results());
        QVERIFY(QTest::qWaitForWindowExposed(form.Results()));
        orbelin::test::CheckCaptionsFit(*form.Results());
    }

    // With the host's Greek: the progress dialog's Cancel is the host's entry,
    // our own notices and refusals come in Greek. Runs in the Greek ctest.
    void ownTextsFollowTheHostLanguage() {
        if (QString::fromStdString(orbelin::CodePage::System().Name()) != "windows-1253")
            QSKIP("needs ORBELIN_CODEPAGE=windows-1253");
        HostFolder host;
        // The language name without quotes, unlike the quoted form above.
        host.Write("language.ini", "Greek\r\n");
        QVERIFY(QFile::copy(ORBELIN_LANG_DIR "/Greek.lng", host.Path("Greek.lng")));
        const QByteArray data(8 << 20, 'z');
        // a and b differ in 3 bytes; c and d are 8 MiB each of different bytes, for a run long
        // enough to show progress.
        host.List({host.Data("a", "abcdef"), host.Data("b", "xyzdef"), host.Data("c", data),
                   host.Data("d", QByteArray(8 << 20, 'y'))});
        FrmMain form(host.ProgramDir());
        QVERIFY(form.Load());
        form.show();

        Choose(form, 0);
        form.SetMaxListLines(2);
        form.CompareFiles();
        QVERIFY(form.Results());
        QCOMPARE(Messages().size(), std::size_t{1});
        // The full-list notice comes in Greek, with the offset where the run stopped.
        QCOMPARE(Messages()[0].Text, QString("Η λίστα κρατά τις πρώτες 2 γραμμές, όσες χωράει: η σύγκριση σταμάτησε "
                                             "στη θέση 0000:0002 και τίποτα από εκεί και πέρα δεν συγκρίθηκε."));
        QTest::keyClick(form.Results(), Qt::Key_Escape);

        form.ResetSelection();
        // With c as base, Combo2 lists a, b and d, so index 2 is d.
        Choose(form, 2);
        Child<QComboBox>(form, "Combo2")->setCurrentIndex(2);
        // Room for every line, so the run goes on long enough to show its progress.
        form.SetMaxListLines(std::size_t{1} << 30);
        form.SetProgressDelay(0);
        form.SetStepRounds(1);
        form.CompareFiles();
        QTRY_VERIFY(form.Progress() != nullptr);
        auto* cancel = form.Progress()->findChild<QPushButton*>();
        // The dialog's Cancel is the host's Greek entry, mnemonic ampersand included.
        QCOMPARE(cancel->text(), QString("&Ακύρωση"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!form.Running());

        CopyableCountingModel model;
        ResultListView view;
        view.SetModel(&model);
        view.show();
        // Selecting all INT_MAX - 3 rows and copying brings the refusal, now in Greek.
        Play(&view, "ctrl+a ctrl+c");
        QCOMPARE(Messages().size(), std::size_t{2});
        QCOMPARE(Messages()[1].Text, QString("Έχουν επιλεγεί %1 γραμμές, περισσότερες από όσες αντιγράφονται με μία "
                                             "φορά: μια αντιγραφή χωράει έως 64 MiB κειμένου. Επιλέξτε λιγότερες "
                                             "γραμμές και αντιγράψτε τες τμηματικά.")
                                         .arg(INT_MAX - 3));
    }

    // The character column comes from the system's code page, in the window
    // and in compare-list alike. A process reads in one code page, so the
    // windows-1253 row runs in a ctest of its own.
    void characterColumnFollowsTheCodePage_data() {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QString>("line");
        // clang-format off
        QTest::newRow("windows-1252") << "windows-1252" << QString::fromUtf8("0000:0000    E1   \u00E1");
        QTest::newRow("windows-1253") << "windows-1253" << QString::fromUtf8("0000:0000    E1   \u03B1");
        // clang-format on
    }
    void characterColumnFollowsTheCodePage() {
        QFETCH(QString, codePage);
        QFETCH(QString, line);
        if (QString::fromStdString(orbelin::CodePage::System().Name()) != codePage)
            QSKIP(qPrintable("needs ORBELIN_CODEPAGE=" + codePage));
        HostFolder host;
        // One byte each, so the only line is offset 0 with the base's byte.
        const QString base = host.Data("a", "\xE1");
        const QString other = host.Data("b", "\xE2");
        host.List({base, other});
        FrmMain form(host.ProgramDir());
        QVERIFY(form.Load());
        Choose(form, 0);
        form.CompareFiles();
        QVERIFY(form.Results());
        QCOMPARE(Lines(form.Results()), QStringList{line});

        QProcess tool;
        tool.start(COMPARE_LIST_PATH, {base, other});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);
        // compare-list prints the same line, ending in a newline.
        QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()), line + "\n");
    }

    // Through the real box: a timer answers it, so the run cannot hang.
    void realRangeMessageIsShownAndAnswered() {
        // Without the recorder the real message box comes up, so something must answer it.
        mRecorder.reset();
        HostFolder host;
        host.List({host.Data("a", "abc"), host.Data("b", "abd")});
        FrmMain form(host.ProgramDir());
        QVERIFY(form.Load());
        form.show();
        Choose(form, 0);
        // A start of 5 lies past the 3-byte file's end, so the range box comes up.
        Child<QLineEdit>(form, "Text1")->setText("5");

        QString caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        orbelin::test::AnswerNextModal(
            [&](QDialog* dialog) {
                // Any dialog other than a message box is rejected; a message box is answered with
                // OK after its caption and icon are noted.
                auto* box = qobject_cast<QMessageBox*>(dialog);
                if (box == nullptr) {
                    dialog->reject();
                    return;
                }
                caption = box->windowTitle();
                icon = box->icon();
                box->button(QMessageBox::Ok)->click();
            },
            20000);
        // Returns only after the box is answered, which the callback does.
        form.CompareFiles();
        QCOMPARE(caption, EntryText(orbelin::kEntryRangeMessageCaption));
        QCOMPARE(icon, QMessageBox::Critical);
        QVERIFY(!form.Results());
    }

    // Ctrl+G over 40001 lines in runs of 100 offsets, 1000 apart: line i is at
    // offset 100 + i / 100 * 1000 + i % 100 (hex 100, then decimal steps).
    // Row -1: the dialog says why and stays, and the selection stays as it was.
    void goToSelectsTheFirstLineAtOrAfterTheOffset_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("problem");
        const QString badText =
            "\"%1\" is not an offset: type hexadecimal digits (1A2F or 0x1A2F) or the listing's "
            "form (0000:1A2F).";
        // Line i sits at offset 100h + i / 100 * 1000 + i % 100; offset 0 lies before the first
        // line, so row 0 is chosen.
        QTest::newRow("before the first line") << "0" << 0 << "";
        QTest::newRow("the first line") << "0x100" << 0 << "";
        // 200h is 512: row 99 is at 256 + 99 = 355 and row 100 at 256 + 1000 = 1256, so row 100 is
        // the first at or after it.
        QTest::newRow("between two runs") << "200" << 100 << "";
        // 27E0Bh is 163339, which is exactly row 16383: 256 + 163 * 1000 + 83.
        QTest::newRow("last line of a chunk") << "27E0B" << 16383 << "";
        // 0002:7E0C is 163340, exactly row 16384: 256 + 163000 + 84; the listing form is accepted.
        QTest::newRow("first line of the next chunk") << "0002:7E0C" << 16384 << "";
        // 61B80h is 400256, the last line, row 40000; spaces around the text are ignored.
        QTest::newRow("last line, spaces around") << "  0x61b80 " << 40000 << "";
        // One past the last line's offset matches no line: the dialog stays with the reason.
        QTest::newRow("past the last line") << "61B81" << -1
                                            << "No line is at or after offset 0006:1B81: the last line is at "
                                               "offset 0006:1B80.";
        // Nine hex digits exceed 32 bits, so the text is refused as not an offset.
        QTest::newRow("past 32 bits") << "100000000" << -1 << badText.arg("100000000");
        QTest::newRow("not an offset") << "12 34" << -1 << badText.arg("12 34");
    }

    void goToSelectsTheFirstLineAtOrAfterTheOffset() {
        QFETCH(QString, typed);
        QFETCH(int, row);
        QFETCH(QString, problem);
        // A store of 40001 lines, each with byte 41h, at the offsets the data rows describe.
        auto store = std::make_unique<ResultStore>();
        for (std::uint32_t i = 0; i < 40001; ++i) QVERIFY(store->AddLine(0x100 + i / 100 * 1000 + i % 100, 0x41));
        // Pack is called once all lines are in, before the store goes to the window.
        store->Pack();
        const orbelin::LanguageTable language;
        // Closing lines like a run's, after the store's lines.
        FrmResults results(language, std::move(store), {"", "EOF met in ", "other"});
        results.show();
        // Made active so Ctrl+G goes to the list.
        results.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&results));
        auto* list = Child<ResultListView>(results, "List1");
        const int before = list->CurrentRow();

        QTest::keyClick(list, Qt::Key_G, Qt::ControlModifier);
        auto* dialog = results.findChild<orbelin::OffsetDialog*>();
        QVERIFY(dialog != nullptr && dialog->isVisible());
        Child<QLineEdit>(*dialog, "OffsetText")->setText(typed);
        // Accepting with a problem keeps the dialog open, with its reason in the Problem label.
        dialog->accept();
        const bool stayed = dialog->isVisible();
        QString shownProblem;
        // The label's text counts only while shown, so a hidden, stale text is ignored.
        if (Child<QLabel>(*dialog, "Problem")->isVisible()) shownProblem = Child<QLabel>(*dialog, "Problem")->text();
        if (stayed) dialog->reject();
        // Polled because the dialog goes away only after events are processed.
        QTRY_VERIFY(results.findChild<orbelin::OffsetDialog*>() == nullptr);
        // Opened again, the dialog shows what was typed, ready to be typed over.
        results.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&results));
        QTest::keyClick(list, Qt::Key_G, Qt::ControlModifier);
        dialog = results.findChild<orbelin::OffsetDialog*>();
        QVERIFY(dialog != nullptr);
        // Reopened, the dialog holds the last typed text, all selected, so typing replaces it.
        QCOMPARE(Child<QLineEdit>(*dialog, "OffsetText")->text(), typed);
        QCOMPARE(Child<QLineEdit>(*dialog, "OffsetText")->selectedText(), typed);
        dialog->reject();
        QCOMPARE(shownProblem, problem);
        QCOMPARE(stayed, row < 0);
        QCOMPARE(list->CurrentRow(), row < 0 ? before : row);
        if (row >= 0) {
            QCOMPARE(list->SelectionFirst(), row);
            QCOMPARE(list->SelectionLast(), row);
            QVERIFY(!list->RowRect(row).isEmpty());
            // The selected row's text starts with the offset the formula gives for it, and its
            // rect is on screen.
            QVERIFY(list->RowText(row).startsWith(QString::fromStdString(orbelin::OffsetText(
                0x100 + static_cast<std::uint32_t>(row) / 100 * 1000 + static_cast<std::uint32_t>(row) % 100))));
        }
    }

private:
    // Valid only between init and cleanup, while the recorder exists; a test that resets it must
    // not call this.
    const std::vector<orbelin::test::MessageRecorder::Message>& Messages() const { return mRecorder->Messages(); }

    // Optional, so a test can drop it and let real message boxes come up.
    std::optional<orbelin::test::MessageRecorder> mRecorder;
};

}  // namespace compare::test

// Builds the QApplication the widget tests need and runs every private slot in order.
QTEST_MAIN(compare::test::CompareWindowTest)
#include "window_test.moc"
