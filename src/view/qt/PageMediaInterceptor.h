#pragma once
#include <QWebEngineUrlRequestInterceptor>
#include <atomic>

namespace tarnel {

// One page's own request filter: while the page may not play videos, its media requests are refused.
// Runs off the user-interface thread; the switch is atomic.
class PageMediaInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
  public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void setBlockMedia(bool on) { blockMedia_ = on; }
    bool blockMedia() const { return blockMedia_; }
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

  private:
    std::atomic<bool> blockMedia_{false};
};

} // namespace tarnel
