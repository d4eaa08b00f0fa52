#pragma once
#include <string>

namespace tarnel {

// Where a user's lock files and hand-off sockets live. Only a folder the user owns and no one else may
// enter is used: another local user who could create or replace files there could take over the hand-off.
struct RuntimeFolderInputs {
    std::string xdgRuntimeDir; // the session's folder, when set
    std::string tmpRoot;       // normally "/tmp": <tmpRoot>/tarnel-<uid> is shared by every start
    std::string cacheFolder;   // a folder in the user's home, made private, when the shared one is not usable
    unsigned uid = 0;
};
struct RuntimeFolderChoice {
    std::string folder;
    std::string refused; // a folder that was passed over because it was not private (for a warning)
};
RuntimeFolderChoice chooseRuntimeFolder(const RuntimeFolderInputs& in);
// A directory (not a link to one) owned by uid with no access for group or others.
bool isPrivateFolder(const std::string& path, unsigned uid);

// Decides which process is the first instance of a profile. The lock is an flock on a file in the user's
// runtime folder; the kernel drops it when its process dies, so a crashed instance never makes the next
// start a "second instance".
class InstanceLock {
  public:
    // The runtime folder of this process (chosen once), and the per-profile base name of the lock file
    // and of the hand-off socket.
    static std::string runtimeFolder();
    static std::string baseName(const std::string& profileRoot);

    explicit InstanceLock(const std::string& lockFile);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool isFirst() const { return first_; }
    // False when the lock file could not be opened: nobody can tell whether another instance runs.
    bool known() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
    bool first_ = false;
};

} // namespace tarnel
