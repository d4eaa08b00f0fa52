#include "frame/OpenQueue.h"

#include "app/SettingsStore.h"
#include "base/UrlUtil.h"
#include "frame/PageWindowHost.h"

namespace tarnel {

OpenQueue::OpenQueue(SettingsStore& settings, OpenQueueSide& host, Opener open)
    : settings_(settings), host_(host), open_(std::move(open)) {}

bool OpenQueue::namesProgram(const std::string& item) {
    return url::endsWithNoCase(item, ".exe");
}

void OpenQueue::openItem(const Item& item) {
    // Group and favorite texts come from files and pages; running a program from them needs the user's yes.
    if (namesProgram(item.text))
        host_.offerProgramStart(item.text);
    else
        open_(item);
}

void OpenQueue::OpenAll(const std::vector<std::string>& texts) {
    std::vector<Item> items;
    items.reserve(texts.size());
    for (const std::string& t : texts)
        items.push_back({t, -1, false, {}});
    OpenAll(items);
}

void OpenQueue::OpenAll(const std::vector<Item>& items) {
    if (items.empty())
        return;
    // A second open-all while one drains joins it; saving again would save the forced 0 and lose the
    // user's placement choice for good.
    if (!timerRunning_) {
        savedNewSequence_ = settings_.integer(SettingKey::NewSequence);
        settings_.set(SettingKey::NewSequence, 0);
    }

    const int cap = settings_.integer(SettingKey::MaxWins);
    std::size_t taken = 1;
    openItem(items.front());
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (cap > 0 && taken >= static_cast<std::size_t>(cap))
            break;
        queue_.push_back(items[i]);
        ++taken;
    }

    if (timerRunning_)
        return;
    if (queue_.empty()) {
        // Nothing left for a tick to do: restore now, or the forced 0 would stay.
        settings_.set(SettingKey::NewSequence, savedNewSequence_);
        return;
    }
    const int interval = settings_.integer(SettingKey::Interval);
    timerRunning_ = true;
    host_.startQueueTimer(kTimerId, interval != 0 ? interval * 1000 : kFastIntervalMs);
}

void OpenQueue::OnTimer() {
    if (!timerRunning_)
        return;
    if (queue_.empty()) {
        finish();
        return;
    }
    const int perTick = settings_.integer(SettingKey::Interval) != 0 ? 1 : kItemsPerFastTick;
    for (int n = 0; n < perTick && !queue_.empty(); ++n) {
        Item item = std::move(queue_.front());
        queue_.pop_front();
        openItem(item);
    }
    if (queue_.empty())
        finish();
}

void OpenQueue::finish() {
    host_.stopQueueTimer(kTimerId);
    timerRunning_ = false;
    settings_.set(SettingKey::NewSequence, savedNewSequence_);
}

} // namespace tarnel
