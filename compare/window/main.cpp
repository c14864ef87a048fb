#include <QApplication>
#include <QDir>

#include "fonts.h"
#include "frm_main.h"
#include "single_instance.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    orbelin::InstallFontFallbacks();
    // A second copy ends before it shows anything.
    const orbelin::SingleInstance instance("compare");
    if (!instance.Acquired()) return 0;

    // The folder in the system's own form: the hand-off paths and the messages
    // that name them are built from it.
    compare::FrmMain form(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    QObject::connect(&form, &compare::FrmMain::EndRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (!form.Load()) return 1;
    form.show();
    return app.exec();
}
