#pragma once
#include "app/SettingsStore.h"
#include "platform/ProfileFile.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace tarnel {

// Saves settings snapshots off the UI thread. One save runs at a time; a snapshot handed in while a save
// runs is saved right after it (only the newest one), so no change is ever dropped.
class SettingsSaver {
  public:
    explicit SettingsSaver(ProfileFile file) : file_(std::move(file)) {}
    ~SettingsSaver();
    SettingsSaver(const SettingsSaver&) = delete;
    SettingsSaver& operator=(const SettingsSaver&) = delete;

    void saveAsync(SettingsStore snapshot);
    // Blocks until nothing is pending or running.
    void wait();
    int completedSaves() const;

  private:
    void run();

    ProfileFile file_;
    mutable std::mutex mutex_;
    std::condition_variable idle_;
    std::optional<SettingsStore> pending_;
    bool running_ = false;
    int completed_ = 0;
    std::thread worker_;
};

} // namespace tarnel
