#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tarnel {

class OpenQueueSide;
class SettingsStore;

// Opens many pages one after another (a favorites folder, a group). The first opens at once, the rest on
// timer ticks; while it drains, new tabs go to the end ("NewSequence" is 0) so the pages keep their order.
class OpenQueue {
  public:
    static constexpr int kTimerId = 1000;
    static constexpr int kFastIntervalMs = 20;
    static constexpr int kItemsPerFastTick = 6;

    // One page to open: its text, and for group members their own download-control flags and the rule
    // that they never reuse an open page.
    struct Item {
        std::string text;
        int downloadFlags = -1;
        bool alwaysNew = false;
        std::string title; // shown on the tab until the page says otherwise
    };
    using Opener = std::function<void(const Item&)>;

    OpenQueue(SettingsStore& settings, OpenQueueSide& host, Opener open);

    void OpenAll(const std::vector<std::string>& items);
    void OpenAll(const std::vector<Item>& items);
    // One tick of the queue timer.
    void OnTimer();

    bool draining() const { return timerRunning_; }
    std::size_t pending() const { return queue_.size(); }

    // Items naming a program are handed to the host to ask the user; they never start on their own.
    static bool namesProgram(const std::string& item);

  private:
    void openItem(const Item& item);
    void finish();

    SettingsStore& settings_;
    OpenQueueSide& host_;
    Opener open_;
    std::deque<Item> queue_;
    bool timerRunning_ = false;
    int savedNewSequence_ = 0;
};

} // namespace tarnel
