/*
 * Refuses a page's media requests while its block switch is on; other resource types pass.
 */
#include "view/qt/PageMediaInterceptor.h"

#include <QWebEngineUrlRequestInfo>

namespace tarnel {

void PageMediaInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (blockMedia_ && info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMedia)
        info.block(true);
}

} // namespace tarnel
