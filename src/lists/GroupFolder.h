#pragma once
#include "lists/GroupFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// The group folder and the group files in it: creating, renaming and deleting groups. Every name is
// checked with isValidGroupName before it becomes a path, so no name reaches outside the folder.
class GroupFolder {
  public:
    enum class RenameStatus { Renamed, Unchanged, InvalidName, NameTaken, Failed };
    struct RenameResult {
        RenameStatus status = RenameStatus::Failed;
        std::string name; // the group's name afterwards: the new one, or the old one when refused
    };

    explicit GroupFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& path() const { return folder_; }
    bool exists() const;
    // Creates the folder (and the folders above it) when it is missing; false only when that failed.
    bool ensure() const;

    // The file of a group; nothing for an invalid name.
    std::optional<std::filesystem::path> fileOf(std::string_view groupName) const;
    std::optional<GroupFile> group(std::string_view groupName) const;
    bool hasGroup(std::string_view groupName) const;

    // Creates an empty group file; never replaces an existing one.
    bool createEmpty(std::string_view groupName) const;
    // "新建群组" or the first free "新建群组 (n)", free both in `listed` and in the folder; the file is
    // created at once. Nothing when it could not be created.
    std::optional<std::string> createNewGroup(const std::vector<std::string>& listed) const;
    // The new name is trimmed of blanks first. A name already used by another file is refused and both
    // files stay as they were.
    RenameResult rename(std::string_view from, std::string_view to) const;
    bool remove(std::string_view groupName) const;

  private:
    std::filesystem::path folder_;
};

} // namespace tarnel
