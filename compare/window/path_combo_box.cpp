#include "path_combo_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace compare {

namespace {

// Room the box's label keeps free on each side of its text.
constexpr int kLabelMargin = 1;
// Room above and below each entry of the open list.
constexpr int kItemPadding = 2;
// A box that never grows with its paths: the window sets its width.
constexpr int kMinimumContentsLength = 20;

// Room the item views keep free on each side of an item's text.
int ItemTextMargin(const QWidget* widget) {
    return widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

}  // namespace

// Draws each entry cut in the middle to the width it gets.
class PathItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The entry's text as drawn in rect of view.
    QString ShownText(const QModelIndex& index, const QRect& rect, const QWidget* view) const {
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.widget = view;
        option.rect = rect;
        initStyleOption(&option, index);
        return ShownText(option, view);
    }

    // No width of its own: a list lays its entries out at least as wide as
    // the widest one asks, which would leave nothing to cut. A little room
    // above and below keeps the paths apart.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(0, QStyledItemDelegate::sizeHint(option, index).height() + 2 * kItemPadding);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem shown = option;
        initStyleOption(&shown, index);
        shown.text = ShownText(shown, option.widget);
        const QWidget* widget = option.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &shown, painter, widget);
    }

private:
    static QString ShownText(const QStyleOptionViewItem& option, const QWidget* view) {
        const QStyle* style = view != nullptr ? view->style() : QApplication::style();
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &option, view);
        const int margin = view != nullptr ? ItemTextMargin(view) : 0;
        return option.fontMetrics.elidedText(option.text, Qt::ElideMiddle, textRect.width() - 2 * margin);
    }
};

PathComboBox::PathComboBox(QWidget* parent) : QComboBox(parent) {
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(kMinimumContentsLength);
    mDelegate = new PathItemDelegate(this);
    setItemDelegate(mDelegate);
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString& text) { setToolTip(text); });
    // Each entry's whole path, for the tooltip over the open list.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        for (int row = first; row <= last; ++row) setItemData(row, itemText(row), Qt::ToolTipRole);
    });
}

QString PathComboBox::ShownText(const QStyleOptionComboBox& option) const {
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    return fontMetrics().elidedText(option.currentText, Qt::ElideMiddle, field.width() - 2 * kLabelMargin);
}

QString PathComboBox::ShownText() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return ShownText(option);
}

QString PathComboBox::ShownItemText(int row) const {
    const QModelIndex index = model()->index(row, modelColumn(), rootModelIndex());
    return mDelegate->ShownText(index, view()->visualRect(index), view());
}

int PathComboBox::PopupWidth() const {
    const QFontMetrics metrics = view()->fontMetrics();
    int longest = 0;
    for (int row = 0; row < count(); ++row) longest = std::max(longest, metrics.horizontalAdvance(itemText(row)));
    // The text's margins, the list's frame and a scroll bar the list may show.
    const int width = longest + 2 * ItemTextMargin(view()) + 2 * view()->frameWidth() +
                      view()->verticalScrollBar()->sizeHint().width();
    const QScreen* shown = screen();
    if (shown == nullptr) return width;
    // The popup's own frame goes around the list.
    const QWidget* popup = view()->parentWidget();
    const int popupFrame = popup != nullptr ? popup->width() - popup->contentsRect().width() : 0;
    return std::min(width, shown->availableGeometry().width() - popupFrame);
}

void PathComboBox::showPopup() {
    view()->setMinimumWidth(PopupWidth());
    QComboBox::showPopup();
}

void PathComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = ShownText(option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace compare
