/*
 * Turns page text into file names. clean replaces forbidden and control bytes with '_', trims
 * blanks and caps the length. fromTitle and fromAddress choose which part of a title or an image
 * address to pass to clean, and use the fallback when nothing usable is left. numbered and
 * splitExtension take a name apart and rebuild it with "[n]" before the extension.
 */
#include "base/SaveFileName.h"

#include "base/UrlUtil.h"

namespace tarnel {

namespace {
constexpr std::string_view kNotInFileName = "\\/:*?\"<>|";

bool controlByte(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

} // namespace

std::string SaveFileName::clean(std::string_view text) {
    std::string name;
    name.reserve(text.size());
    for (char c : text)
        name.push_back(kNotInFileName.find(c) != std::string_view::npos || controlByte(c) ? '_' : c);
    const std::string trimmed = url::trimForLoad(name);
    name = trimmed;
    // Here name[kMaxBytes] exists. When it is a continuation byte, the cut moves back to that
    // character's lead byte, dropping the partial character.
    if (name.size() > kMaxBytes) {
        std::size_t cut = kMaxBytes;
        // Back to the first byte of a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    if (name == "." || name == "..")
        return {};
    return name;
}

std::string SaveFileName::fromTitle(std::string_view title, std::string_view fallback) {
    static constexpr std::string_view kAddressStarts[] = {"http://", "file://", "https://", "www.",
                                                          "ftp://",  "ftp.",    "res://"};
    for (std::string_view start : kAddressStarts) {
        if (url::startsWithNoCase(title, start)) {
            const std::size_t slash = title.find_last_of("/\\");
            title = title.substr(slash + 1);
            break;
        }
    }
    std::string name = clean(title);
    return name.empty() ? std::string(fallback) : name;
}

std::string SaveFileName::fromAddress(std::string_view address, std::string_view fallback) {
    address = address.substr(0, address.find_first_of("?#"));
    const std::size_t slash = address.find_last_of("/\\");
    if (slash != std::string_view::npos)
        address = address.substr(slash + 1);
    std::string name = clean(url::percentDecode(address));
    return name.empty() ? std::string(fallback) : name;
}

std::string SaveFileName::numbered(std::string_view base, int n, std::string_view extension) {
    std::string name(base);
    // numbered("photo", 2, ".jpg") gives "photo[2].jpg"; with n 0 it gives "photo.jpg".
    if (n > 0)
        name += "[" + std::to_string(n) + "]";
    name += extension;
    return name;
}

std::pair<std::string, std::string> SaveFileName::splitExtension(std::string_view name) {
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot == 0)
        return {std::string(name), {}};
    return {std::string(name.substr(0, dot)), std::string(name.substr(dot))};
}

} // namespace tarnel
