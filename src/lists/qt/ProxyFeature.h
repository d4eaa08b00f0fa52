#pragma once
#include "frame/qt/Feature.h"
#include "lists/ProxyLists.h"

#include <QObject>
#include <QPointer>
#include <string>

class QMenu;
class QAction;
class QWebEnginePage;
class QNetworkProxy;

namespace tarnel {

class FrameServices;
class ProxyForwarder;

// The proxy lists of "Proxy.ini" and the program's proxy server: the proxy menu's choices, the page's web and
// translation proxies, the system's proxy (the environment's http_proxy and no_proxy), import and export of
// the plain-text list. The server carries every page at once: the engine's application proxy is the program's
// forwarding proxy, which applies the server's bypass list.
class ProxyFeature : public QObject, public Feature {
    Q_OBJECT
  public:
    explicit ProxyFeature(FrameServices& frame);

    void bindCommands(CommandDispatcher& commands) override;
    void loadSettings() override;
    void lateInit() override;
    void frameShown() override;
    void saveChanged() override;
    void exitStep(ExitStep step) override;
    void fillMenu(MenuKind kind, QMenu* menu) override;

    ProxyLists& lists() { return lists_; }
    // Hands the state of the settings to the engine; false (and a word to the user: a message when
    // interactive, else the status bar) when it cannot be used.
    bool applyProxy(bool interactive = true);
    // The system's proxy server as the environment names it ("host:port"), and its bypass list; read at
    // start, since the environment does not change while the program runs.
    void refreshSystemProxy();
    const std::string& systemProxy() const { return systemProxy_; }
    // The engine's proxy while a server is on: it applies the server's bypass list.
    ProxyForwarder& forwarder() { return *forwarder_; }
    // Marks the lists for the next settings save.
    void listsChanged();

  signals:
    // The engine has made a request since the proxy last changed: from now on every request uses it.
    void proxyTakenUp();

  private:
    ProxyServerState state() const;
    void setState(const ProxyServerState& s);
    void fillServerMenu(QMenu* menu, QAction* marker);
    void fillWebMenu(QMenu* menu, QAction* marker, ProxyKind kind, int firstId);
    void chooseServer(int menuIndex);
    void chooseSystem();
    void chooseWebProxy(ProxyKind kind, int index);
    // The proxy dialog's item and a separator, at the head of a button's proxy menu.
    void addSetupItem(QMenu* menu);
    void setup();
    // window.external.addProxy of a program page: the user is asked first.
    void addFromPage(const QString& site, const QString& name, const QString& address, int speed, int list);
    void importList();
    void exportList();
    void saveLists();
    void nudgeEngine();
    // Gives the engine its proxy; a request of ours follows when a page may already have used the old one.
    void setEngineProxy(const QNetworkProxy& proxy, bool interactive);
    std::vector<std::string> serverGroupNames() const;
    // The proxy-server group at that place among the server groups, or nothing.
    ProxyCategory* serverGroupAt(int position);
    std::string systemName() const;
    void tell(int stringId, bool interactive);

    FrameServices& frame_;
    ProxyLists lists_;
    bool loaded_ = false;
    bool changed_ = false;
    std::string systemProxy_;
    std::string systemBypass_;
    QPointer<QWebEnginePage> nudge_;
    ProxyForwarder* forwarder_;
    // Where the web proxy menu was opened: the web proxy button (that page again through the proxy) or
    // the Go button (the typed address through it once).
    enum class WebMenuOrigin { WebProxyButton, GoButton } webMenuOrigin_ = WebMenuOrigin::WebProxyButton;
};

} // namespace tarnel
