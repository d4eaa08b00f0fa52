/*
 * Wraps one QWebEngineView in an MDI sub-window that deletes itself when closed. It relays the
 * view's title, URL, progress, hovered link and load result as its own signals. It tracks loading
 * in a flag that is set on navigate or load start and cleared on finish.
 */
#include "frame/qt/SinglePageHost.h"

#include <QWebEnginePage>
#include <QWebEngineView>

namespace tarnel {

SinglePageHost::SinglePageHost(QWebEngineProfile* profile, QWidget* parent) : QMdiSubWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    view_ = new QWebEngineView(this);
    // The page is parented to the view, so it is destroyed together with it.
    view_->setPage(new QWebEnginePage(profile, view_));
    setWidget(view_);
    setWindowTitle(QStringLiteral("about:blank"));
    connect(view_, &QWebEngineView::titleChanged, this, [this](const QString& t) {
        setWindowTitle(t);
        emit titleChanged(t);
    });
    connect(view_, &QWebEngineView::urlChanged, this, &SinglePageHost::urlChanged);
    connect(view_, &QWebEngineView::loadStarted, this, [this] { loading_ = true; });
    connect(view_, &QWebEngineView::loadProgress, this, &SinglePageHost::progress);
    connect(view_, &QWebEngineView::loadFinished, this, [this](bool ok) {
        loading_ = false;
        emit loadFinished(ok, view_->url());
    });
    connect(view_->page(), &QWebEnginePage::linkHovered, this, &SinglePageHost::statusText);
}

void SinglePageHost::navigate(const QUrl& url) {
    // Set before setUrl so isLoading is true at once, before the engine's loadStarted arrives.
    loading_ = true;
    view_->setUrl(url);
}

} // namespace tarnel
