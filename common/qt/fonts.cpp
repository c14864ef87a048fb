#include "fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStandardPaths>

namespace orbelin {

void InstallFontFallbacks() {
    // Wine's Tahoma is metric-compatible but lives outside fontconfig's folders.
    // Its bold file draws a thin face; Qt emboldens the regular one better.
    const QString tahoma = QStandardPaths::locate(QStandardPaths::GenericDataLocation, "wine/fonts/tahoma.ttf");
    if (tahoma.isEmpty() || QFontDatabase::addApplicationFont(tahoma) < 0) {
        QFont::insertSubstitution("Tahoma", "Liberation Sans");
    }
    QFont::insertSubstitution("Courier New", "Liberation Mono");
}

}  // namespace orbelin
