/*
 * Draws the results list straight from a model, asking only for the rows in sight, so a list of
 * any length scrolls without an item per row. The vertical scroll bar's value is the top row, and
 * RowRect and RowAt convert between rows and viewport pixels using RowHeight. The selection is
 * kept as mAnchor and mExtent and is moved by MoveCurrent in response to keys and the mouse. The
 * accessible table and copying both read it, and copying goes through the model's LineTextSource
 * when the model has one.
 */
#include "result_list_view.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "line_text_source.h"
#include "message_box.h"
#include "result_list_accessible.h"

namespace compare {

namespace {

constexpr int kMargin = 2;

}  // namespace

ResultListView::ResultListView(QWidget* parent) : QAbstractScrollArea(parent) {
    // The function-local static installs the factory only once per process, for the first view
    // built, so later views add no second copy.
    static const bool kFactoryInstalled = [] {
        QAccessible::installFactory(ResultListAccessibleFactory);
        return true;
    }();
    Q_UNUSED(kFactoryInstalled);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(fontMetrics().averageCharWidth());
}

void ResultListView::SetModel(QAbstractItemModel* model) {
    mModel = model;
    // A new model starts with its first row current and selected, or with -1 when it has no rows.
    mCurrentRow = RowCount() > 0 ? 0 : -1;
    mAnchor = mExtent = mCurrentRow;
    // Result lines all have one width; only the closing lines (a path) can
    // be wider, and they are the last rows.
    mContentWidth = 0;
    const int rows = RowCount();
    // For example, 50 rows measure rows 0, 47, 48 and 49; with 2 rows the negative number is
    // skipped and rows 0, 0 and 1 are measured.
    for (int row : {0, rows - 3, rows - 2, rows - 1}) {
        if (row >= 0 && row < rows)
            mContentWidth = std::max(mContentWidth, fontMetrics().horizontalAdvance(RowText(row)) + 2 * kMargin);
    }
    UpdateScrollRanges();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

int ResultListView::RowCount() const { return mModel != nullptr ? mModel->rowCount() : 0; }

int ResultListView::RowHeight() const { return fontMetrics().height() + 1; }

int ResultListView::RowsInSight() const { return std::max(1, viewport()->height() / RowHeight()); }

int ResultListView::TopRow() const { return verticalScrollBar()->value(); }

QString ResultListView::RowText(int row) const {
    if (mModel == nullptr) return {};
    return mModel->data(mModel->index(row, 0), Qt::DisplayRole).toString();
}

// The vertical bar counts rows, not pixels, so its int range covers any
// row count the model can report.
void ResultListView::UpdateScrollRanges() {
    const int rowsInSight = RowsInSight();
    // For example, 1000 rows with 20 in sight give a range of 0 to 980, so the last page fills the
    // viewport rather than scrolling past the end.
    verticalScrollBar()->setRange(0, std::max(0, RowCount() - rowsInSight));
    verticalScrollBar()->setPageStep(rowsInSight);
    horizontalScrollBar()->setRange(0, std::max(0, mContentWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

QRect ResultListView::RowRect(qint64 row) const {
    if (row < TopRow() || row >= RowCount()) return {};
    // The product is taken in qint64 so that a row far below the top cannot overflow int before
    // the height check rejects it.
    const qint64 top = (row - TopRow()) * RowHeight();
    if (top >= viewport()->height()) return {};
    return QRect(0, static_cast<int>(top), viewport()->width(), RowHeight());
}

qint64 ResultListView::RowAt(int y) const {
    if (y < 0 || y >= viewport()->height()) return -1;
    // For example, a top row of 40, a row height of 17 and y of 60 give row 43.
    const qint64 row = qint64{TopRow()} + y / RowHeight();
    return row < RowCount() ? row : -1;
}

void ResultListView::SetCurrentRow(qint64 row) { MoveCurrent(row, false); }

void ResultListView::MoveCurrent(qint64 row, bool extend) {
    const int rows = RowCount();
    if (rows == 0) return;
    // Clamping keeps Up on row 0, or PageDown near the end, inside the list.
    mCurrentRow = static_cast<int>(std::clamp<qint64>(row, 0, rows - 1));
    // Without Shift, or with no anchor yet, the selection collapses to the new row; with Shift,
    // the anchor stays put and the extent follows.
    if (!extend || mAnchor < 0) mAnchor = mCurrentRow;
    mExtent = mCurrentRow;
    // The list scrolls only as far as needed: a row above the top becomes the top row, and a row
    // below the view becomes the last row in sight.
    if (mCurrentRow < TopRow()) {
        verticalScrollBar()->setValue(mCurrentRow);
    } else if (mCurrentRow >= TopRow() + RowsInSight()) {
        verticalScrollBar()->setValue(mCurrentRow - RowsInSight() + 1);
    }
    viewport()->update();
}

// The current row stays where it is, so the list does not jump to its end.
void ResultListView::SelectAll() {
    const int rows = RowCount();
    if (rows == 0) return;
    mAnchor = 0;
    mExtent = rows - 1;
    viewport()->update();
}

void ResultListView::CopySelection() {
    const auto* source = dynamic_cast<const LineTextSource*>(mModel);
    if (source == nullptr || SelectionFirst() < 0) return;
    const auto first = static_cast<int>(SelectionFirst());
    const auto last = static_cast<int>(SelectionLast());
    // Decided from the count alone: a refusal builds no text.
    if (source->TextBound(first, last) > kCopyLimit) {
        const qint64 lines = qint64{last} - first + 1;
        // Shifting kCopyLimit right by 20 expresses the byte limit in whole MiB.
        orbelin::ShowMessage(window(), QMessageBox::Warning, window()->windowTitle(),
                             tr("%1 lines are selected, more than can be copied at once: a copy holds at most %2 "
                                "MiB of text. Select fewer lines and copy them in parts.")
                                 .arg(lines)
                                 .arg(kCopyLimit >> 20));
        return;
    }
    QGuiApplication::clipboard()->setText(QString::fromUtf8(source->Text(first, last)));
}

void ResultListView::paintEvent(QPaintEvent*) {
    if (mModel == nullptr) return;
    QPainter painter(viewport());
    const int left = kMargin - horizontalScrollBar()->value();
    const int ascent = fontMetrics().ascent();
    // The loop ends when RowRect returns empty, which happens past the last row or below the
    // bottom of the viewport.
    for (qint64 row = TopRow();; ++row) {
        const QRect place = RowRect(row);
        if (place.isEmpty()) break;
        if (IsSelected(row)) {
            painter.fillRect(place, palette().brush(QPalette::Highlight));
            painter.setPen(palette().color(QPalette::HighlightedText));
        } else {
            painter.setPen(palette().color(QPalette::Text));
        }
        // drawText places text by its baseline, which is why the ascent is added to the row's top.
        painter.drawText(left, place.top() + ascent, RowText(static_cast<int>(row)));
    }
}

void ResultListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRanges();
}

// Every other key, Esc and typed characters among them, goes on to the window.
void ResultListView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
    } else if (event->matches(QKeySequence::Copy)) {
        CopySelection();
    } else {
        const qint64 page = RowsInSight();
        const bool extend = event->modifiers().testFlag(Qt::ShiftModifier);
        switch (event->key()) {
            case Qt::Key_Up: MoveCurrent(qint64{mCurrentRow} - 1, extend); break;
            case Qt::Key_Down: MoveCurrent(qint64{mCurrentRow} + 1, extend); break;
            // PageUp and PageDown move by one viewport of rows, and MoveCurrent clamps a move past
            // either end.
            case Qt::Key_PageUp: MoveCurrent(mCurrentRow - page, extend); break;
            case Qt::Key_PageDown: MoveCurrent(mCurrentRow + page, extend); break;
            case Qt::Key_Home: MoveCurrent(0, extend); break;
            case Qt::Key_End: MoveCurrent(RowCount() - 1, extend); break;
            // Keys not handled here return before accept, so the base class and then the window
            // get them.
            default: QAbstractScrollArea::keyPressEvent(event); return;
        }
    }
    event->accept();
}

void ResultListView::mousePressEvent(QMouseEvent* event) {
    const qint64 row = RowAt(event->position().toPoint().y());
    // A click below the last row leaves the current row and the selection as they were.
    if (row >= 0) MoveCurrent(row, event->modifiers().testFlag(Qt::ShiftModifier));
}

// Dragging extends the selection over the rows in sight.
void ResultListView::mouseMoveEvent(QMouseEvent* event) {
    if (!event->buttons().testFlag(Qt::LeftButton)) return;
    // Clamping keeps a drag above or below the viewport on the first or last row in sight; when
    // the list is shorter than the viewport, RowAt gives -1 there and the last row is taken
    // instead.
    const int y = std::clamp(event->position().toPoint().y(), 0, viewport()->height() - 1);
    qint64 row = RowAt(y);
    if (row < 0) row = RowCount() - 1;
    MoveCurrent(row, true);
}

}  // namespace compare
