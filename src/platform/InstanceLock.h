#pragma once
#include <string>

namespace tarnel {

// Decides which process is the first instance of a profile. The lock is an flock on a file in the user's
// runtime folder; the kernel drops it when its process dies, so a crashed instance never makes the next
// start a "second instance".
class InstanceLock {
  public:
    // The per-user, per-profile names of the lock file and of the hand-off socket.
    static std::string runtimeFolder();
    static std::string baseName(const std::string& profileRoot);

    explicit InstanceLock(const std::string& lockFile);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool isFirst() const { return first_; }

  private:
    int fd_ = -1;
    bool first_ = false;
};

} // namespace tarnel
