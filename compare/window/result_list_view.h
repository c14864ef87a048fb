#pragma once

#include <QAbstractScrollArea>

class QAbstractItemModel;

// A list of equal-height text rows over a model. Only the rows in sight are
// asked for and drawn, and nothing is kept per row, so a list of any length
// the model can count opens at once (the item views lay out every row).
class ResultListView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit ResultListView(QWidget* parent = nullptr);

    void SetModel(QAbstractItemModel* model);
    QAbstractItemModel* Model() const { return mModel; }

    int CurrentRow() const { return mCurrentRow; }
    // Any row number, clamped to the rows there are.
    void SetCurrentRow(qint64 row);
    int TopRow() const;
    int RowHeight() const;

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

private:
    int RowCount() const;
    int RowsInSight() const;
    QString RowText(int row) const;
    void UpdateScrollRanges();

    QAbstractItemModel* mModel = nullptr;
    int mCurrentRow = -1;
    int mContentWidth = 0;
};
