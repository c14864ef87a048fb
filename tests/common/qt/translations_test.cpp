/*
 * Checks how a host language name picks a locale and installs translations for both this program's
 * texts and Qt's own. HostLanguageLocale gives the locale of a known name and C for anything else.
 * UseHostLanguage runs once per data row, in order, so each row also tests the switch from the row
 * before.
 */
#include "translations.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace orbelin::test {

namespace {

// A text of ours, as the window that shows it asks for it.
QString OwnText() {
    // Asks in the context the main window uses, so it sees whichever translation UseHostLanguage
    // installed last.
    return QCoreApplication::translate("dravel::MainForm", "A file needed at start-up could not be read.");
}

class TranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void hostLanguageNamesTheLocale_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("locale");
        QTest::newRow("English") << "English"
                                 << "en_US";
        QTest::newRow("Greek") << "Greek"
                               << "el_GR";
        QTest::newRow("German, a third language") << "German"
                                                  << "de_DE";
        QTest::newRow("unknown") << "Klingonese"
                                 << "C";
        QTest::newRow("empty, language.ini unread") << ""
                                                    << "C";
        // Only the full name is known; a locale code falls to C like any unknown name.
        QTest::newRow("a locale code is not a name") << "el"
                                                     << "C";
    }
    void hostLanguageNamesTheLocale() {
        QFETCH(QString, name);
        QFETCH(QString, locale);
        QCOMPARE(HostLanguageLocale(name).name(), locale);
    }

    // Each row switches from the one before it, so a language must replace
    // the one chosen earlier, not add to it.
    void languageChoosesOurTextsAndQts_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("cancel");
        const QString english = "A file needed at start-up could not be read.";
        const QString greek = "Ένα αρχείο που χρειάζεται στην εκκίνηση δεν ήταν δυνατό να διαβαστεί.";
        QTest::newRow("Greek") << "Greek" << greek << "Ακύρωση";
        QTest::newRow("then English") << "English" << english << "Cancel";
        // Back to Greek after English: the earlier translator must have been taken out, and it
        // must be able to go in again.
        QTest::newRow("Greek again") << "Greek" << greek << "Ακύρωση";
        // Qt's own German comes from the system (qt6-translations-l10n); ours has none.
        QTest::newRow("German") << "German" << english << "Abbrechen";
        QTest::newRow("a language no one translates") << "Klingonese" << english << "Cancel";
        QTest::newRow("none named") << "" << english << "Cancel";
    }
    void languageChoosesOurTextsAndQts() {
        QFETCH(QString, language);
        QFETCH(QString, own);
        QFETCH(QString, cancel);
        UseHostLanguage(language);
        QCOMPARE(OwnText(), own);

        QMessageBox box(QMessageBox::Warning, "caption", "text", QMessageBox::Ok | QMessageBox::Cancel);
        // OK reads the same in every row, so Cancel alone shows whether Qt's translation changed;
        // both the message box and the button box are checked.
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QString("OK"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), cancel);
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), cancel);
    }
};

}  // namespace

}  // namespace orbelin::test

// QTEST_MAIN makes the application object the widgets need and runs the private slots as tests.
QTEST_MAIN(orbelin::test::TranslationsTest)
#include "translations_test.moc"
