#pragma once

#include <QTableView>

namespace dravel {

// The listing grid: letters typed on it are commands, never a search. Whole
// rows are selected and copied as text.
class ListingGrid : public QTableView {
    Q_OBJECT

public:
    explicit ListingGrid(QWidget* parent = nullptr);

    void keyboardSearch(const QString&) override {}

    // The selected rows, or every row when none is selected: one line each,
    // the columns separated by tabs.
    QString RowsText() const;

signals:
    void CharTyped(QChar character);
    // PageUp, PageDown, Home or End with no modifier; the wheel pages as they do.
    void PageKey(int key);
    // Enter on a row, or a double-click.
    void RowChosen(int row);
    // Down on the last row or Up on the first, with no modifier: the listing
    // is to move on or back by a row.
    void StepKey(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Wheel turns not yet paged: a touchpad sends a notch in many small steps.
    int mWheelTurn = 0;
};

}  // namespace dravel
