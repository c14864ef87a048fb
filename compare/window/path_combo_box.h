#pragma once

#include <QComboBox>

namespace compare {

class PathItemDelegate;

// A choice-only list of file paths. A path too long for the box or for the
// open list is cut in the middle, so the file name at its end stays in
// sight; only the drawing is cut: the item texts stay whole, and every path
// shows whole as a tooltip. The open list widens to the longest path the
// screen can hold.
class PathComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit PathComboBox(QWidget* parent = nullptr);

    // The text drawn in the closed box for the current entry.
    QString ShownText() const;
    // The text drawn for entry row in the open list, at the list's width.
    QString ShownItemText(int row) const;
    // The width the open list asks for: the longest entry, within the screen.
    int PopupWidth() const;

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString ShownText(const QStyleOptionComboBox& option) const;

    PathItemDelegate* mDelegate = nullptr;
};

}  // namespace compare
