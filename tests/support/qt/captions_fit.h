#pragma once

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QStyle>
#include <QTest>
#include <QWidget>

namespace orbelin::test {

// The room a widget's caption needs. A push button's size hint carries the
// style's minimum width (80 px in Fusion) as well; a button placed at a
// design size only needs room for its text, margin and frame.
inline QSize CaptionRoom(const QWidget& widget) {
    const auto* button = qobject_cast<const QPushButton*>(&widget);
    if (button == nullptr) return widget.sizeHint();
    const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    const int frame = 2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    return QSize(text.width() + margin + frame, text.height() + frame);
}

// Every shown label and button of window has the room its caption needs:
// otherwise the caption is cut on screen.
inline void CheckCaptionsFit(const QWidget& window) {
    QList<QWidget*> widgets;
    for (QLabel* label : window.findChildren<QLabel*>()) widgets << label;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) widgets << button;
    QVERIFY(!widgets.isEmpty());
    for (const QWidget* widget : widgets) {
        if (!widget->isVisible()) continue;
        const QSize room = CaptionRoom(*widget);
        const QString text = widget->property("text").toString();
        QVERIFY2(widget->width() >= room.width() && widget->height() >= room.height(),
                 qPrintable(QString("%1 \"%2\": %3x%4, needs %5x%6")
                                .arg(widget->objectName(), text)
                                .arg(widget->width())
                                .arg(widget->height())
                                .arg(room.width())
                                .arg(room.height())));
    }
}

}  // namespace orbelin::test
