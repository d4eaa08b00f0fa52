#pragma once
#include "platform/IniDocument.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// One INI file of the profile. Reads come from a parsed copy cached per file until the file changes on
// disk; every write takes an inter-process lock, applies the change to the newest contents and replaces the
// file atomically, so a crash leaves the old or the new file and two processes never lose each other's keys.
class ProfileFile {
  public:
    ProfileFile() = default;
    explicit ProfileFile(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& path() const { return path_; }

    std::string readString(std::string_view section, std::string_view key, std::string_view def = {}) const;
    int readInt(std::string_view section, std::string_view key, int def) const;
    bool hasKey(std::string_view section, std::string_view key) const;
    // "url1", "url2", ... until the first missing or empty value.
    std::vector<std::string> readNumbered(std::string_view section, std::string_view prefix,
                                          int first = 1) const;
    std::vector<std::string> keys(std::string_view section) const;

    // Each returns false when the write was refused (a CR, LF or NUL in any part, which would inject
    // lines) or the disk write failed; the file is then unchanged.
    bool writeString(std::string_view section, std::string_view key, std::string_view value);
    bool writeInt(std::string_view section, std::string_view key, int value);
    bool deleteKey(std::string_view section, std::string_view key);
    bool deleteSection(std::string_view section);
    // Several changes in one locked, atomic replacement. The callback may return false to abandon them.
    bool edit(const std::function<bool(IniDocument&)>& change);

    // The parsed contents as of now (shared, never modified).
    std::shared_ptr<const IniDocument> snapshot() const;

    static bool isStorable(std::string_view text);
    // Integer as the profile functions read it: leading blanks, sign, digits; "12abc" is 12; no digits
    // gives the default; values wrap to 32 bits so "4294967295" reads as -1.
    static int parseInt(std::string_view text, int def);

  private:
    std::filesystem::path path_;
};

// Writes bytes to a file through a temporary file in the same folder, fsync and rename.
bool writeFileAtomic(const std::filesystem::path& file, std::string_view bytes);
// Writes bytes to a new file the same way, but never in place of an existing one: Exists when the name is
// taken (nothing is written), Failed when the folder or the disk refused.
enum class NewFile { Created, Exists, Failed };
NewFile createFileAtomic(const std::filesystem::path& file, std::string_view bytes);
std::string readWholeFile(const std::filesystem::path& file, bool* ok = nullptr);
// Removes the temporary files of writeFileAtomic that a killed write left in folder, when they are older
// than minAge (a write of another process may be under way in a younger one). Returns how many went.
int removeStaleTemporaries(const std::filesystem::path& folder, std::filesystem::file_time_type now,
                           std::chrono::seconds minAge);

} // namespace tarnel
