/*
 * Picks one private runtime folder per user and uses a non-blocking exclusive flock on a file
 * there to decide which start of a profile comes first. chooseRuntimeFolder tries the session
 * folder, then the shared "<tmpRoot>/tarnel-<uid>", then a cache folder in the home, then a fresh
 * mkdtemp folder. A candidate is accepted only when isPrivateFolder passes after any creation.
 * runtimeFolder makes that choice once per process from the environment. The resulting folder,
 * with baseName, names the lock file that InstanceLock opens.
 */
#include "platform/InstanceLock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tarnel {

namespace {
// Creates each missing folder of path with mode 0700.
void makeFolders(const std::string& path) {
    // The search starts at index 1 so a leading '/' gives no empty prefix. For
    // "/home/u/.cache/tarnel/run" it makes "/home", "/home/u" and so on, then the full path.
    // Errors such as EEXIST are ignored, because the caller checks the result with
    // isPrivateFolder.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    ::mkdir(path.c_str(), 0700);
}
} // namespace

bool isPrivateFolder(const std::string& path, unsigned uid) {
    // lstat does not follow links, so a symlink to a directory fails S_ISDIR. (mode & 077) == 0
    // means no group or other bits are set: 0700 passes and 0755 fails. An empty path is rejected
    // before any call.
    struct stat st {};
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid &&
           (st.st_mode & 077) == 0;
}

RuntimeFolderChoice chooseRuntimeFolder(const RuntimeFolderInputs& in) {
    RuntimeFolderChoice choice;
    // An unset XDG_RUNTIME_DIR leaves this string empty, and isPrivateFolder rejects it.
    if (isPrivateFolder(in.xdgRuntimeDir, in.uid)) {
        choice.folder = in.xdgRuntimeDir;
        return choice;
    }
    // The shared name is only ever made, never repaired: a folder someone else made or opened up may hold
    // their sockets and links, and changing its mode would not take those out.
    const std::string shared = in.tmpRoot + "/tarnel-" + std::to_string(in.uid);
    ::mkdir(shared.c_str(), 0700);
    // The mkdir result is ignored. This check alone decides whether the folder, new or
    // pre-existing, is usable.
    if (isPrivateFolder(shared, in.uid)) {
        choice.folder = shared;
        return choice;
    }
    // Recorded even if a later fallback succeeds, so runtimeFolder can print the warning.
    choice.refused = shared;
    if (!in.cacheFolder.empty()) {
        makeFolders(in.cacheFolder);
        if (isPrivateFolder(in.cacheFolder, in.uid)) {
            choice.folder = in.cacheFolder;
            return choice;
        }
    }
    // Last resort: a new folder of this process alone (other starts will not find this one).
    std::string tmpl = shared + "-XXXXXX";
    // mkdtemp rewrites the template in place, so it needs a writable NUL-terminated buffer. For
    // example, "/tmp/tarnel-1000-XXXXXX" gets six new characters. If it fails, folder stays empty.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data()))
        choice.folder = buf.data();
    return choice;
}

std::string InstanceLock::runtimeFolder() {
    // A function-local static is initialised once, and that initialisation is thread-safe. The
    // environment is read and the warning printed only on the first call.
    static const std::string folder = [] {
        RuntimeFolderInputs in;
        if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"))
            in.xdgRuntimeDir = xdg;
        in.tmpRoot = "/tmp";
        // Only an absolute XDG_CACHE_HOME is used; otherwise the code falls back to an absolute
        // HOME.
        if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
            in.cacheFolder = std::string(cache) + "/tarnel/run";
        else if (const char* home = std::getenv("HOME"); home && *home == '/')
            in.cacheFolder = std::string(home) + "/.cache/tarnel/run";
        in.uid = ::getuid();
        const RuntimeFolderChoice c = chooseRuntimeFolder(in);
        if (!c.refused.empty())
            std::fprintf(stderr, "tarnel: %s belongs to another user or is open to others; using %s\n",
                         c.refused.c_str(), c.folder.c_str());
        return c.folder;
    }();
    return folder;
}

std::string InstanceLock::baseName(const std::string& profileRoot) {
    // Depends only on the exact string. The same folder spelled differently ("/p" versus "/p/")
    // gives a different name. "%016zx" zero-pads the hash to 16 hex digits.
    size_t h = std::hash<std::string>{}(profileRoot);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%016zx", h);
    return "tarnel-" + std::string(buf);
}

InstanceLock::InstanceLock(const std::string& lockFile) {
    // O_NOFOLLOW makes the open fail when lockFile is a symlink. On failure fd_ stays negative, so
    // known() and isFirst() are false.
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // LOCK_NB makes a second start return at once instead of waiting. The lock lasts as long as
    // fd_ is open, which ends in the destructor.
    first_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace tarnel
