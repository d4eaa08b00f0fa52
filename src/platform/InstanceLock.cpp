#include "platform/InstanceLock.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnel {

std::string InstanceLock::runtimeFolder() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    std::string dir;
    struct stat st {};
    if (xdg && *xdg && ::stat(xdg, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()) {
        dir = xdg;
    } else {
        dir = "/tmp/tarnel-" + std::to_string(::getuid());
        ::mkdir(dir.c_str(), 0700);
        // Someone else's folder or one others can write into is not ours to use.
        if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
            (st.st_mode & 077) != 0)
            ::chmod(dir.c_str(), 0700);
    }
    return dir;
}

std::string InstanceLock::baseName(const std::string& profileRoot) {
    size_t h = std::hash<std::string>{}(profileRoot);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%016zx", h);
    return "tarnel-" + std::string(buf);
}

InstanceLock::InstanceLock(const std::string& lockFile) {
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Without a lock file we cannot know; run as the first instance rather than not at all.
    first_ = fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace tarnel
