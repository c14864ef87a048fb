#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "byte_finder.h"
#include "sliced_run.h"

class QProgressDialog;
class QWidget;

namespace dravel {

// Ctrl+F and F3 of the listing window: asks what to find and finds it in the
// file forward from a start, in slices from the event loop, so that a search
// through a large file leaves the window live and can be cancelled. A match
// is announced by Found. At the end of the data without a match it offers to
// go on from the start of the file up to where it began; no match at all gets
// a message, and nothing else changes.
class FindRunner : public QObject {
    Q_OBJECT

public:
    explicit FindRunner(QWidget* window);
    ~FindRunner() override;

    // Asks what to find (the last search shown), then finds it from start
    // within the file's first length bytes.
    void Ask(const std::string& path, std::uint64_t length, std::uint64_t start);
    // The last search again from start; asks first when there was none.
    void Next(const std::string& path, std::uint64_t length, std::uint64_t start);

    bool Running() const { return mFinder != nullptr; }

    // How long a search goes before it shows its progress, and how many bytes
    // one step of a slice looks at.
    void SetProgressDelay(int milliseconds) { mSlices->SetProgressDelay(milliseconds); }
    void SetStepBytes(std::uint64_t bytes) { mStepBytes = bytes; }
    QProgressDialog* Progress() const { return mSlices->Progress(); }

signals:
    void Found(std::uint32_t offset);
    // A search ended: found, not found, cancelled or stopped by a failure.
    void Ended();

private:
    // From mStart to the end of the data, or, wrapped, from the start of the
    // file to a match that begins before mStart.
    void Run(bool wrapped);
    void Finish();
    QString Quoted() const { return tr("\"%1\"").arg(mText); }

    QWidget* mWindow;
    QString mText;
    bool mAsText = false;
    std::optional<FindPattern> mPattern;
    std::string mPath;
    std::uint64_t mLength = 0;
    std::uint64_t mStart = 0;
    bool mWrapped = false;
    std::unique_ptr<ByteFinder> mFinder;
    orbelin::SlicedRun* mSlices;
    std::uint64_t mStepBytes = std::uint64_t{8} << 20;
};

}  // namespace dravel
