#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// The groups in menu order: the file names listed in "order.txt", then the other "*.cgp" files of the
// group folder sorted by name (the folder's own order is arbitrary). Group i of every menu and dialog is
// element i.
class GroupOrder {
  public:
    static constexpr std::string_view kOrderFile = "order.txt";
    // Files of the folder taken into account, after sorting.
    static constexpr size_t kMaxFolderFiles = 255;

    GroupOrder() = default;

    // The lines that count: each ended by a line end (CR LF, or a bare LF), up to the first empty line;
    // a last line without its line end is not taken. Lines that are not the file name of a valid group
    // and repeated lines are left out.
    static std::vector<std::string> parseOrderText(std::string_view text);
    // The order from the text of "order.txt" and the file names found in the folder (any order).
    static GroupOrder compose(std::string_view orderText, std::vector<std::string> folderFiles);
    // Reads the folder; a missing folder or order file gives the other part alone.
    static GroupOrder load(const std::filesystem::path& folder);
    // Rewrites "order.txt" in one replacement: one "<name>.cgp" line per group, each ended by CR LF.
    // Invalid names are left out.
    static bool save(const std::filesystem::path& folder, const std::vector<std::string>& groupNames);

    const std::vector<std::string>& fileNames() const { return files_; }
    size_t size() const { return files_.size(); }
    bool empty() const { return files_.empty(); }
    // The group names (file names without ".cgp"), as the manager lists them.
    std::vector<std::string> groupNames() const;
    std::optional<std::string> fileName(size_t index) const;

  private:
    std::vector<std::string> files_;
};

} // namespace tarnel
