#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <memory>
#include <optional>

#include "find_runner.h"
#include "hex_text.h"
#include "host_folder.h"
#include "main_form.h"
#include "message_recorder.h"
#include "modal_answer.h"
#include "translations.h"

namespace dravel::test {

namespace {

// Types text into the find dialog once it is up, with the choice of hex
// bytes or text, and presses OK.
void AnswerFind(const QString& text, bool asText) {
    orbelin::test::AnswerNextModal([text, asText](QDialog* dialog) {
        dialog->findChild<QLineEdit*>("FindText")->setText(text);
        dialog->findChild<QRadioButton*>(asText ? "TextChoice" : "HexBytes")->setChecked(true);
        dialog->accept();
    });
}

// NOPs, with "8B 45 08" (mov eax,[ebp+08]) at 500, the text "Dravel" at 900
// and CC (int 3) at 100, 200 and 300.
QByteArray Target() {
    QByteArray bytes(3000, '\x90');
    bytes.replace(0x500, 3, QByteArray("\x8B\x45\x08", 3));
    bytes.replace(0x900, 6, "Dravel");
    for (const int at : {0x100, 0x200, 0x300}) bytes[at] = '\xCC';
    return bytes;
}

}  // namespace

class FindTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void findListsFromTheMatch_data();
    void findListsFromTheMatch();
    void findNextMovesOn();
    void notFoundLeavesThePage();
    void wrapsToTheStartWhenAsked_data();
    void wrapsToTheStartWhenAsked();
    void badPatternKeepsTheDialog();
    void longSearchShowsProgressAndCancelLeavesThePage();
    void progressCancelSpeaksTheHostLanguage();

private:
    void Start(const QByteArray& target);
    // A key on the grid of the active window: shortcuts go to the active
    // window, which the offscreen platform does not give back when a dialog
    // closes (a window manager does).
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        if (!mForm->isActiveWindow()) mForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mForm.get()));
        QTest::keyClick(Grid(), key, modifiers);
    }
    void PressFind(const QString& text, bool asText) {
        AnswerFind(text, asText);
        Press(Qt::Key_F, Qt::ControlModifier);
    }
    QTableView* Grid() const { return mForm->findChild<QTableView*>("GR"); }
    QString FirstOffset() const { return Grid()->model()->index(0, 0).data().toString(); }
    int Rows() const { return Grid()->model()->rowCount(); }
    const auto& Messages() const { return mRecorder->Messages(); }

    std::unique_ptr<orbelin::test::HostFolder> mHost;
    std::unique_ptr<MainForm> mForm;
    std::optional<orbelin::test::MessageRecorder> mRecorder;
};

void FindTest::init() {
    mHost = std::make_unique<orbelin::test::HostFolder>("DRV", ORBELIN_LANG_DIR, "English");
    mRecorder.emplace();
}

void FindTest::cleanup() {
    mForm.reset();
    mRecorder.reset();
}

void FindTest::Start(const QByteArray& target) {
    mHost->NameInput(mHost->Write("target.bin", target));
    mForm = std::make_unique<MainForm>(mHost->ProgramDir());
    mForm->show();
    mForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mForm.get()));
}

void FindTest::findListsFromTheMatch_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("asText");
    QTest::addColumn<int>("match");
    QTest::addColumn<QString>("mnemonic");
    QTest::newRow("hex bytes") << "8B 45 08" << false << 0x500 << "mov";
    QTest::newRow("hex with a wildcard") << "8b ?? 08" << false << 0x500 << "mov";
    QTest::newRow("text") << "Dravel" << true << 0x900 << "inc";
}

// The page lists from the match as paging there would: same rows, and key a
// goes on after it.
void FindTest::findListsFromTheMatch() {
    QFETCH(QString, typed);
    QFETCH(bool, asText);
    QFETCH(int, match);
    QFETCH(QString, mnemonic);
    Start(Target());
    PressFind(typed, asText);
    QCOMPARE(FirstOffset(), QString::fromStdString(orbelin::OffsetText(match)));
    QCOMPARE(Grid()->model()->index(0, 2).data().toString(), mnemonic);
    const DecoderState& state = mForm->Decoder().State();
    QCOMPARE(state.PageStart, match);
    QCOMPARE(Rows(), state.VisibleRows);
    const std::uint32_t next = state.NextPageStart;
    QVERIFY(next > std::uint32_t(match));
    Press(Qt::Key_A);
    QCOMPARE(FirstOffset(), QString::fromStdString(orbelin::OffsetText(next)));
    QVERIFY(Messages().empty());
}

void FindTest::findNextMovesOn() {
    Start(Target());
    // F3 before any search asks what to find.
    AnswerFind("CC", false);
    Press(Qt::Key_F3);
    QCOMPARE(FirstOffset(), QString("0000:0100"));
    Press(Qt::Key_F3);
    QCOMPARE(FirstOffset(), QString("0000:0200"));
    // Ctrl+F finds from the page's start, so the match shown is found again.
    PressFind("CC", false);
    QCOMPARE(FirstOffset(), QString("0000:0200"));
    Press(Qt::Key_F3);
    QCOMPARE(FirstOffset(), QString("0000:0300"));
    QVERIFY(Messages().empty());
    Press(Qt::Key_F3);
    QCOMPARE(FirstOffset(), QString("0000:0300"));
    QCOMPARE(Messages().size(), std::size_t(1));
    QCOMPARE(Messages()[0].Icon, QMessageBox::Question);
    QCOMPARE(Messages()[0].Text, QString("\"CC\" was not found from offset 0000:0301 to the end of the file.\n\n"
                                         "Go on from the start of the file?"));
    // q still goes back to the start, and F3 finds the first again.
    Press(Qt::Key_Q);
    Press(Qt::Key_F3);
    QCOMPARE(FirstOffset(), QString("0000:0100"));
}

void FindTest::notFoundLeavesThePage() {
    Start(Target());
    Press(Qt::Key_A);
    const QString first = FirstOffset();
    const int rows = Rows();
    const DecoderState& state = mForm->Decoder().State();
    const std::uint32_t next = state.NextPageStart;
    PressFind("8B 45 09", false);
    QCOMPARE(Messages().size(), std::size_t(1));
    QCOMPARE(Messages()[0].Text, "\"8B 45 09\" was not found from offset " + first +
                                     " to the end of the file.\n\nGo on from the start of the file?");
    QCOMPARE(FirstOffset(), first);
    QCOMPARE(Rows(), rows);
    QCOMPARE(state.NextPageStart, next);
    // A text in the system's code page that is not in the file.
    PressFind("dravel", true);
    QCOMPARE(Messages().size(), std::size_t(2));
    QCOMPARE(FirstOffset(), first);
}

void FindTest::wrapsToTheStartWhenAsked_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");    // the first offset after the search
    QTest::addColumn<QString>("message");  // the message after the question, if any
    QTest::newRow("found before the start") << "CC"
                                            << "0000:0100"
                                            << "";
    // A match that begins before the start and ends past it counts.
    QTest::newRow("across the start") << "90 8B 45"
                                      << "0000:04FF"
                                      << "";
    QTest::newRow("nowhere") << "8B 45 09"
                             << "0000:0500"
                             << "\"8B 45 09\" was not found in the file.";
}

// F3 on the page at 500 finds from 501, where nothing follows; asked, the
// search goes on from the start of the file.
void FindTest::wrapsToTheStartWhenAsked() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    Start(Target());
    mForm->GoTo(0x500);
    mRecorder->SetAnswer(true);
    AnswerFind(typed, false);
    Press(Qt::Key_F3);
    QCOMPARE(FirstOffset(), shown);
    QCOMPARE(Messages().size(), std::size_t(message.isEmpty() ? 1 : 2));
    QCOMPARE(Messages()[0].Icon, QMessageBox::Question);
    if (!message.isEmpty()) QCOMPARE(Messages()[1].Text, message);
}

void FindTest::badPatternKeepsTheDialog() {
    Start(Target());
    const QString first = FirstOffset();
    bool stayed = false;
    bool explained = false;
    orbelin::test::AnswerNextModal([&](QDialog* dialog) {
        dialog->findChild<QLineEdit*>("FindText")->setText("8B 4");
        dialog->accept();
        stayed = dialog->isVisible();
        explained = dialog->findChild<QLabel*>("Problem")->isVisible();
        dialog->reject();
    });
    Press(Qt::Key_F, Qt::ControlModifier);
    QVERIFY(stayed);
    QVERIFY(explained);
    QCOMPARE(FirstOffset(), first);
    QVERIFY(Messages().empty());
}

void FindTest::longSearchShowsProgressAndCancelLeavesThePage() {
    Start(QByteArray(4 << 20, '\x90'));
    auto* find = mForm->findChild<FindRunner*>("Find");
    QVERIFY(find != nullptr);
    find->SetProgressDelay(0);
    // A step of one byte makes this search take many slices.
    find->SetStepBytes(1);
    PressFind("CC", false);
    QVERIFY(find->Running());
    QTRY_VERIFY(find->Progress() != nullptr && find->Progress()->isVisible());
    // The window stays live: the events of this wait ran between slices.
    QTest::mouseClick(find->Progress()->findChild<QPushButton*>(), Qt::LeftButton);
    QTRY_VERIFY(!find->Running());
    QTRY_VERIFY(find->Progress() == nullptr);
    QCOMPARE(FirstOffset(), QString("0000:0000"));
    QVERIFY(Messages().empty());
}

void FindTest::progressCancelSpeaksTheHostLanguage() {
    mHost->UseHostLanguage(ORBELIN_LANG_DIR, "Greek");
    Start(QByteArray(1 << 20, '\x90'));
    auto* find = mForm->findChild<FindRunner*>("Find");
    find->SetProgressDelay(0);
    find->SetStepBytes(1);
    PressFind("CC", false);
    QTRY_VERIFY(find->Progress() != nullptr && find->Progress()->isVisible());
    auto* cancel = find->Progress()->findChild<QPushButton*>();
    QCOMPARE(cancel->text(), QString("Ακύρωση"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_VERIFY(!find->Running());
    orbelin::UseHostLanguage("English");
}

}  // namespace dravel::test

QTEST_MAIN(dravel::test::FindTest)
#include "find_test.moc"
