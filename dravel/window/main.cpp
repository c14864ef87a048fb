#include <QApplication>
#include <QDir>

#include "fonts.h"
#include "main_form.h"
#include "single_instance.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    orbelin::SingleInstance instance("dravel");
    if (!instance.Acquired()) return 0;
    orbelin::InstallFontFallbacks();

    // The folder in the system's own form: the hand-off paths and the messages
    // that name them are built from it.
    dravel::MainForm form(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    QObject::connect(&form, &dravel::MainForm::Ended, &app, [&](int code) {
        form.hide();
        QCoreApplication::exit(code);
    });
    form.show();
    // Without a window manager nothing activates a shown window.
    form.activateWindow();
    return app.exec();
}
