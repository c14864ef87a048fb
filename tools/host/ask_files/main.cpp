// orbelin-ask-files: the host stand-in's dialogs when a menu entry starts it,
// in the host's language (Qt's standard buttons among them).
//   orbelin-ask-files one|many LANGUAGE TITLE   the chosen paths on standard
//                                                output, each ending in NUL;
//                                                status 1 when none is chosen
//   orbelin-ask-files error LANGUAGE TEXT       a critical message
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <cstdio>

#include "translations.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 4) {
        std::fputs("usage: orbelin-ask-files one|many LANGUAGE TITLE | orbelin-ask-files error LANGUAGE TEXT\n",
                   stderr);
        return 2;
    }
    const QString& mode = args[1];
    orbelin::UseHostLanguage(args[2]);
    if (mode == "error") {
        QMessageBox::critical(nullptr, "Orbelin", args[3]);
        return 0;
    }
    QStringList paths;
    if (mode == "one") {
        const QString path = QFileDialog::getOpenFileName(nullptr, args[3]);
        if (!path.isEmpty()) paths.append(path);
    } else if (mode == "many") {
        paths = QFileDialog::getOpenFileNames(nullptr, args[3]);
    } else {
        std::fputs("orbelin-ask-files: one, many or error\n", stderr);
        return 2;
    }
    for (const QString& path : paths) {
        const QByteArray bytes = QFile::encodeName(path);
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()) + 1, stdout);
    }
    return paths.isEmpty() ? 1 : 0;
}
