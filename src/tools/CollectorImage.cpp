/*
 * Builds a file name for a dropped image from its address, then looks for a numbered variant in
 * the folder that is either free or already holds the same bytes.
 */
#include "tools/CollectorImage.h"

#include "base/Ascii.h"
#include "base/UrlUtil.h"
#include "platform/ProfileFile.h"

#include <system_error>

namespace tarnel {

std::string CollectorImage::nameFromAddress(std::string_view address, std::string_view fallback) {
    address = address.substr(0, address.find_first_of("?#"));
    std::string name = url::percentDecode(address.substr(address.find_last_of('/') + 1));
    // The replacement runs after decoding, so a decoded "%2F" becomes '_' as well.
    for (char& c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '_';
    name = ascii::trim(name);
    if (name.empty() || name == "." || name == "..")
        return std::string(fallback);
    return name;
}

CollectorImage::Target CollectorImage::targetFor(const std::filesystem::path& folder, std::string_view name,
                                                 std::string_view bytes) {
    const std::size_t dot = name.rfind('.');
    // A dot at position 0 does not count as an extension. So "a.b.png" numbers as "a.b[1].png",
    // but ".png" numbers as ".png[1]".
    const std::string_view base = dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string_view tail = base.size() == name.size() ? std::string_view() : name.substr(dot);
    // Tries the plain name and then [1] to [9999]. When all of them are taken by other contents,
    // the empty Target is returned.
    for (int n = 0; n < 10000; ++n) {
        const std::string file = n == 0
                                     ? std::string(name)
                                     : std::string(base) + "[" + std::to_string(n) + "]" + std::string(tail);
        const std::filesystem::path path = folder / file;
        std::error_code ec;
        if (!std::filesystem::exists(path, ec))
            return {path, false};
        // Two different pictures may have the same size: only the bytes tell them apart.
        bool ok = false;
        // An unreadable file (ok false) never counts as a match, so the next number is tried.
        if (readWholeFile(path, &ok) == bytes && ok)
            return {path, true};
    }
    return {};
}

} // namespace tarnel
