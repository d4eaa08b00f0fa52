/*
 * Answers the page views' desktop questions from Qt and the emulated registry. Reading the start
 * page falls back to the blank page when the registry holds none.
 */
#include "frame/qt/FrameDesktop.h"

#include "base/UrlUtil.h"
#include "platform/Registry.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace tarnel {

bool FrameDesktop::ctrlHeld() const {
    // Queries the keyboard state now, not the modifiers of the last event.
    return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
}

std::string FrameDesktop::clipboardText() const {
    return QGuiApplication::clipboard()->text().toStdString();
}

void FrameDesktop::openLocalFolder(const std::string& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

std::string FrameDesktop::systemStartPage() const {
    return registry_.readString(reg::kBrowserMain, reg::kStartPage, url::kAboutBlank);
}

void FrameDesktop::writeSystemStartPage(const std::string& url) {
    registry_.writeString(reg::kBrowserMain, reg::kStartPage, url);
}

} // namespace tarnel
