#include <QDialog>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <memory>
#include <optional>

#include "hex_text.h"
#include "host_folder.h"
#include "main_form.h"
#include "message_recorder.h"
#include "modal_answer.h"
#include "navigation_history.h"
#include "offset_dialog.h"

namespace dravel::test {

namespace {

QString OffsetText(int offset) {
    return QString::fromStdString(orbelin::OffsetText(static_cast<std::uint32_t>(offset)));
}

// 4 KiB of nops with a branch of each kind near the start, a mov, and int 3
// at 0xC00 to find.
QByteArray Branches() {
    QByteArray bytes(0x1000, '\x90');
    const auto put = [&](int at, const QByteArray& hex) {
        bytes.replace(at, hex.size() / 2, QByteArray::fromHex(hex));
    };
    put(0x02, "E8F9070000");    // call 0x800 (the row shows its displacement)
    put(0x07, "E9F4080000");    // jmp 0x900
    put(0x0C, "EB40");          // jmp 0x4E
    put(0x0E, "74F0");          // je 0x0
    put(0x10, "0F85EA090000");  // jne 0xA00
    put(0x16, "E230");          // loop 0x48
    put(0x18, "E800000010");    // call past the end of the file
    put(0x1D, "8B4508");        // mov eax,[ebp+08]
    bytes[0xC00] = '\xCC';
    return bytes;
}

// Relative branches only the full set shows as one row each: 66 (a 16-bit
// target), a segment prefix on jz, bnd on jmp; then a mov.
QByteArray PrefixedBranches() {
    QByteArray bytes(0x1000, '\x90');
    bytes.replace(0, 15, QByteArray::fromHex("66E8FC07647439F2E9F30800008B4508"));
    return bytes;
}

// The MinGW DLL of exe_seeds: at 443 call dword ptr [6C1C4058] (the slot of
// KERNEL32.dll!CreateFileW, at A58), at 463 call 00000484, at 484 jmp dword
// ptr [6C1C4050] (the slot of partner.dll!#5, at A50).
QByteArray NamesDll() {
    QFile file(ORBELIN_SOURCE_DIR "/tests/dravel/exe_seeds/names_mingw.dll");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class NavigationTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void enterFollowsBranches_data();
    void enterFollowsBranches();
    void enterInTheFullSet_data();
    void enterInTheFullSet();
    void historyPerSet();
    void backAndForward_data();
    void backAndForward();
    void historyKeepsItsBound();
    void wheelPages();
    void rowSteps_data();
    void rowSteps();

private:
    void Start(const QByteArray& target);
    // A key on the grid of the active window: shortcuts go to the active
    // window, which the offscreen platform does not give back when a dialog
    // closes (a window manager does).
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // One step: "a", "End", "Home", "q", "Back", "Backspace", "Forward",
    // "row N" (a click on row N), "follow N" (a click and Enter), "double N",
    // "G TEXT" (Ctrl+G, TEXT, Enter), "find HEX" (Ctrl+F, HEX, OK).
    void Step(const QString& step);
    QTableView* Grid() const { return mForm->findChild<QTableView*>("GR"); }
    QString FirstOffset() const { return Grid()->model()->index(0, 0).data().toString(); }
    int Rows() const { return Grid()->model()->rowCount(); }
    // The row selected, -1 for none.
    int Selected() const {
        const QModelIndexList rows = Grid()->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows[0].row() : -1;
    }
    int RowOf(int offset) const {
        for (int row = 0; row < Rows(); ++row) {
            if (Grid()->model()->index(row, 0).data().toString() == OffsetText(offset)) return row;
        }
        return -1;
    }

    std::unique_ptr<orbelin::test::HostFolder> mHost;
    std::unique_ptr<MainForm> mForm;
    std::optional<orbelin::test::MessageRecorder> mRecorder;
};

void NavigationTest::init() {
    mHost = std::make_unique<orbelin::test::HostFolder>("DRV", ORBELIN_LANG_DIR, "English");
    mRecorder.emplace();
}

void NavigationTest::cleanup() {
    mForm.reset();
    mRecorder.reset();
}

void NavigationTest::Start(const QByteArray& target) {
    mHost->NameInput(mHost->Write("target.bin", target));
    mForm = std::make_unique<MainForm>(mHost->ProgramDir());
    mForm->show();
    mForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mForm.get()));
    QVERIFY(mForm->Decoder().State().VisibleRows > 0x20);
}

void NavigationTest::Press(int key, Qt::KeyboardModifiers modifiers) {
    if (!mForm->isActiveWindow()) mForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mForm.get()));
    QTest::keyClick(Grid(), Qt::Key(key), modifiers);
}

void NavigationTest::Step(const QString& step) {
    const QString word = step.section(' ', 0, 0);
    const QString rest = step.section(' ', 1);
    const auto cell = [this](int row) { return Grid()->visualRect(Grid()->model()->index(row, 2)).center(); };
    if (word == "row" || word == "follow") {
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, cell(rest.toInt()));
        if (word == "follow") Press(Qt::Key_Return);
    } else if (word == "double") {
        // As the system sends a double-click: a click, then the second press as a double-click.
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, cell(rest.toInt()));
        QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, cell(rest.toInt()));
    } else if (word == "G") {
        Press(Qt::Key_G, Qt::ControlModifier);
        auto* dialog = mForm->findChild<orbelin::OffsetDialog*>();
        QVERIFY(dialog != nullptr);
        auto* text = dialog->findChild<QLineEdit*>("OffsetText");
        QTest::keyClicks(text, rest);
        QTest::keyClick(text, Qt::Key_Return);
        QTRY_VERIFY(mForm->findChild<orbelin::OffsetDialog*>() == nullptr);
    } else if (word == "find") {
        orbelin::test::AnswerNextModal([rest](QDialog* dialog) {
            dialog->findChild<QLineEdit*>("FindText")->setText(rest);
            dialog->findChild<QRadioButton*>("HexBytes")->setChecked(true);
            dialog->accept();
        });
        Press(Qt::Key_F, Qt::ControlModifier);
    } else {
        static const QHash<QString, QPair<int, Qt::KeyboardModifiers>> keys = {
            {"a", {Qt::Key_A, Qt::NoModifier}},
            {"q", {Qt::Key_Q, Qt::NoModifier}},
            {"End", {Qt::Key_End, Qt::NoModifier}},
            {"Home", {Qt::Key_Home, Qt::NoModifier}},
            {"Back", {Qt::Key_Left, Qt::AltModifier}},
            {"Backspace", {Qt::Key_Backspace, Qt::NoModifier}},
            {"Forward", {Qt::Key_Right, Qt::AltModifier}},
            {"Enter", {Qt::Key_Enter, Qt::KeypadModifier}},
        };
        QVERIFY2(keys.contains(step), qPrintable(step));
        Press(keys[step].first, keys[step].second);
    }
}

void NavigationTest::enterFollowsBranches_data() {
    // The row is chosen by its offset on the first page; target -1: the page stays.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("target");
    // clang-format off
    QTest::newRow("call rel32")                << 0x02 << "follow" << 0x800;
    QTest::newRow("call, double-click")        << 0x02 << "double" << 0x800;
    QTest::newRow("call, keypad Enter")        << 0x02 << "Enter"  << 0x800;
    QTest::newRow("jmp rel32")                 << 0x07 << "follow" << 0x900;
    QTest::newRow("jmp rel8")                  << 0x0C << "follow" << 0x4E;
    QTest::newRow("je rel8, back")             << 0x0E << "follow" << 0x00;
    QTest::newRow("jne rel32")                 << 0x10 << "follow" << 0xA00;
    QTest::newRow("loop")                      << 0x16 << "double" << 0x48;
    QTest::newRow("call past the end")         << 0x18 << "follow" << -1;
    QTest::newRow("mov")                       << 0x1D << "follow" << -1;
    QTest::newRow("nop, double-click")         << 0x20 << "double" << -1;
    // clang-format on
}

void NavigationTest::enterFollowsBranches() {
    QFETCH(int, row);
    QFETCH(QString, how);
    QFETCH(int, target);
    Start(Branches());
    const int index = RowOf(row);
    QVERIFY(index >= 0);
    if (how == "Enter") {
        Step("row " + QString::number(index));
        Step("Enter");
    } else {
        Step(how + " " + QString::number(index));
    }
    const int visible = mForm->Decoder().State().VisibleRows;
    if (target < 0) {
        QCOMPARE(FirstOffset(), OffsetText(0));
        QCOMPARE(Selected(), index);
        QCOMPARE(mForm->History().BackCount(), std::size_t(0));
        return;
    }
    // Listed from the target as a go-to is, the target's row selected.
    QCOMPARE(FirstOffset(), OffsetText(target));
    QCOMPARE(mForm->Decoder().State().PageStart, target);
    QCOMPARE(Rows(), visible);
    QCOMPARE(Selected(), 0);
    QCOMPARE(Grid()->currentIndex().row(), 0);
    QCOMPARE(mForm->focusWidget(), static_cast<QWidget*>(Grid()));
    // And back to the row followed.
    Step("Backspace");
    QCOMPARE(FirstOffset(), OffsetText(0));
    QCOMPARE(Selected(), index);
}

void NavigationTest::enterInTheFullSet_data() {
    // The page is listed from row by a go-to, in the set given; Enter on its
    // first row. target -1: the page stays.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("full");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("target");
    // clang-format off
    QTest::newRow("call through an import slot")    << NamesDll() << true  << 0x443 << 0xA58;
    QTest::newRow("jmp through a slot by ordinal")  << NamesDll() << true  << 0x484 << 0xA50;
    QTest::newRow("call rel32 to the thunk")        << NamesDll() << true  << 0x463 << 0x484;
    QTest::newRow("period: slot call stays")        << NamesDll() << false << 0x443 << -1;
    QTest::newRow("period: call rel32")             << NamesDll() << false << 0x463 << 0x484;
    QTest::newRow("66 call, 16-bit target")         << PrefixedBranches() << true << 0x00 << 0x800;
    QTest::newRow("fs: jz")                         << PrefixedBranches() << true << 0x04 << 0x40;
    QTest::newRow("bnd jmp")                        << PrefixedBranches() << true << 0x07 << 0x900;
    QTest::newRow("mov")                            << PrefixedBranches() << true << 0x0D << -1;
    // clang-format on
}

void NavigationTest::enterInTheFullSet() {
    QFETCH(QByteArray, file);
    QFETCH(bool, full);
    QFETCH(int, row);
    QFETCH(int, target);
    QVERIFY(!file.isEmpty());
    Start(file);
    if (full) Press(Qt::Key_F2);
    QCOMPARE(mForm->FullSetListed(), full);
    Step("G " + QString::number(row, 16));
    QCOMPARE(FirstOffset(), OffsetText(row));
    const std::size_t jumps = mForm->History().BackCount();
    Step("follow 0");
    if (target < 0) {
        QCOMPARE(FirstOffset(), OffsetText(row));
        QCOMPARE(mForm->History().BackCount(), jumps);
        return;
    }
    QCOMPARE(FirstOffset(), OffsetText(target));
    QCOMPARE(Selected(), 0);
    Step("Back");
    QCOMPARE(FirstOffset(), OffsetText(row));
    QCOMPARE(Selected(), 0);
    Step("Forward");
    QCOMPARE(FirstOffset(), OffsetText(target));
    QVERIFY(mRecorder->Messages().empty());
}

void NavigationTest::historyPerSet() {
    // A follow in the full set is Back's in the full set only.
    Start(NamesDll());
    Press(Qt::Key_F2);
    Step("G 443");
    Step("follow 0");
    QCOMPARE(FirstOffset(), OffsetText(0xA58));
    const std::size_t fullJumps = mForm->History().BackCount();
    Press(Qt::Key_F2);
    QVERIFY(!mForm->FullSetListed());
    QCOMPARE(mForm->History().BackCount(), std::size_t(0));
    Press(Qt::Key_F2);
    QCOMPARE(mForm->History().BackCount(), fullJumps);
    Step("Back");
    QCOMPARE(FirstOffset(), OffsetText(0x443));
}

void NavigationTest::backAndForward_data() {
    // From the second page with its row 3 selected: a jump, paging after it,
    // then Back returns to that page and row, and Forward to where Back left.
    QTest::addColumn<QString>("jump");
    QTest::addColumn<QString>("back");
    QTest::addColumn<int>("landed");  // the first offset after the jump; -1: the last page's (nops)
    // clang-format off
    QTest::newRow("follow")                << "follow 3" << "Back"      << 0x800;
    QTest::newRow("go-to")                 << "G 5DC"    << "Backspace" << 0x5DC;
    QTest::newRow("find")                  << "find CC"  << "Back"      << 0xC00;
    QTest::newRow("End")                   << "End"      << "Backspace" << -1;
    QTest::newRow("Home")                  << "Home"     << "Back"      << 0;
    QTest::newRow("q")                     << "q"        << "Back"      << 0;
    // clang-format on
}

void NavigationTest::backAndForward() {
    QFETCH(QString, jump);
    QFETCH(QString, back);
    QFETCH(int, landed);
    QByteArray file = Branches();
    Start(file);
    const int rows = mForm->Decoder().State().VisibleRows;
    // Row 3 of the second page: a call to 0x800.
    const int second = mForm->Decoder().State().NextPageStart;
    const std::uint32_t displacement = 0x800 - (second + 3 + 5);
    file[second + 3] = '\xE8';
    for (int i = 0; i < 4; ++i) file[second + 4 + i] = static_cast<char>(displacement >> (8 * i));
    mHost->Write("target.bin", file);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(mForm.get(), &activate);
    Step("a");
    Step("row 3");
    QCOMPARE(FirstOffset(), OffsetText(second));
    QCOMPARE(Selected(), 3);

    Step(jump);
    QCOMPARE(FirstOffset(), OffsetText(landed >= 0 ? landed : int(file.size()) - rows));
    // Paging is no jump: Back still returns to before the jump.
    Step("a");
    Step("a");
    const QString paged = FirstOffset();
    Step(back);
    QCOMPARE(FirstOffset(), OffsetText(second));
    QCOMPARE(Rows(), rows);
    QCOMPARE(Selected(), 3);
    QCOMPARE(mForm->focusWidget(), static_cast<QWidget*>(Grid()));
    // Nothing further back.
    Step("Back");
    QCOMPARE(FirstOffset(), OffsetText(second));
    QCOMPARE(Selected(), 3);
    // Forward to where Back left, and Back again.
    Step("Forward");
    QCOMPARE(FirstOffset(), paged);
    QCOMPARE(Selected(), -1);
    Step("Forward");
    QCOMPARE(FirstOffset(), paged);
    Step("Backspace");
    QCOMPARE(FirstOffset(), OffsetText(second));
    QCOMPARE(Selected(), 3);
    QVERIFY(mRecorder->Messages().empty());
}

void NavigationTest::historyKeepsItsBound() {
    Start(Branches());
    const std::size_t jumps = NavigationHistory::kPlaces + 20;
    for (std::size_t jump = 0; jump < jumps; ++jump) Step(jump % 2 == 0 ? "End" : "Home");
    QCOMPARE(mForm->History().BackCount(), NavigationHistory::kPlaces);
    std::size_t back = 0;
    for (QString before; before != FirstOffset(); ++back) {
        before = FirstOffset();
        Step("Back");
    }
    // Each Back changed the page but the last, which found nothing left.
    QCOMPARE(back - 1, NavigationHistory::kPlaces);
    QCOMPARE(mForm->History().ForwardCount(), NavigationHistory::kPlaces);
}

void NavigationTest::wheelPages() {
    Start(QByteArray(3000, '\x90'));
    const int visible = mForm->Decoder().State().VisibleRows;
    const auto turn = [this](int delta) {
        const QPointF at = Grid()->viewport()->rect().center();
        QWheelEvent wheel(at, Grid()->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Grid()->viewport(), &wheel);
    };
    // Towards the user: a page on, as key a.
    turn(-120);
    QCOMPARE(FirstOffset(), OffsetText(visible));
    turn(-240);
    QCOMPARE(FirstOffset(), OffsetText(3 * visible));
    // Away: a page back, as PageUp, to the page shown before.
    turn(120);
    QCOMPARE(FirstOffset(), OffsetText(2 * visible));
    // A touchpad's small steps page once they make a notch.
    turn(-40);
    turn(-40);
    QCOMPARE(FirstOffset(), OffsetText(2 * visible));
    turn(-40);
    QCOMPARE(FirstOffset(), OffsetText(3 * visible));
    QCOMPARE(Rows(), visible);
    // Paging is no jump.
    QCOMPARE(mForm->History().BackCount(), std::size_t(0));
}

void NavigationTest::rowSteps_data() {
    // After going to start, row is clicked and key pressed: the page's first
    // offset, the row selected, and the rows shown (0: a whole page).
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("row");  // "first", "last"
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("pageRows");
    const QByteArray nops(3000, '\x90');
    // mov eax,[ebp+08] a thousand times: rows 3 bytes apart.
    const QByteArray movs = QByteArray::fromHex("8B4508").repeated(1000);
    // clang-format off
    QTest::newRow("Down on the last row")           << nops << 0     << "last"  << int(Qt::Key_Down) << 1     << 0;
    QTest::newRow("Down, three-byte rows")          << movs << 0x300 << "last"  << int(Qt::Key_Down) << 0x303 << 0;
    QTest::newRow("Up on the first row")            << nops << 0x100 << "first" << int(Qt::Key_Up)   << 0xFF  << 0;
    QTest::newRow("Up, three-byte rows")            << movs << 0x300 << "first" << int(Qt::Key_Up)   << 0x2FD << 0;
    // Nothing steps onto 0x301, inside a mov: one row back is the row across it.
    QTest::newRow("Up from inside a row")           << movs << 0x301 << "first" << int(Qt::Key_Up)   << 0x300 << 0;
    QTest::newRow("Up at the start stays")          << nops << 0     << "first" << int(Qt::Key_Up)   << 0     << 0;
    QTest::newRow("Down at the end stays")          << nops << 2990  << "last"  << int(Qt::Key_Down) << 2990  << 10;
    // clang-format on
}

void NavigationTest::rowSteps() {
    QFETCH(QByteArray, file);
    QFETCH(int, start);
    QFETCH(QString, row);
    QFETCH(int, key);
    QFETCH(int, first);
    QFETCH(int, pageRows);
    Start(file);
    const int visible = mForm->Decoder().State().VisibleRows;
    mForm->GoTo(static_cast<std::uint32_t>(start));
    const int selected = row == "first" ? 0 : Rows() - 1;
    Step("row " + QString::number(selected));
    const QString second = Grid()->model()->index(1, 0).data().toString();
    Press(key);
    QCOMPARE(FirstOffset(), OffsetText(first));
    QCOMPARE(Rows(), pageRows > 0 ? pageRows : visible);
    QCOMPARE(Selected(), selected);
    QCOMPARE(Grid()->currentIndex().row(), selected);
    if (first > start) QCOMPARE(FirstOffset(), second);
    // The page is the listing from its start, and a step is no jump.
    QCOMPARE(mForm->Decoder().State().PageStart, first);
    QCOMPARE(mForm->History().BackCount(), std::size_t(0));
}

}  // namespace dravel::test

QTEST_MAIN(dravel::test::NavigationTest)
#include "navigation_test.moc"
