/*
 * Exposes ResultListView to assistive tools as a one-column table whose rows are the view's lines.
 * The view installs ResultListAccessibleFactory, which creates a ResultListAccessible for it. That
 * table creates a ResultLineCell only when a tool asks for that row, registers it and caches its
 * id by row, so a tool gets the same interface for a row each time. Cells hold only a row number
 * and read text, geometry and selection from the view on each call. The table deletes every cached
 * cell when it is destroyed.
 */
#include "result_list_accessible.h"

#include <QAbstractItemModel>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <algorithm>

#include "result_list_view.h"

namespace compare {

namespace {

// A list of every selected row could run to two billion entries: the lists
// stop here, while the counts and each row's state stay exact.
constexpr int kListedSelection = 1024;

// A cell has no QObject of its own, so object() is null and its parent is looked up from the view
// each time.
class ResultLineCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    ResultLineCell(ResultListView* view, int row) : mView(view), mRow(row) {}

    // The QPointer reads null once the view is gone, and a row at or past the current count, as
    // after the model is cleared, also makes the cell invalid.
    bool isValid() const override { return mView != nullptr && mRow < mView->RowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return mView ? mView->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(mView.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && mView ? mView->RowText(mRow) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    // Rows scrolled out of sight have no place on screen.
    bool InSight() const { return mView && !mView->RowRect(mRow).isEmpty(); }

    QRect rect() const override {
        if (!mView) return {};
        const QRect row = mView->RowRect(mRow);
        if (row.isEmpty()) return {};
        // RowRect is in viewport coordinates, while tools expect screen coordinates, so only the
        // top-left corner is mapped to global and the size is kept.
        return QRect(mView->viewport()->mapToGlobal(row.topLeft()), row.size());
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        state.selectable = true;
        state.selected = isSelected();
        if (!InSight()) state.invisible = state.offscreen = true;
        return state;
    }

    // Only the table-cell interface is offered, and that is how indexOfChild and tools reach
    // rowIndex and isSelected.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override { return mView && mView->IsSelected(mRow); }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return mRow; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<ResultListView> mView;
    int mRow;
};

class ResultListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ResultListAccessible(ResultListView* view) : QAccessibleWidget(view, QAccessible::List) {}

    ~ResultListAccessible() override {
        for (QAccessible::Id id : std::as_const(mCells)) QAccessible::deleteAccessibleInterface(id);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // This counts every line without building any cell; cells come into being only through child,
    // childAt or cellAt.
    int childCount() const override { return View()->RowCount(); }
    QAccessibleInterface* child(int index) const override { return cellAt(index, 0); }
    // Found by arithmetic: the generic search would build a cell for every line.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QWidget* port = View()->viewport();
        const QPoint local = port->mapFromGlobal(QPoint(x, y));
        if (!port->rect().contains(local)) return nullptr;
        // RowAt gives -1 for a point below the last row, which becomes no child.
        const qint64 row = View()->RowAt(local.y());
        return row >= 0 ? cellAt(static_cast<int>(row), 0) : nullptr;
    }
    // The parent check turns away a cell that belongs to another table, even if it has a matching
    // row index, with -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        const QAccessibleTableCellInterface* cell =
            child != nullptr ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
        return cell != nullptr && child->parent() == this ? cell->rowIndex() : -1;
    }

    QAccessibleInterface* cellAt(int row, int column) const override {
        if (column != 0 || row < 0 || row >= View()->RowCount()) return nullptr;
        // One interface per row asked for, kept so that its id stays the same.
        const auto known = mCells.constFind(row);
        if (known != mCells.constEnd()) return QAccessible::accessibleInterface(*known);
        auto* cell = new ResultLineCell(View(), row);
        // Registering hands the cell to Qt's accessibility cache and returns the id that is cached
        // here and used by the destructor to delete it.
        mCells.insert(row, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    int columnCount() const override { return 1; }
    int rowCount() const override { return View()->RowCount(); }
    // The selection is one unbroken range from SelectionFirst to SelectionLast, with
    // SelectionFirst below zero meaning none; for example, first 5 and last 9 give a count of 5.
    int selectedCellCount() const override {
        return View()->SelectionFirst() < 0 ? 0
                                            : static_cast<int>(View()->SelectionLast() - View()->SelectionFirst() + 1);
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return selectedCellCount(); }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        for (int row : selectedRows()) cells.append(cellAt(row, 0));
        return cells;
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override {
        QList<int> rows;
        if (View()->SelectionFirst() < 0) return rows;
        const auto first = static_cast<int>(View()->SelectionFirst());
        // Rows are listed upward from the first selected row, at most kListedSelection of them;
        // selecting rows 10 to 5009 lists rows 10 to 1033, while selectedRowCount still reports
        // 5000.
        const int count = std::min(selectedRowCount(), kListedSelection);
        rows.reserve(count);
        for (int k = 0; k < count; ++k) rows.append(first + k);
        return rows;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return View()->IsSelected(row); }
    // SetCurrentRow moves without extending, so the selection collapses to that single row.
    bool selectRow(int row) override {
        View()->SetCurrentRow(row);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    ResultListView* View() const { return static_cast<ResultListView*>(widget()); }

    mutable QHash<int, QAccessible::Id> mCells;
};

}  // namespace

// Qt passes each installed factory the class name of an object that needs an interface; any other
// class gets nullptr here, which leaves it to the other factories.
QAccessibleInterface* ResultListAccessibleFactory(const QString& className, QObject* object) {
    // The meta-object's name carries the namespace.
    if (className == QLatin1String(ResultListView::staticMetaObject.className()) && object != nullptr &&
        object->isWidgetType())
        return new ResultListAccessible(static_cast<ResultListView*>(object));
    return nullptr;
}

}  // namespace compare
