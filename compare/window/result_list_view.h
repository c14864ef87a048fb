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
    void SetCurrentRow(int row);
    int TopRow() const;
    int RowHeight() const;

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
