#pragma once
#include "filter/UrlFilterSnapshot.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tarnel {

// Publishes the compiled URL lists to the threads that filter requests. Readers take the current snapshot
// with one atomic load and keep it alive while they use it, so they always see one whole compiled list,
// never a list half replaced. While a compile is pending there is no snapshot and nothing is filtered.
//
// compile(), compileAsync(), markPending(), publish() and wait() belong to one thread (the user interface);
// current(), pending() and filtered() may be called from any thread.
class UrlFilterHolder {
  public:
    UrlFilterHolder() = default;
    ~UrlFilterHolder();
    UrlFilterHolder(const UrlFilterHolder&) = delete;
    UrlFilterHolder& operator=(const UrlFilterHolder&) = delete;

    // Marks the lists pending and compiles the given copies on a worker thread, which publishes the result
    // when done. A compile still running is waited for first, so results are published in call order.
    void compileAsync(std::vector<std::string> filterList, std::vector<std::string> exceptionList);
    // The same, on the calling thread.
    void compile(const std::vector<std::string>& filterList, const std::vector<std::string>& exceptionList);
    // Waits for a running compileAsync() to publish.
    void wait();

    // For callers that compile themselves: no filtering until the next publish().
    void markPending();
    void publish(std::shared_ptr<const UrlFilterSnapshot> snapshot);

    // Null while a compile is pending (or before the first one).
    std::shared_ptr<const UrlFilterSnapshot> current() const;
    bool pending() const { return current() == nullptr; }
    // False while pending. The URL must be lowercased (ascii::lower).
    bool filtered(std::string_view lowercasedUrl) const;

  private:
    std::atomic<std::shared_ptr<const UrlFilterSnapshot>> current_;
    std::thread worker_;
};

} // namespace tarnel
