#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <optional>

#include "test_files.h"

namespace orbelin::test {

// A host's install folder as the host lays it out for one program: the
// program's own folder inside (DRV, CMP), language.ini and the language file
// beside it, and input.txt in the program's folder where the program reads
// one. Everything goes with the fixture.
class HostFolder {
public:
    explicit HostFolder(const QString& programFolder) : mProgramFolder(programFolder) {
        if (!mDir.isValid() || !QDir(mDir.path()).mkpath(programFolder)) qFatal("cannot make a host folder");
    }
    // With the host's own language file of that name from languageFolder.
    HostFolder(const QString& programFolder, const QString& languageFolder, const QString& language)
        : HostFolder(programFolder) {
        UseHostLanguage(languageFolder, language);
    }

    QString Path(const QString& name) const { return mDir.filePath(name); }
    QString ProgramDir() const { return Path(mProgramFolder); }

    // Writes name (a path below the folder, its folders made) and returns its path.
    QString Write(const QString& name, const QByteArray& bytes) const {
        const QString path = Path(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }

    // language.ini naming language, and its file holding records.
    void UseLanguage(const QString& language, const QByteArray& records) const {
        Write(language + ".lng", records);
        Write("language.ini", "\"" + language.toUtf8() + "\"\r\n");
    }

    // The host's own language file of that name from folder, its first
    // records lines only when records is given.
    void UseHostLanguage(const QString& folder, const QString& language, std::optional<int> records = {}) const {
        QFile source(folder + "/" + language + ".lng");
        if (!source.open(QIODevice::ReadOnly)) qFatal("no language file %s", qPrintable(source.fileName()));
        QByteArray bytes = source.readAll();
        if (records) {
            const QList<QByteArray> lines = bytes.split('\n');
            if (lines.size() <= *records) qFatal("%s has no %d records", qPrintable(language), *records);
            bytes = lines.mid(0, *records).join('\n') + '\n';
        }
        UseLanguage(language, bytes);
    }

    // input.txt in the program's folder, naming target; rest follows on the line.
    void NameInput(const QString& target, const QByteArray& rest = {}) const {
        Write(mProgramFolder + "/input.txt", "\"" + QFile::encodeName(target) + "\"" + rest + "\r\n");
    }

private:
    QTemporaryDir mDir;
    QString mProgramFolder;
};

// The kinds of special file as test tables name them: "fifo", "socket",
// "device" (or a device's own path, such as "/dev/zero"), "folder".
inline SpecialKind SpecialKindNamed(const QString& name) {
    if (name == "fifo") return SpecialKind::Fifo;
    if (name == "socket") return SpecialKind::Socket;
    if (name == "folder" || name == "directory") return SpecialKind::Folder;
    return SpecialKind::Device;
}

}  // namespace orbelin::test
