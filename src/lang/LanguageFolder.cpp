/*
 * Lists and resolves language file names in one folder. isPlainName is the single gate for both
 * names and resolve, so a listed name always passes resolve's name check. Filesystem errors are
 * taken as error codes, so they give an empty list or nothing instead of throwing.
 */
#include "lang/LanguageFolder.h"

#include <algorithm>
#include <system_error>

namespace tarnel {

bool LanguageFolder::isPlainName(std::string_view name) {
    if (name.size() <= kExtension.size() || !name.ends_with(kExtension))
        return false;
    // The explicit length 4 keeps the NUL byte in the rejected set alongside "/", "\" and ":".
    if (name.find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos)
        return false;
    // A name made of dots alone would leave the folder once the extension's dot is part of it.
    return name.find_first_not_of('.') != std::string_view::npos && !name.starts_with("..");
}

std::vector<std::string> LanguageFolder::names() const {
    std::vector<std::string> out;
    std::error_code ec;
    // The error_code overloads stop the loop at the first error, so a missing or unreadable folder
    // yields an empty list.
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        // typeError is not consulted: is_regular_file returns false when the type cannot be read,
        // so that entry is left out.
        if (isPlainName(name) && it->is_regular_file(typeError))
            out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<std::filesystem::path> LanguageFolder::resolve(std::string_view name) const {
    if (!isPlainName(name))
        return std::nullopt;
    std::filesystem::path file = folder_ / std::string(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    return file;
}

} // namespace tarnel
