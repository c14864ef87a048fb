#include "single_instance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace orbelin {

SingleInstance::SingleInstance(const QString& programName) {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    QDir().mkpath(dir);
    mLock = std::make_unique<QLockFile>(dir + "/orbelin-" + programName + ".lock");
    // Never stale by age: only a lock whose process is gone is taken over.
    mLock->setStaleLockTime(0);
    mAcquired = mLock->tryLock(0);
}

SingleInstance::~SingleInstance() = default;

}  // namespace orbelin
