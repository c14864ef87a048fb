#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace faq {

// Opens a link of an answer page with the desktop's handler, when it is an
// http, https or mailto link; true when it was handed on.
bool OpenPageLink(const QString& href);

// How links are handed to the desktop (QDesktopServices::openUrl by default);
// tests put a recorder here. Returns the one it replaces.
using LinkOpener = std::function<void(const QUrl&)>;
LinkOpener SetLinkOpener(LinkOpener opener);

}  // namespace faq
