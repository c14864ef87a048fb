#include <QApplication>

#include "fonts.h"
#include "mainform.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    orbelin::InstallFontFallbacks();
    faq::Mainform form(QCoreApplication::applicationDirPath());
    form.show();
    return app.exec();
}
