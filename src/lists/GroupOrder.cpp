/*
 * Builds the menu order of the groups from two sources: the lines of the order file, kept in their
 * order, and the group files found in the folder, which fill in behind them sorted by name. load
 * gathers both from disk and hands them to compose, which filters each through groupNameFromFile.
 * save writes the order file back from a list of names. Names listed in the order file stay in the
 * order even when the folder holds no such file.
 */
#include "lists/GroupOrder.h"

#include "lists/GroupNames.h"
#include "platform/ProfileFile.h"

#include <algorithm>
#include <system_error>
#include <unordered_set>

namespace tarnel {

std::vector<std::string> GroupOrder::parseOrderText(std::string_view text) {
    std::vector<std::string> lines;
    std::unordered_set<std::string> seen;
    size_t at = 0;
    // Example: "a.cgp\r\nb.cgp\r\n\r\nc.cgp\r\n" gives a.cgp and b.cgp, because the empty line
    // stops reading. A trailing "d.cgp" with no line end is never taken, since find then returns
    // npos.
    while (at < text.size()) {
        const size_t lf = text.find('\n', at);
        if (lf == std::string_view::npos)
            break;
        std::string_view line = text.substr(at, lf - at);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.empty())
            break;
        at = lf + 1;
        // seen keeps only the first of repeated lines. A line that is not a valid group file name
        // is skipped but does not end the list.
        if (groupNameFromFile(line) && seen.insert(std::string(line)).second)
            lines.emplace_back(line);
    }
    return lines;
}

GroupOrder GroupOrder::compose(std::string_view orderText, std::vector<std::string> folderFiles) {
    GroupOrder order;
    order.files_ = parseOrderText(orderText);
    // Sorting first lets unique drop every duplicate. It also makes the cap keep the first 255
    // names by sort order rather than by the folder's arbitrary order.
    std::sort(folderFiles.begin(), folderFiles.end());
    folderFiles.erase(std::unique(folderFiles.begin(), folderFiles.end()), folderFiles.end());
    std::erase_if(folderFiles, [](const std::string& f) { return !groupNameFromFile(f); });
    if (folderFiles.size() > kMaxFolderFiles)
        folderFiles.resize(kMaxFolderFiles);
    // Whole lines only: "ba.cgp" in the order file says nothing about "a.cgp".
    const std::unordered_set<std::string> listed(order.files_.begin(), order.files_.end());
    for (std::string& f : folderFiles)
        if (!listed.contains(f))
            order.files_.push_back(std::move(f));
    return order;
}

GroupOrder GroupOrder::load(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    // An error opening or stepping through the folder ends the loop with what was gathered so far.
    // Entries that are not regular files, or whose type cannot be read, are skipped.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_regular_file(typeEc))
            files.push_back(it->path().filename().string());
    }
    bool ok = false;
    std::string text = readWholeFile(folder / kOrderFile, &ok);
    return compose(ok ? std::string_view(text) : std::string_view(), std::move(files));
}

bool GroupOrder::save(const std::filesystem::path& folder, const std::vector<std::string>& groupNames) {
    std::string text;
    for (const std::string& name : groupNames) {
        if (!isValidGroupName(name))
            continue;
        text += groupFileName(name);
        text += "\r\n";
    }
    return writeFileAtomic(folder / kOrderFile, text);
}

std::vector<std::string> GroupOrder::groupNames() const {
    std::vector<std::string> names;
    names.reserve(files_.size());
    for (const std::string& f : files_)
        names.push_back(groupNameFromFile(f).value_or(f));
    return names;
}

std::optional<std::string> GroupOrder::fileName(size_t index) const {
    if (index >= files_.size())
        return std::nullopt;
    return files_[index];
}

} // namespace tarnel
