#include <QApplication>
#include <QDir>

#include "fonts.h"
#include "mainform.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    orbelin::InstallFontFallbacks();
    faq::Mainform form(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    form.show();
    return app.exec();
}
