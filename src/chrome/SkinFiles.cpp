/*
 * Finds skin files by looking in the skin's folder under the user's root and then under the
 * shipped root. find tries the chosen skin, then default; findOwn stops after the chosen one.
 * available merges both roots' folder names into one ordered list without repeats.
 */
#include "chrome/SkinFiles.h"

#include <algorithm>

namespace tarnel {

namespace fs = std::filesystem;

SkinFiles::SkinFiles(fs::path root, std::string name, fs::path shippedRoot)
    : root_(std::move(root)), name_(name.empty() ? kDefault : std::move(name)),
      shippedRoot_(std::move(shippedRoot)) {}

std::vector<fs::path> SkinFiles::folders(const std::string& skin) const {
    std::vector<fs::path> out;
    // A name that climbs out of the skin folder is not a skin.
    if (skin.find('/') != std::string::npos || skin.find('\\') != std::string::npos || skin == "." ||
        skin == "..")
        return out;
    if (!root_.empty())
        out.push_back(root_ / skin);
    // Two equal roots give one folder, so it is not searched twice.
    if (!shippedRoot_.empty() && shippedRoot_ != root_)
        out.push_back(shippedRoot_ / skin);
    return out;
}

std::optional<fs::path> SkinFiles::findOwn(const std::string& file) const {
    std::error_code ec;
    // An error from is_regular_file counts as no file, and the search goes on.
    for (const fs::path& folder : folders(name_))
        if (fs::is_regular_file(folder / file, ec))
            return folder / file;
    return std::nullopt;
}

std::optional<fs::path> SkinFiles::find(const std::string& file) const {
    if (std::optional<fs::path> own = findOwn(file))
        return own;
    std::error_code ec;
    for (const fs::path& folder : folders(kDefault))
        if (fs::is_regular_file(folder / file, ec))
            return folder / file;
    return std::nullopt;
}

std::vector<std::string> SkinFiles::available(const fs::path& root, const fs::path& shippedRoot) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::path& base : {root, shippedRoot}) {
        if (base.empty())
            continue;
        for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_directory(ec))
                names.push_back(it->path().filename().string());
    }
    // default comes before all others, and the rest go by byte order; equal names from both roots
    // end up side by side, so unique removes the second.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        if ((a == kDefault) != (b == kDefault))
            return a == kDefault;
        return a < b;
    });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

int tabIconsFromSkin(int imagesInStrip) {
    // A strip of more than 11 images gives 11; a negative count gives 0.
    return std::clamp(imagesInStrip, 0, kTabStateIcons);
}

} // namespace tarnel
