#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "slice_progress.h"

class QProgressDialog;
class QTimer;
class QWidget;

namespace orbelin {

// Long work on the one thread: a zero-interval timer runs it in slices of a
// few tens of milliseconds from the event loop, so that the window stays live
// and Cancel answers. Work that goes on for a while shows its progress.
class SlicedRun : public QObject {
    Q_OBJECT

public:
    struct Work {
        // One bounded piece of the work; false once the work is over,
        // whether it ended well or not.
        std::function<bool()> Step;
        // How much is done, 0 to 1.
        std::function<double()> Done;
        // After the last step, with the timer and the progress gone.
        std::function<void()> Finished;
        // Cancel, Esc or the close of the progress dialog, likewise.
        std::function<void()> Cancelled;
    };

    // The progress dialog is owner's; the run itself is parent's child, or
    // owner's when there is no parent.
    explicit SlicedRun(QWidget* owner, QObject* parent = nullptr);

    // How long work goes on before its progress comes up.
    void SetProgressDelay(int milliseconds) { mProgress.SetDelay(milliseconds); }
    QProgressDialog* Progress() const { return mProgress.Dialog(); }
    bool Running() const;

    // Runs the first slice now, so that short work ends before Start returns.
    // The progress shows caption and label; its Cancel says cancelText, or
    // the standard Cancel in the user's language when that is empty.
    void Start(const QString& caption, const QString& label, Work work, const QString& cancelText = {});
    // Ends the work here, telling no one.
    void Stop();

private:
    void RunSlice();
    void Cancel();

    QTimer* mTimer;
    SliceProgress mProgress;
    Work mWork;
};

}  // namespace orbelin
