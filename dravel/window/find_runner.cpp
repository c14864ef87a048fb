/*
 * Runs a byte search for the listing window. Ask opens FindDialog seeded with the last query,
 * keeps what was accepted and passes on to Next, which records the file, its length and the start,
 * then calls Run. Run makes a ByteFinder over a range and hands SlicedRun a step, a progress
 * fraction and callbacks for finishing and cancelling, so the search moves on in slices. Finish
 * reads the finder's status and either emits Found, shows a message, or offers a wrapped second
 * run; every path but the wrapped rerun emits Ended. Running is true exactly while mFinder is
 * held.
 */
#include "find_runner.h"

#include <QMessageBox>
#include <QWidget>
#include <algorithm>

#include "find_dialog.h"
#include "hex_text.h"
#include "message_box.h"

namespace dravel {

FindRunner::FindRunner(QWidget* window)
    : QObject(window), mWindow(window), mSlices(new orbelin::SlicedRun(window, this)) {}

FindRunner::~FindRunner() = default;

void FindRunner::Ask(const std::string& path, std::uint64_t length, std::uint64_t start) {
    // While a search runs, no second dialog or search starts.
    if (Running()) return;
    FindDialog dialog(mWindow);
    dialog.SetQuery(mText, mAsText);
    if (dialog.exec() != QDialog::Accepted) return;
    mText = dialog.Text();
    mAsText = dialog.AsText();
    // Kept here so that Next can repeat the search without the dialog.
    mPattern = dialog.Pattern();
    Next(path, length, start);
}

void FindRunner::Next(const std::string& path, std::uint64_t length, std::uint64_t start) {
    if (Running()) return;
    if (!mPattern) {
        // With no pattern yet, Ask asks and, on OK, comes back to Next with one; on Cancel nothing
        // runs.
        Ask(path, length, start);
        return;
    }
    mPath = path;
    mLength = length;
    mStart = start;
    Run(false);
}

void FindRunner::Run(bool wrapped) {
    mWrapped = wrapped;
    mFinder = std::make_unique<ByteFinder>();
    orbelin::FileFailure failure;
    // Wrapped, a match may begin anywhere before the first search's start.
    const std::uint64_t limit = wrapped ? std::min(mLength, mStart + mPattern->Size() - 1) : mLength;
    // Example: start 100 and a 4-byte pattern give a wrapped limit of 103, so a match at 99 (bytes
    // 99 to 102) is found, while one at 100 was already covered by the first pass.
    mFinder->Start(mPath, *mPattern, wrapped ? 0 : mStart, limit, failure);
    orbelin::SlicedRun::Work work;
    // The slice goes on while Step, asked for mStepBytes bytes at a time, still reports Running.
    work.Step = [this] { return mFinder->Step(mStepBytes) == FindStatus::Running; };
    work.Done = [this] {
        // Progress is the bytes covered over the range; an empty range reads as done rather than
        // dividing by zero.
        const double span = static_cast<double>(mFinder->End() - mFinder->From());
        return span > 0 ? static_cast<double>(mFinder->Position() - mFinder->From()) / span : 1.0;
    };
    work.Finished = [this] { Finish(); };
    work.Cancelled = [this] {
        // Dropping the finder makes Running false; a cancel ends with Ended and no message.
        mFinder.reset();
        emit Ended();
    };
    mSlices->Start(tr("Find"), tr("Finding %1 in").arg(Quoted()) + "\n" + QString::fromStdString(mPath),
                   std::move(work));
}

void FindRunner::Finish() {
    // Moved out first, so Running is already false during the messages and Run(true) can make a
    // new finder.
    const std::unique_ptr<ByteFinder> finder = std::move(mFinder);
    const QString from = QString::fromStdString(orbelin::OffsetText(static_cast<std::uint32_t>(finder->From())));
    switch (finder->Status()) {
        case FindStatus::Found: emit Found(static_cast<std::uint32_t>(finder->Position())); break;
        case FindStatus::NotFound:
            if (mWrapped) {
                orbelin::ShowMessage(mWindow, QMessageBox::Information, tr("Find"),
                                     tr("%1 was not found in the file.").arg(Quoted()));
            } else if (mStart == 0) {
                orbelin::ShowMessage(mWindow, QMessageBox::Information, tr("Find"),
                                     tr("%1 was not found from offset %2 to the end of the file.").arg(Quoted(), from));
            } else if (orbelin::AskQuestion(
                           mWindow, tr("Find"),
                           tr("%1 was not found from offset %2 to the end of the file.").arg(Quoted(), from) + "\n\n" +
                               tr("Go on from the start of the file?"))) {
                Run(true);
                // No Ended here: the wrapped run emits it when it finishes.
                return;
            }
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

}  // namespace dravel
