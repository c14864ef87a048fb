#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace faq {

enum class LinkOpening {
    Refused,  // not an http, https or mailto link: never opened
    Opened,
    Failed,  // handed on, but the desktop could not open it (no browser, no mail program)
};

// Opens a link of an answer page with the desktop's handler, when it is an
// http, https or mailto link.
LinkOpening OpenPageLink(const QString& href);

// How links are handed to the desktop (QDesktopServices::openUrl by default),
// true when it opened the link; tests put a recorder here. Returns the one
// it replaces.
using LinkOpener = std::function<bool(const QUrl&)>;
LinkOpener SetLinkOpener(LinkOpener opener);

}  // namespace faq
