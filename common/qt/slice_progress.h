#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <functional>

class QWidget;

namespace orbelin {

// The progress of long work that runs in slices from the event loop: a
// dialog with a bar and Cancel that comes up only once the work has gone on
// for a while, so that short work shows nothing. Its bar is set directly:
// the dialog's own setValue would run the event loop from inside a slice.
class SliceProgress {
public:
    explicit SliceProgress(QWidget* owner) : mOwner(owner) {}
    ~SliceProgress();
    SliceProgress(const SliceProgress&) = delete;
    SliceProgress& operator=(const SliceProgress&) = delete;

    // How long work goes on before the dialog comes up.
    void SetDelay(int milliseconds) { mDelay = milliseconds; }

    // New work begins now. The label's lines are each cut in the middle to
    // half the screen, so that long paths keep their file names and the
    // dialog stays within the screen. onCancel runs on Cancel, Esc or the
    // dialog's close. An empty cancelText leaves Qt's own caption on Cancel.
    void Begin(const QString& caption, const QString& label, std::function<void()> onCancel,
               const QString& cancelText = {});
    // After a slice: brings the dialog up once the delay has passed, and
    // shows done (0 to 1) of the work.
    void Update(double done);
    // The work is over: the dialog goes.
    void End();

    QProgressDialog* Dialog() const { return mDialog.data(); }

private:
    QWidget* mOwner;
    int mDelay = 500;
    QElapsedTimer mClock;
    QString mCaption;
    QString mLabel;
    QString mCancelText;
    std::function<void()> mOnCancel;
    QPointer<QProgressDialog> mDialog;
};

}  // namespace orbelin
