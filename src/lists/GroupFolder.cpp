#include "lists/GroupFolder.h"

#include "lists/GroupNames.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <unistd.h>

namespace tarnel {

namespace {

// The lock file the profile writer keeps beside a file; it goes with the group.
std::filesystem::path lockFileOf(const std::filesystem::path& file) {
    return file.string() + ".lock";
}

} // namespace

bool GroupFolder::ensure() const {
    std::error_code ec;
    if (exists())
        return true;
    std::filesystem::create_directories(folder_, ec);
    return exists();
}

bool GroupFolder::exists() const {
    std::error_code ec;
    return std::filesystem::is_directory(folder_, ec);
}

std::optional<std::filesystem::path> GroupFolder::fileOf(std::string_view groupName) const {
    if (!isValidGroupName(groupName))
        return std::nullopt;
    return folder_ / groupFileName(groupName);
}

std::optional<GroupFile> GroupFolder::group(std::string_view groupName) const {
    if (auto file = fileOf(groupName))
        return GroupFile(*file);
    return std::nullopt;
}

bool GroupFolder::hasGroup(std::string_view groupName) const {
    auto file = fileOf(groupName);
    std::error_code ec;
    return file && std::filesystem::exists(*file, ec);
}

bool GroupFolder::createEmpty(std::string_view groupName) const {
    auto file = fileOf(groupName);
    if (!file)
        return false;
    // "x": fails when the file exists, so an existing group is never emptied.
    std::FILE* f = std::fopen(file->c_str(), "wx");
    if (!f)
        return false;
    const bool ok = std::fputs("[Group]\r\n", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

std::optional<std::string> GroupFolder::createNewGroup(const std::vector<std::string>& listed) const {
    std::vector<std::string> taken = listed;
    for (;;) {
        std::string name = makeUniqueNewGroupName(taken);
        if (!hasGroup(name) && createEmpty(name))
            return name;
        if (!hasGroup(name))
            return std::nullopt; // the folder refuses new files
        taken.push_back(std::move(name));
    }
}

GroupFolder::RenameResult GroupFolder::rename(std::string_view from, std::string_view to) const {
    const std::string target = trimGroupName(to);
    const std::string old(from);
    if (target == old)
        return {RenameStatus::Unchanged, old};
    auto source = fileOf(old);
    auto dest = fileOf(target);
    if (!source || !dest)
        return {RenameStatus::InvalidName, old};
    // A hard link fails when the new name exists, so the check and the move are one step and no other
    // group is ever overwritten.
    std::error_code ec;
    if (::link(source->c_str(), dest->c_str()) == 0) {
        if (::unlink(source->c_str()) != 0) {
            ::unlink(dest->c_str());
            return {RenameStatus::Failed, old};
        }
    } else if (errno == EEXIST) {
        return {RenameStatus::NameTaken, old};
    } else if (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK) {
        // A folder without hard links: check, then move.
        if (std::filesystem::exists(*dest, ec))
            return {RenameStatus::NameTaken, old};
        std::filesystem::rename(*source, *dest, ec);
        if (ec)
            return {RenameStatus::Failed, old};
    } else {
        return {RenameStatus::Failed, old};
    }
    std::filesystem::remove(lockFileOf(*source), ec);
    return {RenameStatus::Renamed, target};
}

bool GroupFolder::remove(std::string_view groupName) const {
    auto file = fileOf(groupName);
    if (!file)
        return false;
    std::error_code ec;
    const bool removed = std::filesystem::remove(*file, ec);
    std::filesystem::remove(lockFileOf(*file), ec);
    return removed;
}

} // namespace tarnel
