/*
 * Shows delayed progress for sliced work: Begin stores the texts and starts the clock, each Update
 * checks the clock and, once the delay has passed, builds a window-modal QProgressDialog before
 * setting its bar, and End removes the dialog. The dialog is built lazily, so work that ends
 * before the delay never shows one. mDialog is a QPointer, so it becomes null if Qt deletes the
 * dialog first.
 */
#include "slice_progress.h"

#include <QProgressBar>
#include <QScreen>
#include <QStringList>
#include <QWidget>

namespace orbelin {

namespace {

// The bar runs from 0 to 1000, so done 0.4567 shows as 456.
constexpr int kProgressSteps = 1000;

QString ElidedLabel(const QString& label, const QWidget& dialog) {
    const QScreen* screen = dialog.screen();
    // Falls back to 480 pixels when the dialog has no screen.
    const int width = screen != nullptr ? screen->availableGeometry().width() / 2 : 480;
    QStringList lines = label.split('\n');
    for (QString& line : lines) line = dialog.fontMetrics().elidedText(line, Qt::ElideMiddle, width);
    return lines.join('\n');
}

}  // namespace

SliceProgress::~SliceProgress() {
    if (mDialog) delete mDialog.data();
}

void SliceProgress::Begin(const QString& caption, const QString& label, std::function<void()> onCancel,
                          const QString& cancelText) {
    End();
    mCaption = caption;
    mLabel = label;
    mCancelText = cancelText;
    mOnCancel = std::move(onCancel);
    mClock.start();
}

void SliceProgress::Update(double done) {
    if (!mDialog && mClock.isValid() && mClock.elapsed() >= mDelay) {
        mDialog = new QProgressDialog(mOwner);
        mDialog->setObjectName("Progress");
        mDialog->setWindowTitle(mCaption);
        mDialog->setLabelText(ElidedLabel(mLabel, *mDialog));
        if (!mCancelText.isEmpty()) mDialog->setCancelButtonText(mCancelText);
        auto* bar = new QProgressBar(mDialog);
        bar->setObjectName("ProgressBar");
        mDialog->setBar(bar);
        mDialog->setRange(0, kProgressSteps);
        // The dialog neither closes nor resets at the maximum; only End removes it.
        mDialog->setAutoClose(false);
        mDialog->setAutoReset(false);
        mDialog->setWindowModality(Qt::WindowModal);
        const auto cancel = [this] {
            if (mOnCancel) mOnCancel();
        };
        QObject::connect(mDialog, &QProgressDialog::canceled, mDialog, cancel);
        QObject::connect(mDialog, &QDialog::rejected, mDialog, cancel);
        mDialog->show();
    }
    if (mDialog) {
        if (auto* bar = mDialog->findChild<QProgressBar*>("ProgressBar")) {
            bar->setValue(static_cast<int>(done * kProgressSteps));
        }
    }
}

void SliceProgress::End() {
    mClock.invalidate();
    if (mDialog) {
        mDialog->hide();
        // deleteLater rather than delete, because End can run inside the dialog's own canceled
        // signal through onCancel.
        mDialog->deleteLater();
        mDialog = nullptr;
    }
}

}  // namespace orbelin
