#include "view/qt/LoadUrl.h"

#include "base/UrlUtil.h"

#include <QMimeData>
#include <QString>

namespace tarnel {

QUrl urlToLoad(std::string_view text) {
    // Trimmed here first, so the parser below has no white space of its own to drop that a check of the
    // same text could have missed.
    const std::string trimmed = url::trimForLoad(text);
    return QUrl::fromUserInput(QString::fromUtf8(trimmed.data(), static_cast<qsizetype>(trimmed.size())));
}

bool loadsRefusedScheme(std::string_view text) {
    return url::isRefusedDropScheme(urlToLoad(text).scheme().toLower().toStdString());
}

bool dropLoadsRefusedScheme(const QMimeData* mime, bool withText) {
    if (!mime)
        return false;
    for (const QUrl& u : mime->urls())
        if (loadsRefusedScheme(u.toString().toStdString()))
            return true;
    return withText && mime->hasText() && loadsRefusedScheme(mime->text().toStdString());
}

} // namespace tarnel
