#include "single_instance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace orbelin {

SingleInstance::SingleInstance(const QString& programName) {
    // A folder of the user's own: the runtime folder, which Windows does not
    // have (Qt gives the home folder there); its temporary folder is per user.
#ifdef Q_OS_WIN
    QString dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
#else
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#endif
    if (dir.isEmpty()) dir = QDir::tempPath();
    QDir().mkpath(dir);
    mLock = std::make_unique<QLockFile>(QDir(dir).filePath("orbelin-" + programName + ".lock"));
    // Never stale by age: only a lock whose process is gone is taken over.
    mLock->setStaleLockTime(0);
    mAcquired = mLock->tryLock(0);
}

SingleInstance::~SingleInstance() = default;

}  // namespace orbelin
