/*
 * Drives the main window's names dialog by keyboard under Qt Test. Each test writes a target into
 * a fresh host folder, opens a MainForm on it and presses Ctrl+N on the grid. It then reads the
 * dialog's table, line edit and message label. After the dialog closes, the grid's first offset
 * and the decoder's page start show where the window landed. init and cleanup give every test its
 * own host folder and message recorder.
 */
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <memory>
#include <optional>

#include "hex_text.h"
#include "host_folder.h"
#include "main_form.h"
#include "message_recorder.h"
#include "names_dialog.h"

namespace dravel::test {

namespace {

// Reads a seed file kept in the source tree; a missing or unreadable file yields an empty array,
// so the failure shows up later in the test.
QByteArray Committed(const char* name) {
    QFile file(QString(ORBELIN_SOURCE_DIR "/tests/dravel/exe_seeds/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Ctrl+N: the names of names_mingw.dll (Add 400, OpenFor 409, #7 450,
// CallPartner 458, partner.dll!#5 A50, KERNEL32.dll!CreateFileW A58,
// KERNEL32.dll!GetTickCount A5C).
class NamesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typingFiltersAndEnterGoesThere_data();
    void typingFiltersAndEnterGoesThere();
    void noMatchKeepsTheDialogAndThePage();
    void fileWithoutNamesSaysSo();

private:
    void Start(const QByteArray& target);
    // Ctrl+N on the grid of the active window; the dialog it opens.
    NamesDialog* OpenNames() {
        // Ctrl+N is sent only once the form is active; if it never becomes active, nullptr is
        // returned so the caller's QVERIFY fails.
        if (!mForm->isActiveWindow()) mForm->activateWindow();
        if (!QTest::qWaitForWindowActive(mForm.get())) return nullptr;
        QTest::keyClick(Grid(), Qt::Key_N, Qt::ControlModifier);
        return mForm->findChild<NamesDialog*>();
    }
    QTableView* Grid() const { return mForm->findChild<QTableView*>("GR"); }
    QString FirstOffset() const { return Grid()->model()->index(0, 0).data().toString(); }
    // Joins the three columns with single spaces; an empty third column leaves a trailing space,
    // as in "0000:0A58 KERNEL32.dll!CreateFileW ".
    static QStringList Listed(NamesDialog* dialog) {
        const QAbstractItemModel* model = dialog->findChild<QTableView*>("Names")->model();
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            rows << model->index(row, 0).data().toString() + " " + model->index(row, 1).data().toString() + " " +
                        model->index(row, 2).data().toString();
        }
        return rows;
    }

    std::unique_ptr<orbelin::test::HostFolder> mHost;
    std::unique_ptr<MainForm> mForm;
    std::optional<orbelin::test::MessageRecorder> mRecorder;
};

void NamesTest::init() {
    mHost = std::make_unique<orbelin::test::HostFolder>("DRV", ORBELIN_LANG_DIR, "English");
    mRecorder.emplace();
}

void NamesTest::cleanup() {
    // The form is destroyed before the recorder is released.
    mForm.reset();
    mRecorder.reset();
}

void NamesTest::Start(const QByteArray& target) {
    // The target is written as target.bin and passed to NameInput before the MainForm is built
    // from the program folder.
    mHost->NameInput(mHost->Write("target.bin", target));
    mForm = std::make_unique<MainForm>(mHost->ProgramDir());
    mForm->show();
    mForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mForm.get()));
}

void NamesTest::typingFiltersAndEnterGoesThere_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<int>("downs");  // Down presses before Enter
    QTest::addColumn<int>("goesTo");
    // clang-format off
    QTest::newRow("nothing typed: all, the first chosen") << ""
        << QStringList{"0000:0400 Add 1", "0000:0409 OpenFor 2", "0000:0450 #7 7", "0000:0458 CallPartner 3",
                       "0000:0A50 partner.dll!#5 5", "0000:0A58 KERNEL32.dll!CreateFileW ",
                       "0000:0A5C KERNEL32.dll!GetTickCount "}
        << 0 << 0x400;
    // "PART" matches CallPartner and partner.dll!#5 regardless of case; one Down moves from the
    // first row to the second, at 0xA50.
    QTest::newRow("any part, case aside") << "PART"
        << QStringList{"0000:0458 CallPartner 3", "0000:0A50 partner.dll!#5 5"} << 1 << 0xA50;
    // Only two rows match, so the five Downs stop on the last row and Enter goes to 0xA5C.
    QTest::newRow("Down stops at the last") << "kernel32"
        << QStringList{"0000:0A58 KERNEL32.dll!CreateFileW ", "0000:0A5C KERNEL32.dll!GetTickCount "} << 5 << 0xA5C;
    // clang-format on
}

void NamesTest::typingFiltersAndEnterGoesThere() {
    QFETCH(QString, typed);
    QFETCH(QStringList, listed);
    QFETCH(int, downs);
    QFETCH(int, goesTo);
    Start(Committed("names_mingw.dll"));
    NamesDialog* dialog = OpenNames();
    QVERIFY(dialog != nullptr);
    auto* text = dialog->findChild<QLineEdit*>("NameText");
    QCOMPARE(dialog->focusWidget(), text);
    // An empty string sends no keys, so the full list stays with the first row chosen.
    QTest::keyClicks(text, typed);
    QCOMPARE(Listed(dialog), listed);
    for (int i = 0; i < downs; ++i) QTest::keyClick(text, Qt::Key_Down);
    QTest::keyClick(text, Qt::Key_Return);
    // Polls rather than checks once, since the dialog may not be gone right after Enter.
    QTRY_VERIFY(mForm->findChild<NamesDialog*>() == nullptr);
    // Listed from there as a go-to lists.
    QCOMPARE(FirstOffset(), QString::fromStdString(orbelin::OffsetText(goesTo)));
    // The page starts exactly at the chosen name's offset, for example 0x400 when nothing is
    // typed.
    QCOMPARE(mForm->Decoder().State().PageStart, std::uint32_t(goesTo));
    QCOMPARE(mForm->focusWidget(), Grid());
    QVERIFY(mRecorder->Messages().empty());
}

void NamesTest::noMatchKeepsTheDialogAndThePage() {
    Start(Committed("names_mingw.dll"));
    NamesDialog* dialog = OpenNames();
    QVERIFY(dialog != nullptr);
    auto* text = dialog->findChild<QLineEdit*>("NameText");
    QTest::keyClicks(text, "Createx");
    QCOMPARE(Listed(dialog), QStringList());
    // With no rows, Enter keeps the dialog open and shows the message instead of moving.
    QTest::keyClick(text, Qt::Key_Return);
    QVERIFY(dialog->isVisible());
    auto* message = dialog->findChild<QLabel*>("Message");
    QVERIFY(message->isVisible());
    QCOMPARE(message->text(), QString("No name contains \"Createx\"."));
    // Taking back a letter lists the name again.
    QTest::keyClick(text, Qt::Key_Backspace);
    // "Create" is left, which only CreateFileW contains, and the message hides again.
    QCOMPARE(Listed(dialog), QStringList{"0000:0A58 KERNEL32.dll!CreateFileW "});
    QVERIFY(!message->isVisible());
    QTest::keyClick(text, Qt::Key_Escape);
    QTRY_VERIFY(mForm->findChild<NamesDialog*>() == nullptr);
    // Escape leaves the page where it was, at offset 0.
    QCOMPARE(FirstOffset(), QString("0000:0000"));
    QCOMPARE(mForm->Decoder().State().PageStart, 0u);
}

void NamesTest::fileWithoutNamesSaysSo() {
    // A file of 3000 identical bytes, which names no places.
    Start(QByteArray(3000, '\x90'));
    NamesDialog* dialog = OpenNames();
    QVERIFY(dialog != nullptr);
    QCOMPARE(Listed(dialog), QStringList());
    auto* message = dialog->findChild<QLabel*>("Message");
    QVERIFY(message->isVisible());
    QVERIFY(message->text().startsWith("This file names no places"));
    // Enter with an empty list keeps the dialog and the same message.
    QTest::keyClick(dialog->findChild<QLineEdit*>("NameText"), Qt::Key_Return);
    QVERIFY(dialog->isVisible());
    QVERIFY(message->text().startsWith("This file names no places"));
    // Closing by reject, like Escape, leaves the page at its start.
    dialog->reject();
    QTRY_VERIFY(mForm->findChild<NamesDialog*>() == nullptr);
    QCOMPARE(FirstOffset(), QString("0000:0000"));
}

}  // namespace dravel::test

QTEST_MAIN(dravel::test::NamesTest)
#include "names_test.moc"
