#include "fonts.h"
#include "mainform.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    orbelin::InstallFontFallbacks();
    orbelin::Mainform form(QCoreApplication::applicationDirPath());
    form.show();
    return app.exec();
}
