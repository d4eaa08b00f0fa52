#pragma once
#include <QObject>
#include <QString>
#include <functional>

class QWebEnginePage;
class QWebEngineProfile;

namespace tarnel {

// "window.external" for the program's own pages (scheme "tarnel"). The object lives in an isolated script
// world; the program page's main world gets a small shim that talks to it through DOM events, and only pages
// of our own scheme get the shim. Every call checks again that the page showing is one of ours.
class ExternalBridge : public QObject {
    Q_OBJECT
  public:
    struct Handlers {
        std::function<void(const QString& url, const QString& title)> addFavorite;
        // Ask the user (site, name, address shown) and add to the list: 1 web proxies, above 1 translation.
        std::function<void(const QString& site, const QString& name, const QString& address, int speed,
                           int list)>
            addProxy;
        std::function<void(int commandId)> runCommand;
        std::function<bool(const QString& question)> confirm;
        std::function<bool(const QString& url)> isAdContent;
    };

    static constexpr const char* kScheme = "tarnel";

    ExternalBridge(QWebEnginePage* page, Handlers handlers);
    // Puts the channel on the page; the bridge is owned by the page.
    static void attach(QWebEnginePage* page, Handlers handlers);
    // The scripts every page of the profile gets; they take effect only on program pages.
    static void installScripts(QWebEngineProfile* profile);

    Q_INVOKABLE void addFavorite(const QString& url, const QString& title);
    Q_INVOKABLE void addProxy(const QString& name, const QString& address, int speed, int list);
    Q_INVOKABLE bool tnExec(int commandId);
    Q_INVOKABLE bool tnIsAdContent(const QString& url);

  private:
    bool fromProgramPage() const;

    QWebEnginePage* page_;
    Handlers handlers_;
};

} // namespace tarnel
