#include <QApplication>
#include <QDir>
#include <QLocale>

#include "fonts.h"
#include "mainform.h"
#include "translations.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    orbelin::InstallFontFallbacks();
    // Faq reads no language file: its few texts beyond its own follow the system's language.
    orbelin::UseHostLanguage(QLocale::languageToString(QLocale::system().language()));
    faq::Mainform form(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    form.show();
    return app.exec();
}
