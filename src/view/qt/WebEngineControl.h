#pragma once
#include "base/UrlUtil.h"
#include "view/BrowserControl.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <optional>

class QWebEngineView;

namespace tarnel {

class EnginePage;
class PageMediaInterceptor;

// The engine seam on Qt WebEngine: one QWebEnginePage shown in one QWebEngineView. Engine signals become
// BrowserEvents calls; navigation requests are asked before they happen.
class WebEngineControl : public QObject, public BrowserControl {
    Q_OBJECT
  public:
    WebEngineControl(QWebEngineProfile* profile, QWidget* parent);
    ~WebEngineControl() override;

    QWebEngineView* view() const { return view_; }
    QWebEnginePage* page() const;

    void setEvents(BrowserEvents* events) override { events_ = events; }
    void navigate(const std::string& url, const std::string& targetFrame = {}) override;
    void goBack(int steps = 1) override;
    void goForward(int steps = 1) override;
    void goHome() override;
    void stop() override;
    void refresh(bool complete = false) override;
    std::string locationUrl() const override;
    std::string locationName() const override;
    bool busy() const override { return loading_; }
    int historyLength() const override;
    bool canGoBack() const override;
    bool canGoForward() const override;
    void exec(EditCommand command) override;
    void setTextSize(int size) override;
    void setZoomPercent(int percent) override;
    void showDialog(PageDialog dialog) override;
    void setDownloadFlags(int flags) override;
    void runScript(const std::string& code, std::function<void(const ScriptValue&)> done = {}) override;

    // The link under the mouse now (the engine reports hovering, not hit tests); empty when none.
    const std::string& hoveredLink() const { return hoveredLink_; }
    // Facts of the page's last request for a new window, as the engine gave them.
    bool newWindowUserInitiated() const { return newWindowUserInitiated_; }
    // The window being asked for comes from an action of the program (its page menu, view source), not
    // from the page: it is never a popup.
    bool newWindowFromProgram() const { return newWindowFromProgram_; }
    // Script dialogs and windows opened as dialogs are asked here first; true answers them empty.
    void setDialogFilter(std::function<bool(const std::string& url)> filter) {
        dialogFilter_ = std::move(filter);
    }
    bool filterDialog(const std::string& url) const { return dialogFilter_ && dialogFilter_(url); }

    // The home page the home command goes to.
    void setHomeUrl(const std::string& url) { homeUrl_ = url; }
    // The program's scripts run apart from the page's own.
    static constexpr quint32 kScriptWorld = QWebEngineScript::ApplicationWorld;

  signals:
    void loadFinished(bool ok);
    // A main-frame navigation was refused; engines show no page for that, so the view is told directly.
    void navigationCanceled();
    void scriptError(const QString& message, int line, const QString& source);

  private:
    friend class EnginePage;
    bool beforeNavigate(const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame);
    QWebEnginePage* newWindow(QWebEnginePage::WebWindowType type);
    void markProgramAction();
    void addressChanged(const QUrl& url);
    void deliverHeldAddress();

    QWebEngineView* view_ = nullptr;
    QWebEnginePage* page_ = nullptr;
    BrowserEvents* events_ = nullptr;
    std::string homeUrl_{url::kAboutBlank};
    PageMediaInterceptor* media_ = nullptr;
    std::string hoveredLink_;
    bool newWindowUserInitiated_ = false;
    bool newWindowFromProgram_ = false;
    QDeadlineTimer programActionUntil_; // expired unless a page-menu action just asked for a window
    std::string newWindowUrl_;
    std::function<bool(const std::string&)> dialogFilter_;
    bool loading_ = false;
    // A fresh page can show the address of a load the program started before the engine asks about that
    // load; the views expect to hear of a navigation first, so that address waits for the question.
    bool askedAboutMainFrame_ = false;
    std::optional<QUrl> heldAddress_;
    bool backEnabled_ = false;
    bool forwardEnabled_ = false;
};

} // namespace tarnel
