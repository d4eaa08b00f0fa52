#pragma once
#include "lists/GoCommand.h"
#include "lists/GroupEntry.h"
#include "platform/ProfileFile.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tarnel {

class IniDocument;

// One group: section "Group" of a "*.cgp" file, entry n under "name" + n, "url" + n, "state" + n (open
// flag, present only when 0) and "download" + n (flags, present only when not -1), n counting from 0.
//
// Every reader uses the same end of the list: the first n whose "url" is missing or empty. A missing name
// does not end it (the address stands in as the name), so one untitled member never hides the rest.
// Files are read each time they are asked for; every change rewrites the whole section in one atomic,
// locked replacement, so no key of an earlier entry n survives a rewrite of entry n.
class GroupFile {
  public:
    static constexpr std::string_view kSection = "Group";
    static constexpr size_t kMaxTextBytes = 2047;
    // Group files are written by whoever hands them over, like page text: the caller passes this with
    // every address to the opener, which then never starts a program from it.
    static constexpr TextSource kAddressSource = TextSource::Page;

    struct Contents {
        std::vector<GroupEntry> entries;
        // The entry that ended the list because it has a name but no address. Only the group manager
        // shows it (with an empty address) so the user can give it one; a row still without an address is
        // not written back.
        std::optional<GroupEntry> unfinished;
    };

    enum class AddResult { Added, AlreadyPresent, Failed };

    explicit GroupFile(std::filesystem::path path) : file_(std::move(path)) {}

    const std::filesystem::path& path() const { return file_.path(); }
    bool exists() const;

    Contents read() const;
    std::vector<GroupEntry> entries() const { return read().entries; }
    // The members opened with the group, in file order.
    std::vector<GroupEntry> membersToOpen() const;

    // Replaces the whole list (the manager's rows).
    bool write(const std::vector<GroupEntry>& entries);
    // Appends after the existing members (saving all pages into a group that may already exist).
    bool append(const std::vector<GroupEntry>& entries);
    // Appends the entry unless one with the same name, address (case-sensitive) and flags is there.
    AddResult addIfAbsent(const GroupEntry& entry);

    static Contents parse(const IniDocument& doc);

  private:
    ProfileFile file_;
};

} // namespace tarnel
