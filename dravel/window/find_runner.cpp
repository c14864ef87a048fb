#include "find_runner.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "find_dialog.h"
#include "hex_text.h"
#include "message_box.h"

namespace dravel {

namespace {

constexpr int kSliceMilliseconds = 30;

}  // namespace

FindRunner::FindRunner(QWidget* window) : QObject(window), mWindow(window), mProgress(window) {
    mTimer = new QTimer(this);
    mTimer->setInterval(0);
    connect(mTimer, &QTimer::timeout, this, &FindRunner::RunSlice);
}

FindRunner::~FindRunner() = default;

void FindRunner::Ask(const std::string& path, std::uint64_t length, std::uint64_t start) {
    if (Running()) return;
    FindDialog dialog(mWindow);
    dialog.SetQuery(mText, mAsText);
    if (dialog.exec() != QDialog::Accepted) return;
    mText = dialog.Text();
    mAsText = dialog.AsText();
    mPattern = dialog.Pattern();
    Run(path, length, start);
}

void FindRunner::Next(const std::string& path, std::uint64_t length, std::uint64_t start) {
    if (Running()) return;
    if (!mPattern) {
        Ask(path, length, start);
        return;
    }
    Run(path, length, start);
}

void FindRunner::Run(const std::string& path, std::uint64_t length, std::uint64_t start) {
    mFinder = std::make_unique<ByteFinder>();
    orbelin::FileFailure failure;
    mFinder->Start(path, *mPattern, start, length, failure);
    mProgress.Begin(tr("Find"), tr("Finding %1 in").arg(mText) + "\n" + QString::fromStdString(path),
                    [this] { Cancel(); });
    // A short search ends within this first slice.
    mTimer->start();
    RunSlice();
}

void FindRunner::RunSlice() {
    if (!mFinder) return;
    QElapsedTimer slice;
    slice.start();
    FindStatus status = mFinder->Status();
    while (status == FindStatus::Running) {
        status = mFinder->Step(mStepBytes);
        if (slice.elapsed() >= kSliceMilliseconds) break;
    }
    if (status == FindStatus::Running) {
        const double span = static_cast<double>(mFinder->End() - mFinder->From());
        mProgress.Update(span > 0 ? static_cast<double>(mFinder->Position() - mFinder->From()) / span : 1.0);
        return;
    }

    const std::unique_ptr<ByteFinder> finder = std::move(mFinder);
    Finish();
    switch (status) {
        case FindStatus::Found: emit Found(static_cast<std::uint32_t>(finder->MatchOffset())); break;
        case FindStatus::NotFound:
            orbelin::ShowMessage(mWindow, QMessageBox::Information, tr("Find"),
                                 tr("%1 was not found from offset %2 to the end of the file.")
                                     .arg(mText, QString::fromStdString(
                                                     orbelin::OffsetText(static_cast<std::uint32_t>(finder->From())))));
            break;
        case FindStatus::FileError:
            orbelin::ShowMessage(mWindow, QMessageBox::Critical, tr("Find"),
                                 tr("The file could not be read.") + "\n\n" +
                                     QString::fromStdString(finder->Failure().Path) + "\n" +
                                     QString::fromStdString(finder->Failure().Reason));
            break;
        case FindStatus::Running: break;
    }
    emit Ended();
}

void FindRunner::Cancel() {
    if (!mFinder) return;
    mFinder.reset();
    Finish();
    emit Ended();
}

void FindRunner::Finish() {
    mTimer->stop();
    mProgress.End();
}

}  // namespace dravel
