#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace orbelin {

// A per-user lock held for the life of the program. A lock left by a copy
// that crashed is taken over, since its process no longer runs.
class SingleInstance {
public:
    explicit SingleInstance(const QString& programName);
    ~SingleInstance();

    // False when another copy of the program holds the lock.
    bool Acquired() const { return mAcquired; }

private:
    std::unique_ptr<QLockFile> mLock;
    bool mAcquired = false;
};

}  // namespace orbelin
