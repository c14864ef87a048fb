/*
 * Opens answer-page links through an opener kept in a function-local static, so SetLinkOpener
 * replaces what every later OpenPageLink call uses.
 */
#include "link_opener.h"

#include <QDesktopServices>
#include <utility>

namespace faq {

namespace {

LinkOpener& Opener() {
    static LinkOpener opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

}  // namespace

LinkOpening OpenPageLink(const QString& href) {
    // StrictMode makes a malformed link invalid instead of repaired. The scheme is lowered so that
    // case does not matter.
    const QUrl url(href.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto"))) {
        return LinkOpening::Refused;
    }
    // An http or https link with no host is refused; a mailto link needs none.
    if (scheme != QLatin1String("mailto") && url.host().isEmpty()) return LinkOpening::Refused;
    return Opener()(url) ? LinkOpening::Opened : LinkOpening::Failed;
}

LinkOpener SetLinkOpener(LinkOpener opener) { return std::exchange(Opener(), std::move(opener)); }

}  // namespace faq
