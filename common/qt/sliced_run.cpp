#include "sliced_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace orbelin {

namespace {

// Long enough that the steps outweigh the trip through the event loop,
// short enough that a key or Cancel is answered at once.
constexpr int kSliceMilliseconds = 30;

}  // namespace

SlicedRun::SlicedRun(QWidget* owner, QObject* parent)
    : QObject(parent != nullptr ? parent : owner), mTimer(new QTimer(this)), mProgress(owner) {
    mTimer->setInterval(0);
    connect(mTimer, &QTimer::timeout, this, &SlicedRun::RunSlice);
}

bool SlicedRun::Running() const { return mTimer->isActive(); }

void SlicedRun::Start(const QString& caption, const QString& label, Work work, const QString& cancelText) {
    Stop();
    mWork = std::move(work);
    // Qt's own caption, from the texts our translations carry for it.
    const QString cancel = cancelText.isEmpty() ? QCoreApplication::translate("QPlatformTheme", "Cancel") : cancelText;
    mProgress.Begin(
        caption, label, [this] { Cancel(); }, cancel);
    mTimer->start();
    RunSlice();
}

void SlicedRun::Stop() {
    mTimer->stop();
    mProgress.End();
}

void SlicedRun::RunSlice() {
    if (!Running()) return;
    QElapsedTimer slice;
    slice.start();
    bool more = true;
    do {
        more = mWork.Step();
    } while (more && slice.elapsed() < kSliceMilliseconds);
    if (more) {
        mProgress.Update(mWork.Done());
        return;
    }
    Stop();
    // The callback may start new work, which replaces mWork.
    const Work ended = std::exchange(mWork, {});
    if (ended.Finished) ended.Finished();
}

void SlicedRun::Cancel() {
    if (!Running()) return;
    Stop();
    const Work ended = std::exchange(mWork, {});
    if (ended.Cancelled) ended.Cancelled();
}

}  // namespace orbelin
