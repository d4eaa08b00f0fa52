/*
 * Runs one worker thread at a time, which keeps taking the newest pending snapshot until none is
 * left. saveAsync starts a thread only when no worker is running, and wait sleeps on the condition
 * variable until both flags clear.
 */
#include "app/SettingsSaver.h"

namespace tarnel {

// Waits first, so a pending snapshot is written before the thread is joined.
SettingsSaver::~SettingsSaver() {
    wait();
    if (worker_.joinable())
        worker_.join();
}

void SettingsSaver::saveAsync(SettingsStore snapshot) {
    std::unique_lock lock(mutex_);
    pending_ = std::move(snapshot);
    if (running_)
        return; // the running worker picks it up when it finishes
    running_ = true;
    // The last worker has cleared running_ but may still be returning; assigning to a joinable
    // std::thread would call std::terminate.
    if (worker_.joinable()) {
        lock.unlock();
        worker_.join();
        lock.lock();
    }
    worker_ = std::thread([this] { run(); });
}

void SettingsSaver::run() {
    std::unique_lock lock(mutex_);
    while (pending_) {
        SettingsStore snap = std::move(*pending_);
        pending_.reset();
        // Unlocked during the write, so saveAsync can queue the next snapshot meanwhile.
        lock.unlock();
        snap.save(file_);
        lock.lock();
        ++completed_;
    }
    running_ = false;
    idle_.notify_all();
}

void SettingsSaver::wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !running_ && !pending_; });
}

int SettingsSaver::completedSaves() const {
    std::lock_guard lock(mutex_);
    return completed_;
}

} // namespace tarnel
