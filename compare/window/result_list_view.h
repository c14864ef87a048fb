#pragma once

#include <QAbstractScrollArea>
#include <algorithm>

class QAbstractItemModel;

namespace compare {

// A list of equal-height text rows over a model. Only the rows in sight are
// asked for and drawn, and nothing is kept per row, so a list of any length
// the model can count opens at once (the item views lay out every row). The
// selection is one range of rows, from an anchor to an extent.
class ResultListView : public QAbstractScrollArea {
    Q_OBJECT

public:
    // The most text one copy puts on the clipboard.
    static constexpr qint64 kCopyLimit = qint64{64} << 20;

    explicit ResultListView(QWidget* parent = nullptr);

    void SetModel(QAbstractItemModel* model);
    QAbstractItemModel* Model() const { return mModel; }
    // 0 and an empty text without a model.
    int RowCount() const;
    QString RowText(int row) const;

    int CurrentRow() const { return mCurrentRow; }
    // Any row number, clamped to the rows there are; the selection becomes
    // that row alone.
    void SetCurrentRow(qint64 row);
    int TopRow() const;
    int RowHeight() const;

    // The selected rows, first to last; -1 for both when there are none.
    qint64 SelectionFirst() const { return std::min(mAnchor, mExtent); }
    qint64 SelectionLast() const { return std::max(mAnchor, mExtent); }
    bool IsSelected(qint64 row) const { return row >= 0 && row >= SelectionFirst() && row <= SelectionLast(); }
    void SelectAll();
    // Puts the selected rows on the clipboard as shown, one a line, when the
    // model can give them as one text (a LineTextSource) within kCopyLimit;
    // past the limit it says so and copies nothing.
    void CopySelection();

    // Where the row lies in the viewport, empty when it is out of sight;
    // worked out in 64 bits, as a row's distance from the top row in pixels
    // outgrows an int long before its number does.
    QRect RowRect(qint64 row) const;
    // The row drawn at height y of the viewport, or -1 where there is none.
    qint64 RowAt(int y) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int RowsInSight() const;
    void UpdateScrollRanges();
    // Moves the current row; extend keeps the anchor, else the selection
    // starts afresh at the new row.
    void MoveCurrent(qint64 row, bool extend);

    QAbstractItemModel* mModel = nullptr;
    int mCurrentRow = -1;
    qint64 mAnchor = -1;
    qint64 mExtent = -1;
    int mContentWidth = 0;
};

}  // namespace compare
