/*
 * Turns a table view into a read-only listing whose keys and wheel become signals. Copy puts row
 * text on the clipboard. Paging keys and wheel notches emit PageKey, and Enter emits RowChosen. Up
 * or Down on an edge row emits StepKey, and printable characters or Escape emit CharTyped. Any
 * other key falls through to the table view. Column 0 is painted as a raised header section by a
 * local delegate. mWheelTurn carries partial notches from one wheel event to the next.
 */
#include "listing_grid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace dravel {

namespace {

// Draws the offset column as a fixed column in the header's style, its text
// placed as the other columns place theirs.
class HeaderStyleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws in two passes: the header section behind the cell, then the item text over it.
    // Selection, focus and hover are taken off the text so the column never looks selected, and it
    // is coloured as button text. With no widget style nothing is drawn.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style == nullptr) return;
        QStyleOptionHeader header;
        header.rect = option.rect;
        header.palette = option.palette;
        header.direction = option.direction;
        header.fontMetrics = option.fontMetrics;
        header.state = QStyle::State_Enabled | QStyle::State_Raised;
        // The styles may restore an empty clip on an unclipped painter; keep ours.
        painter->save();
        style->drawControl(QStyle::CE_HeaderSection, &header, painter, widget);
        painter->restore();

        QStyleOptionViewItem text(option);
        initStyleOption(&text, index);
        text.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
        text.backgroundBrush = Qt::NoBrush;
        text.palette.setColor(QPalette::Text, option.palette.color(QPalette::ButtonText));
        style->drawControl(QStyle::CE_ItemViewItem, &text, painter, widget);
    }
};

}  // namespace

ListingGrid::ListingGrid(QWidget* parent) : QTableView(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setItemDelegateForColumn(0, new HeaderStyleDelegate(this));
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { emit RowChosen(index.row()); });
}

QString ListingGrid::RowsText() const {
    const QAbstractItemModel* rows = model();
    if (rows == nullptr) return {};
    const int rowCount = rows->rowCount();
    const int columnCount = rows->columnCount();
    const QItemSelectionModel* selection = selectionModel();
    // With whole-row selection a selected row shows up in selectedRows, so an empty list means
    // nothing is selected and every row is copied.
    const bool wholePage = selection->selectedRows().isEmpty();
    QString text;
    for (int row = 0; row < rowCount; ++row) {
        if (!wholePage && !selection->isRowSelected(row)) continue;
        for (int column = 0; column < columnCount; ++column) {
            if (column > 0) text += u'\t';
            text += rows->index(row, column).data().toString();
        }
        text += u'\n';
    }
    return text;
}

void ListingGrid::keyPressEvent(QKeyEvent* event) {
    // The view would copy the current cell alone.
    if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(RowsText());
        event->accept();
        return;
    }
    // The keypad flag is dropped so the keypad's Enter, PageUp and arrows count as unmodified
    // keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            if (modifiers == Qt::NoModifier) {
                emit PageKey(event->key());
                event->accept();
                return;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (modifiers == Qt::NoModifier) {
                if (currentIndex().isValid()) emit RowChosen(currentIndex().row());
                event->accept();
                return;
            }
            break;
        case Qt::Key_Down:
        case Qt::Key_Up:
            // Only at the edge: with 20 rows, Down emits only on row 19 and Up only on row 0.
            // Elsewhere the view moves the current row itself.
            if (modifiers == Qt::NoModifier && currentIndex().isValid() &&
                currentIndex().row() == (event->key() == Qt::Key_Down ? model()->rowCount() - 1 : 0)) {
                emit StepKey(event->key());
                event->accept();
                return;
            }
            break;
        default: break;
    }
    const QString text = event->text();
    // Shift is allowed, so a shifted letter arrives as typed. Ctrl, Alt and Meta combinations go
    // on to the view. Code 27 lets Escape through as a character.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && text.size() == 1 && (text[0].isPrint() || text[0].unicode() == 27)) {
        emit CharTyped(text[0]);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ListingGrid::wheelEvent(QWheelEvent* event) {
    const int turn = event->angleDelta().y();
    if (turn == 0) {
        QTableView::wheelEvent(event);
        return;
    }
    // A change of direction drops what was gathered the other way. With 120 to a notch, a touchpad
    // sending 40 three times pages once and leaves 0. A single 200 pages once and keeps 80.
    if ((turn > 0) != (mWheelTurn > 0)) mWheelTurn = 0;
    mWheelTurn += turn;
    // A notch a page: away from the user back, towards the user on.
    for (; mWheelTurn >= QWheelEvent::DefaultDeltasPerStep; mWheelTurn -= QWheelEvent::DefaultDeltasPerStep) {
        emit PageKey(Qt::Key_PageUp);
    }
    for (; mWheelTurn <= -QWheelEvent::DefaultDeltasPerStep; mWheelTurn += QWheelEvent::DefaultDeltasPerStep) {
        emit PageKey(Qt::Key_PageDown);
    }
    // The event is accepted even when less than a notch is gathered, so the view never scrolls by
    // itself. Only a zero vertical turn reaches the view.
    event->accept();
}

}  // namespace dravel
