#include "fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStandardPaths>

namespace orbelin {

void InstallFontFallbacks() {
    // Wine's Tahoma is metric-compatible but lives outside fontconfig's folders.
    bool tahoma = false;
    for (const char* file : {"wine/fonts/tahoma.ttf", "wine/fonts/tahomabd.ttf"}) {
        const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation, file);
        if (!path.isEmpty() && QFontDatabase::addApplicationFont(path) >= 0) tahoma = true;
    }
    if (!tahoma) QFont::insertSubstitution("Tahoma", "Liberation Sans");
    QFont::insertSubstitution("Courier New", "Liberation Mono");
}

}  // namespace orbelin
