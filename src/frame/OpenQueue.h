#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tarnel {

class PageWindowHost;
class SettingsStore;

// Opens many pages one after another (a favorites folder, a group). The first opens at once, the rest on
// timer ticks; while it drains, new tabs go to the end ("NewSequence" is 0) so the pages keep their order.
class OpenQueue {
  public:
    static constexpr int kTimerId = 1000;
    static constexpr int kFastIntervalMs = 20;
    static constexpr int kItemsPerFastTick = 6;

    using Opener = std::function<void(const std::string&)>;

    OpenQueue(SettingsStore& settings, PageWindowHost& host, Opener open);

    void OpenAll(const std::vector<std::string>& items);
    // One tick of the queue timer.
    void OnTimer();

    bool draining() const { return timerRunning_; }
    std::size_t pending() const { return queue_.size(); }

    // Items naming a program are handed to the host to ask the user; they never start on their own.
    static bool namesProgram(const std::string& item);

  private:
    void openItem(const std::string& item);
    void finish();

    SettingsStore& settings_;
    PageWindowHost& host_;
    Opener open_;
    std::deque<std::string> queue_;
    bool timerRunning_ = false;
    int savedNewSequence_ = 0;
};

} // namespace tarnel
