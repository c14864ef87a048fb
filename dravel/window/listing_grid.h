#pragma once

#include <QTableView>

// The listing grid: letters typed on it are commands, never a search.
class ListingGrid : public QTableView {
    Q_OBJECT

public:
    explicit ListingGrid(QWidget* parent = nullptr);

    void keyboardSearch(const QString&) override {}

signals:
    void CharTyped(QChar character);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
