#include "link_opener.h"

#include <QDesktopServices>
#include <utility>

namespace faq {

namespace {

LinkOpener& Opener() {
    static LinkOpener opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return opener;
}

}  // namespace

bool OpenPageLink(const QString& href) {
    const QUrl url(href.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto"))) {
        return false;
    }
    if (scheme != QLatin1String("mailto") && url.host().isEmpty()) return false;
    Opener()(url);
    return true;
}

LinkOpener SetLinkOpener(LinkOpener opener) { return std::exchange(Opener(), std::move(opener)); }

}  // namespace faq
