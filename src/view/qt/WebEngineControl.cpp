#include "view/qt/WebEngineControl.h"
#include "view/qt/LoadUrl.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QEvent>
#include <QJsonArray>
#include <QWebEngineHistory>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <utility>

#include "base/DownloadFlags.h"
#include "view/qt/PageMediaInterceptor.h"

namespace tarnel {

// The page subclass exists only to route the engine's two questions to the control.
class EnginePage : public QWebEnginePage {
  public:
    EnginePage(QWebEngineProfile* profile, WebEngineControl* control)
        : QWebEnginePage(profile, control), control_(control) {}

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        return control_->beforeNavigate(url, type, isMainFrame);
    }
    QWebEnginePage* createWindow(WebWindowType type) override { return control_->newWindow(type); }
    // Blocked script dialogs are answered as if the user had dismissed them.
    void javaScriptAlert(const QUrl& origin, const QString& msg) override {
        if (!control_->filterDialog(origin.toString().toStdString()))
            QWebEnginePage::javaScriptAlert(origin, msg);
    }
    bool javaScriptConfirm(const QUrl& origin, const QString& msg) override {
        return !control_->filterDialog(origin.toString().toStdString()) &&
               QWebEnginePage::javaScriptConfirm(origin, msg);
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& def,
                          QString* result) override {
        return !control_->filterDialog(origin.toString().toStdString()) &&
               QWebEnginePage::javaScriptPrompt(origin, msg, def, result);
    }
    // Script errors go to the frame instead of a dialog; the frame shows them unless they are silenced.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override {
        if (level == ErrorMessageLevel)
            emit control_->scriptError(message, line, source);
    }

  private:
    WebEngineControl* control_;
};

namespace {
std::string str(const QString& s) {
    return s.toStdString();
}

// Text sizes 0 (largest) to 4 (smallest) as zoom factors.
constexpr double kTextSizeZoom[] = {1.5, 1.2, 1.0, 0.9, 0.8};
// How long after a page-menu action the window the engine asks for still counts as the action's.
constexpr int kProgramActionWindowMs = 2000;
} // namespace

WebEngineControl::WebEngineControl(QWebEngineProfile* profile, QWidget* parent) : QObject(parent) {
    view_ = new QWebEngineView(parent);
    page_ = new EnginePage(profile, this);
    view_->setPage(page_);
    auto* page = page_;
    media_ = new PageMediaInterceptor(this);
    page->setUrlRequestInterceptor(media_);
    // Emitted before the engine asks createWindow(), which is where the page view judges the request.
    connect(page, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
        newWindowUserInitiated_ = request.isUserInitiated();
        newWindowUrl_ = str(request.requestedUrl().toString());
    });
    // The page menu's actions that open a window. The engine may ask for the window from inside the action
    // or after a trip through the page's process, so the mark is set before the action runs (the page's
    // own connection is made again after ours) and holds for the next window asked for soon after.
    for (QWebEnginePage::WebAction action :
         {QWebEnginePage::OpenLinkInNewTab, QWebEnginePage::OpenLinkInNewWindow,
          QWebEnginePage::OpenLinkInNewBackgroundTab, QWebEnginePage::ViewSource}) {
        if (QAction* a = page->action(action)) {
            disconnect(a, &QAction::triggered, page, nullptr);
            connect(a, &QAction::triggered, this, [this, page, action](bool checked) {
                markProgramAction();
                page->triggerAction(action, checked);
            });
        }
    }

    connect(page, &QWebEnginePage::linkHovered, this, [this](const QString& url) {
        hoveredLink_ = str(url);
        if (events_)
            events_->onStatusTextChange(str(url));
    });
    connect(page, &QWebEnginePage::loadStarted, this, [this] {
        loading_ = true;
        if (events_)
            events_->onProgressChange(0, 100);
    });
    connect(page, &QWebEnginePage::loadProgress, this, [this](int p) {
        if (events_ && loading_)
            events_->onProgressChange(p, 100);
    });
    connect(page, &QWebEnginePage::titleChanged, this, [this](const QString& t) {
        if (events_)
            events_->onTitleChange(str(t));
    });
    connect(page, &QWebEnginePage::urlChanged, this, &WebEngineControl::addressChanged);
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        loading_ = false;
        deliverHeldAddress();
        if (events_) {
            // The final progress event, then the document.
            events_->onProgressChange(0, 0);
            if (events_)
                events_->onDocumentComplete(locationUrl());
        }
        emit loadFinished(ok);
    });
    connect(page, &QWebEnginePage::windowCloseRequested, this, [this] {
        if (events_)
            events_->onWindowClosing();
    });
}

void WebEngineControl::addressChanged(const QUrl& u) {
    if (!askedAboutMainFrame_) {
        heldAddress_ = u;
        return;
    }
    bool back = canGoBack(), forward = canGoForward();
    if (events_) {
        if (back != backEnabled_)
            events_->onCommandStateChange(2, back);
        if (forward != forwardEnabled_)
            events_->onCommandStateChange(1, forward);
        events_->onNavigateComplete(str(u.toString()));
    }
    backEnabled_ = back;
    forwardEnabled_ = forward;
}

void WebEngineControl::deliverHeldAddress() {
    askedAboutMainFrame_ = true;
    if (auto held = std::exchange(heldAddress_, std::nullopt))
        addressChanged(*held);
}

WebEngineControl::~WebEngineControl() {
    // The page goes before its view; the view may outlive this object only as a dying child.
    delete page_;
}

QWebEnginePage* WebEngineControl::page() const {
    return page_;
}

bool WebEngineControl::beforeNavigate(const QUrl& url, QWebEnginePage::NavigationType type,
                                      bool isMainFrame) {
    if (!events_)
        return true;
    NavigationRequest r;
    // A control character hidden in the address must reach the check as itself, not as an escape.
    QString decoded = QUrl::fromPercentEncoding(url.toEncoded());
    r.url = str(decoded.contains(QChar(1)) ? decoded : url.toString());
    r.isMainFrame = isMainFrame;
    r.userGesture = type == QWebEnginePage::NavigationTypeLinkClicked;
    // The engine names no target frame and does not say whether data is posted, except through the form
    // submission type.
    r.hasPostData = type == QWebEnginePage::NavigationTypeFormSubmitted;
    bool cancel = false;
    events_->onBeforeNavigate(r, cancel);
    if (cancel && isMainFrame) {
        heldAddress_.reset();
        QMetaObject::invokeMethod(this, &WebEngineControl::navigationCanceled, Qt::QueuedConnection);
    } else if (isMainFrame && !askedAboutMainFrame_) {
        QMetaObject::invokeMethod(this, &WebEngineControl::deliverHeldAddress, Qt::QueuedConnection);
    }
    return !cancel;
}

void WebEngineControl::markProgramAction() {
    programActionUntil_ = QDeadlineTimer(kProgramActionWindowMs);
}

QWebEnginePage* WebEngineControl::newWindow(QWebEnginePage::WebWindowType type) {
    if (!events_)
        return nullptr;
    if (type == QWebEnginePage::WebDialog && filterDialog(newWindowUrl_))
        return nullptr;
    newWindowFromProgram_ = !programActionUntil_.hasExpired();
    programActionUntil_ = QDeadlineTimer(); // one window per action
    bool cancel = true;
    BrowserControl* created = events_->onNewWindow(cancel);
    newWindowFromProgram_ = false;
    auto* control = dynamic_cast<WebEngineControl*>(created);
    return cancel || !control ? nullptr : control->page();
}

void WebEngineControl::navigate(const std::string& url, const std::string&) {
    loading_ = true;
    page()->load(urlToLoad(url));
}

void WebEngineControl::goBack(int steps) {
    auto* h = page()->history();
    int target = h->currentItemIndex() - steps;
    if (steps > 0 && target >= 0)
        h->goToItem(h->itemAt(target));
}

void WebEngineControl::goForward(int steps) {
    auto* h = page()->history();
    int target = h->currentItemIndex() + steps;
    if (steps > 0 && target < h->count())
        h->goToItem(h->itemAt(target));
}

void WebEngineControl::goHome() {
    navigate(homeUrl_);
}
void WebEngineControl::stop() {
    page()->triggerAction(QWebEnginePage::Stop);
}

void WebEngineControl::refresh(bool complete) {
    page()->triggerAction(complete ? QWebEnginePage::ReloadAndBypassCache : QWebEnginePage::Reload);
}

std::string WebEngineControl::locationUrl() const {
    return str(page()->url().toString());
}
std::string WebEngineControl::locationName() const {
    return str(page()->title());
}
int WebEngineControl::historyLength() const {
    return page()->history()->count();
}
bool WebEngineControl::canGoBack() const {
    return page()->history()->canGoBack();
}
bool WebEngineControl::canGoForward() const {
    return page()->history()->canGoForward();
}

void WebEngineControl::exec(EditCommand command) {
    static constexpr std::pair<EditCommand, QWebEnginePage::WebAction> kActions[] = {
        {EditCommand::Cut, QWebEnginePage::Cut},
        {EditCommand::Copy, QWebEnginePage::Copy},
        {EditCommand::Paste, QWebEnginePage::Paste},
        {EditCommand::SelectAll, QWebEnginePage::SelectAll},
        {EditCommand::SaveAs, QWebEnginePage::SavePage}};
    for (const auto& [edit, action] : kActions)
        if (edit == command)
            page()->triggerAction(action);
}

void WebEngineControl::setTextSize(int size) {
    if (size >= 0 && size <= 4)
        page()->setZoomFactor(kTextSizeZoom[size]);
}

void WebEngineControl::setZoomPercent(int percent) {
    page()->setZoomFactor(std::clamp(percent, 25, 500) / 100.0);
}

void WebEngineControl::showDialog(PageDialog dialog) {
    switch (dialog) {
    case PageDialog::Source:
        // triggerAction does not go through the QAction: mark the program's window here.
        markProgramAction();
        page()->triggerAction(QWebEnginePage::ViewSource);
        break;
    case PageDialog::Print:
    case PageDialog::Preview:
    case PageDialog::PageSetup:
    case PageDialog::Properties:
    case PageDialog::Find:
        // The frame shows these with its own dialogs around the page.
        break;
    }
}

void WebEngineControl::setDownloadFlags(int flags) {
    QWebEngineSettings* s = page()->settings();
    s->setAttribute(QWebEngineSettings::AutoLoadImages, (flags & download::kImages) != 0);
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, (flags & download::kNoScripts) == 0);
    // Without sounds and videos, media waits for a click instead of playing by itself.
    constexpr int kMedia = download::kVideos | download::kSounds;
    s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, (flags & kMedia) != kMedia);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, (flags & download::kNoActiveXRun) == 0);
    media_->setBlockMedia((flags & download::kVideos) == 0);
    page()->setAudioMuted((flags & download::kSounds) == 0);
}

void WebEngineControl::runScript(const std::string& code, std::function<void(const ScriptValue&)> done) {
    page()->runJavaScript(QString::fromStdString(code), kScriptWorld, [done](const QVariant& v) {
        if (!done)
            return;
        switch (v.typeId()) {
        case QMetaType::Bool:
            done(v.toBool());
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
            done(v.toDouble());
            break;
        case QMetaType::QString:
            done(v.toString().toStdString());
            break;
        case QMetaType::QVariantList: {
            std::vector<std::string> out;
            for (const QVariant& item : v.toList())
                out.push_back(item.toString().toStdString());
            done(out);
            break;
        }
        default:
            done(std::monostate{});
        }
    });
}

} // namespace tarnel
