/*
 * Keeps the current compiled snapshot in an atomic shared pointer. Both compile paths first clear
 * it and then publish a fresh one, so readers see either a whole list or none.
 */
#include "filter/UrlFilterHolder.h"

namespace tarnel {

UrlFilterHolder::~UrlFilterHolder() {
    // The worker captures this and writes current_, so it must finish first; destroying a joinable
    // std::thread calls std::terminate.
    wait();
}

void UrlFilterHolder::compileAsync(std::vector<std::string> filterList,
                                   std::vector<std::string> exceptionList) {
    // This joins any earlier worker, so worker_ is no longer joinable when it is assigned below,
    // which would otherwise terminate.
    markPending();
    // The lists are moved into the lambda, so the caller's vectors need not outlive the compile.
    worker_ = std::thread([this, filter = std::move(filterList), exceptions = std::move(exceptionList)] {
        publish(std::make_shared<const UrlFilterSnapshot>(filter, exceptions));
    });
}

void UrlFilterHolder::compile(const std::vector<std::string>& filterList,
                              const std::vector<std::string>& exceptionList) {
    markPending();
    publish(std::make_shared<const UrlFilterSnapshot>(filterList, exceptionList));
}

void UrlFilterHolder::wait() {
    if (worker_.joinable())
        worker_.join();
}

void UrlFilterHolder::markPending() {
    // An older compile must not publish over the pending state afterwards.
    wait();
    // With no snapshot, filtered() answers false for every URL until publish().
    current_.store(nullptr, std::memory_order_release);
}

void UrlFilterHolder::publish(std::shared_ptr<const UrlFilterSnapshot> snapshot) {
    current_.store(std::move(snapshot), std::memory_order_release);
}

std::shared_ptr<const UrlFilterSnapshot> UrlFilterHolder::current() const {
    return current_.load(std::memory_order_acquire);
}

bool UrlFilterHolder::filtered(std::string_view lowercasedUrl) const {
    const auto snapshot = current();
    // The local shared_ptr keeps this snapshot alive even if publish() replaces current_ during
    // the call.
    return snapshot && snapshot->filtered(lowercasedUrl);
}

} // namespace tarnel
