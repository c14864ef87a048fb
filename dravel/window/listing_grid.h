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
    // PageUp, PageDown, Home or End with no modifier.
    void PageKey(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace dravel
