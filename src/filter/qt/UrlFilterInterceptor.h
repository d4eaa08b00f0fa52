#pragma once
#include <QObject>
#include <QWebEngineUrlRequestInterceptor>
#include <atomic>
#include <functional>

namespace tarnel {

class UrlFilterHolder;

// Looks at every http and https request of the profile, off the user-interface thread: a request on the URL
// filter list is sent to the blank image instead of the network. It reads only the published snapshot of the
// lists and a few atomic switches, never the frame.
class UrlFilterInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
  public:
    UrlFilterInterceptor(const UrlFilterHolder& lists, QObject* parent = nullptr);

    void setUrlFilterOn(bool on) { urlFilterOn_ = on; }
    void setLogFiltered(bool on) { logFiltered_ = on; }
    int filteredCount() const { return filtered_; }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

  signals:
    // Queued to the user-interface thread; carries the lowercased address.
    void filtered(const QString& url);

  private:
    const UrlFilterHolder& lists_;
    std::atomic<bool> urlFilterOn_{true};
    std::atomic<bool> logFiltered_{false};
    std::atomic<int> filtered_{0};
};

} // namespace tarnel
