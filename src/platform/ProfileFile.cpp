/*
 * Gives each profile INI file cached reads and locked, atomic writes. Parsed documents are cached
 * process-wide by normalised absolute path and reused while a stat stamp of the file is unchanged.
 * Readers go snapshot → entryFor → loadLocked and get an immutable shared document. edit takes the
 * entry's mutex, then an flock in the runtime folder, reloads the newest contents, applies the
 * change, writes through a synced temporary file and rename, and stores the result back in the
 * cache. The remaining free functions give the same temporary-file writing to other callers, plus
 * cleanup of abandoned temporaries.
 */
#include "platform/ProfileFile.h"

#include <algorithm>
#include <cctype>

#include "platform/InstanceLock.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnel {

namespace {

// Device and inode catch a file replaced by rename even when size and mtime happen to match.
struct FileStamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    bool operator==(const FileStamp& o) const {
        return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size &&
               mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

FileStamp stampOf(const std::filesystem::path& p) {
    struct stat st {};
    FileStamp s;
    // A missing or non-regular file yields a default stamp. Two such stamps compare equal, so the
    // empty document of a missing file stays cached until the file appears.
    if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
    return s;
}

// Parsed files shared by every ProfileFile naming the same path; checked against the disk on each read.
struct CacheEntry {
    std::mutex mutex; // serialises this process's writers and cache refreshes of one file
    FileStamp stamp;
    std::shared_ptr<const IniDocument> doc;
};

std::mutex cacheMutex;
std::map<std::string, std::shared_ptr<CacheEntry>>& cache() {
    static std::map<std::string, std::shared_ptr<CacheEntry>> c;
    return c;
}

std::shared_ptr<CacheEntry> entryFor(const std::filesystem::path& p) {
    std::error_code ec;
    // Normalising lets "dir/./a.ini" and "dir/a.ini" share one entry. Entries are never removed
    // from the map.
    std::string key = std::filesystem::absolute(p, ec).lexically_normal().string();
    std::lock_guard lock(cacheMutex);
    auto& slot = cache()[key];
    if (!slot)
        slot = std::make_shared<CacheEntry>();
    return slot;
}

std::shared_ptr<const IniDocument> loadLocked(CacheEntry& e, const std::filesystem::path& p) {
    FileStamp now = stampOf(p);
    // The cached document is reused only when the disk stamp is unchanged.
    if (e.doc && now == e.stamp)
        return e.doc;
    bool ok = false;
    std::string bytes = now.exists ? readWholeFile(p, &ok) : std::string();
    // A file that cannot be read parses as an empty document rather than failing the read.
    e.doc = std::make_shared<const IniDocument>(IniDocument::parse(ok ? bytes : std::string()));
    // Stat again: a file replaced while we read is parsed again on the next read.
    e.stamp = stampOf(p) == now ? now : FileStamp{};
    return e.doc;
}

// An advisory lock held for one read-modify-write, on a file named after the data file's path in the user's
// runtime folder (so the profile holds only its data). flock locks die with their process, so a crashed
// writer never blocks the next one.
class InterProcessLock {
  public:
    explicit InterProcessLock(const std::filesystem::path& file) {
        std::error_code ec;
        const std::string key = std::filesystem::absolute(file, ec).lexically_normal().string();
        char name[48];
        // Only a hash of the normalised path goes into the name, so the profile folder gets no
        // lock files.
        std::snprintf(name, sizeof name, "tarnel-ini-%016zx.lock", std::hash<std::string>{}(key));
        const std::string lockPath = InstanceLock::runtimeFolder() + "/" + name;
        fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // Blocks until the other holder closes its descriptor. Only EINTR is retried.
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~InterProcessLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    InterProcessLock(const InterProcessLock&) = delete;
    InterProcessLock& operator=(const InterProcessLock&) = delete;

  private:
    int fd_ = -1;
};

} // namespace

std::string readWholeFile(const std::filesystem::path& file, bool* ok) {
    std::ifstream in(file, std::ios::binary);
    if (ok)
        *ok = static_cast<bool>(in);
    if (!in)
        return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int removeStaleTemporaries(const std::filesystem::path& folder, std::filesystem::file_time_type now,
                           std::chrono::seconds minAge) {
    // Exactly the names mkostemp makes from "<file>.tmp-XXXXXX": nothing of the user's looks like that.
    const auto ours = [](const std::string& name) {
        // Example: "prefs.ini.tmp-a1B2c3". mark > 0 requires a base name, and a length of 11 from
        // the mark means ".tmp-" plus exactly six alphanumerics.
        const std::size_t mark = name.rfind(".tmp-");
        return mark != std::string::npos && mark > 0 && name.size() - mark == 11 &&
               std::all_of(name.begin() + static_cast<std::ptrdiff_t>(mark) + 5, name.end(),
                           [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    };
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code e;
        if (!entry.is_regular_file(e) || !ours(entry.path().filename().string()))
            continue;
        const auto written = entry.last_write_time(e);
        // Entries whose time cannot be read are skipped. Only successful removals are counted.
        if (!e && now - written >= minAge && std::filesystem::remove(entry.path(), e))
            ++removed;
    }
    return removed;
}

namespace {

// A temporary file beside file holding bytes, synced; empty when it could not be written.
std::string writeTemporary(const std::filesystem::path& file, std::string_view bytes, mode_t mode) {
    std::string tmpl = file.string() + ".tmp-XXXXXX";
    // mkostemp replaces the XXXXXX and creates the file exclusively, so concurrent writers never
    // share a temporary.
    int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0)
        return {};
    ::fchmod(fd, mode);
    const char* p = bytes.data();
    size_t left = bytes.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        // Short writes continue from p. An interrupted write is retried, and any other error or a
        // zero-length write abandons the file.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The data must reach disk before rename points the name at it. Otherwise a crash could leave
    // the new name on an empty file.
    ok = ok && ::fsync(fd) == 0;
    // close is checked even after an earlier failure, so the descriptor is always released.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(tmpl.c_str());
        return {};
    }
    return tmpl;
}

void syncFolderOf(const std::filesystem::path& file) {
    // Syncing the directory makes the rename itself durable. A bare file name uses the current
    // directory.
    int dir = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace

bool writeFileAtomic(const std::filesystem::path& file, std::string_view bytes) {
    // Keep the permissions of the file being replaced; new files are private to the user.
    struct stat st {};
    // Permission bits including setuid/sticky are copied. For example, an existing 0640 file stays
    // 0640, and a new one gets 0600.
    const mode_t mode = ::stat(file.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0600;
    const std::string tmp = writeTemporary(file, bytes, mode);
    if (tmp.empty())
        return false;
    // rename replaces the old file in one step. On failure the temporary is removed and the old
    // file is untouched.
    if (::rename(tmp.c_str(), file.c_str()) == 0) {
        syncFolderOf(file);
        return true;
    }
    ::unlink(tmp.c_str());
    return false;
}

NewFile createFileAtomic(const std::filesystem::path& file, std::string_view bytes) {
    // Unlike writeFileAtomic, new files here are readable by others (0644).
    const std::string tmp = writeTemporary(file, bytes, 0644);
    if (tmp.empty())
        return NewFile::Failed;
    // The name is taken in one step that fails when it exists: two saves never replace each other.
    int rc = ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE);
    // errno is saved before unlink can overwrite it.
    int err = rc == 0 ? 0 : errno;
    if (rc != 0 && err != EEXIST) {
        // A file system without that rename: a hard link takes the name as exclusively.
        rc = ::link(tmp.c_str(), file.c_str());
        err = rc == 0 ? 0 : errno;
        ::unlink(tmp.c_str());
    }
    if (rc != 0) {
        ::unlink(tmp.c_str());
        return err == EEXIST ? NewFile::Exists : NewFile::Failed;
    }
    syncFolderOf(file);
    return NewFile::Created;
}

bool ProfileFile::isStorable(std::string_view text) {
    // The three-character view includes NUL, which a plain string literal would end at.
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

int ProfileFile::parseInt(std::string_view text, int def) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // Unsigned 32-bit arithmetic wraps instead of overflowing. " -12x" accumulates 12, then 0u -
    // 12 = 4294967284, which casts to -12.
    uint32_t value = 0;
    size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
        value = value * 10u + static_cast<uint32_t>(text[i] - '0');
    if (digits == 0)
        return def;
    if (negative)
        value = 0u - value;
    return static_cast<int>(value);
}

std::shared_ptr<const IniDocument> ProfileFile::snapshot() const {
    auto e = entryFor(path_);
    // The entry's mutex serialises the stamp check and reload within this process. The returned
    // pointer stays valid after later reloads replace e.doc.
    std::lock_guard lock(e->mutex);
    return loadLocked(*e, path_);
}

std::string ProfileFile::readString(std::string_view section, std::string_view key,
                                    std::string_view def) const {
    auto v = snapshot()->value(section, key);
    return v ? *v : std::string(def);
}

int ProfileFile::readInt(std::string_view section, std::string_view key, int def) const {
    auto v = snapshot()->value(section, key);
    return v ? parseInt(*v, def) : def;
}

bool ProfileFile::hasKey(std::string_view section, std::string_view key) const {
    return snapshot()->value(section, key).has_value();
}

std::vector<std::string> ProfileFile::readNumbered(std::string_view section, std::string_view prefix,
                                                   int first) const {
    auto doc = snapshot();
    std::vector<std::string> out;
    // Stops at the first gap. With url1, url2 and url4 set, only the first two are returned.
    for (int n = first;; ++n) {
        auto v = doc->value(section, std::string(prefix) + std::to_string(n));
        if (!v || v->empty())
            break;
        out.push_back(std::move(*v));
    }
    return out;
}

std::vector<std::string> ProfileFile::keys(std::string_view section) const {
    return snapshot()->keys(section);
}

bool ProfileFile::edit(const std::function<bool(IniDocument&)>& change) {
    // A default-constructed ProfileFile has no path and cannot write.
    if (path_.empty())
        return false;
    auto e = entryFor(path_);
    // The order is: process mutex, then inter-process lock, then reload. This way the change
    // applies to whatever another process wrote last.
    std::lock_guard lock(e->mutex);
    InterProcessLock fileLock(path_);
    IniDocument doc = *loadLocked(*e, path_);
    // A false return from the callback means nothing is serialised or written.
    if (!change(doc))
        return false;
    std::string bytes = doc.serialize();
    if (!writeFileAtomic(path_, bytes))
        return false;
    // The cache takes the written document and its new stamp, so the next read does not reparse.
    e->doc = std::make_shared<const IniDocument>(std::move(doc));
    e->stamp = stampOf(path_);
    return true;
}

bool ProfileFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    // Besides line breaks, '=' in a key or ']' in a section would change how the line parses back.
    // Empty keys are refused too.
    if (!isStorable(section) || !isStorable(key) || !isStorable(value) ||
        key.find('=') != std::string_view::npos || section.find(']') != std::string_view::npos || key.empty())
        return false;
    // edit returns false when the value is already equal. The re-read then turns that into
    // success, and it does the same when the file already held the value after a failed write.
    return edit([&](IniDocument& d) {
               auto old = d.value(section, key);
               if (old && *old == value)
                   return false;
               d.set(section, key, value);
               return true;
           }) ||
           readString(section, key) == value;
}

bool ProfileFile::writeInt(std::string_view section, std::string_view key, int value) {
    return writeString(section, key, std::to_string(value));
}

bool ProfileFile::deleteKey(std::string_view section, std::string_view key) {
    // Returns whatever removeKey reports. When that is false, the file is not rewritten.
    return edit([&](IniDocument& d) { return d.removeKey(section, key); });
}

bool ProfileFile::deleteSection(std::string_view section) {
    return edit([&](IniDocument& d) { return d.removeSection(section); });
}

} // namespace tarnel
