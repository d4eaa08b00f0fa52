/*
 * Decides for each network request whether the URL filter blocks it. A blocked http or https
 * request is redirected to the blocked-image URL and counted.
 */
#include "filter/qt/UrlFilterInterceptor.h"

#include "base/Ascii.h"
#include "filter/PatternList.h"
#include "filter/UrlFilterHolder.h"
#include "filter/qt/BlockedImageScheme.h"

#include <QWebEngineUrlRequestInfo>

namespace tarnel {

UrlFilterInterceptor::UrlFilterInterceptor(const UrlFilterHolder& lists, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), lists_(lists) {}

void UrlFilterInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (!urlFilterOn_)
        return;
    const QUrl& url = info.requestUrl();
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return;
    // The whole address is lowercased before matching, and the signal carries that same lowercased
    // text.
    const std::string lower = ascii::lower(url.toString().toStdString());
    if (!lists_.filtered(lower))
        return;
    info.redirect(BlockedImageScheme::imageUrl());
    // Counted even when logging is off; filteredCount reads this total.
    ++filtered_;
    if (logFiltered_)
        emit filtered(QString::fromStdString(lower));
}

} // namespace tarnel
