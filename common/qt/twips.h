#pragma once

#include <QPaintDevice>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>

namespace orbelin {

// The window designs measure in twips, 1/1440 inch; on screen that is
// pixels at the device's logical DPI.
inline int TwipsX(const QPaintDevice& device, int twips) { return qRound(twips * device.logicalDpiX() / 1440.0); }

inline int TwipsY(const QPaintDevice& device, int twips) { return qRound(twips * device.logicalDpiY() / 1440.0); }

inline QPoint TwipsPoint(const QPaintDevice& device, int x, int y) {
    return QPoint(TwipsX(device, x), TwipsY(device, y));
}

inline QSize TwipsSize(const QPaintDevice& device, int width, int height) {
    return QSize(TwipsX(device, width), TwipsY(device, height));
}

inline QRect TwipsRect(const QPaintDevice& device, int left, int top, int width, int height) {
    return QRect(TwipsX(device, left), TwipsY(device, top), TwipsX(device, width), TwipsY(device, height));
}

}  // namespace orbelin
