/*
 * Implements the page view's URL text rules as pure functions over std::string_view. Drive-path
 * detection, percent coding and the about:blank constant come from the URL utilities, and none of
 * the functions keeps state.
 */
#include "view/PageUrl.h"

#include "base/UrlUtil.h"

#include <algorithm>
#include <array>

namespace tarnel {

bool textStartsWith(std::string_view text, std::string_view prefix) {
    // substr clamps to the text's length, so a prefix longer than the text simply compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

bool textContains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string normalisePageUrl(std::string_view url) {
    if (!url::isDriveForm(url))
        return std::string(url);
    std::string out = "file:///";
    for (char c : url)
        out += c == '\\' ? '/' : c;
    return out;
}

bool isNavigableLink(std::string_view url) {
    static constexpr std::array<std::string_view, 7> kPrefixes = {"http://", "file://", "https://", "www.",
                                                                  "ftp://",  "ftp.",    "res://"};
    if (url == url::kAboutBlank || url::isDriveForm(url))
        return true;
    return std::any_of(kPrefixes.begin(), kPrefixes.end(),
                       [&](std::string_view p) { return textStartsWith(url, p); });
}

bool namesAFile(std::string_view url) {
    std::size_t dot = url.rfind('.');
    // No dot at all, or a trailing dot as in "page.", names no file.
    if (dot == std::string_view::npos || dot + 1 == url.size())
        return false;
    std::size_t back = url.rfind('\\');
    std::size_t slash = url.rfind('/');
    // A separator that is missing counts as lying before the dot: "a/b.txt" names a file, while
    // "a.b/c" does not because its last '/' follows the dot.
    bool afterBack = back == std::string_view::npos || dot > back;
    bool afterSlash = slash == std::string_view::npos || dot > slash;
    return afterBack && afterSlash;
}

bool looksLikeFolderUrl(std::string_view url) {
    return textStartsWith(url, "file:") || textStartsWith(url, "\\\\") || textStartsWith(url, "shell:") ||
           url::isDriveForm(url);
}

std::optional<std::filesystem::path> localPathOfFileUrl(std::string_view url) {
    if (!textStartsWith(url, "file://"))
        return std::nullopt;
    std::string_view rest = url.substr(7);
    if (textStartsWith(rest, "localhost/"))
        rest.remove_prefix(9);
    if (!textStartsWith(rest, "/"))
        return std::nullopt; // another host: not a local folder
    // Query and fragment are cut off before decoding, so an encoded '?' or '#' stays part of the
    // name.
    std::string path = url::percentDecode(rest.substr(0, rest.find_first_of("?#")));
    // A decoded %00 cannot be part of a filesystem path, so such a URL yields nothing.
    if (path.find('\0') != std::string::npos)
        return std::nullopt;
    return std::filesystem::path(path);
}

std::optional<std::string> webProxyUrl(std::string_view templ, std::string_view url) {
    if (!textStartsWith(url, "http") && !textStartsWith(url, "www."))
        return std::nullopt;
    // A URL already sent through this proxy holds the template's fixed front part; wrapping it again
    // would fetch the proxy through itself.
    std::size_t hole = std::min(templ.find("%s"), templ.find("%S"));
    std::string_view front = templ.substr(0, hole);
    if (!front.empty() && textContains(url, front))
        return std::nullopt;

    std::string target = textStartsWith(url, "www.") ? "http://" + std::string(url) : std::string(url);
    std::string out(templ);
    if (std::size_t at = out.find("%s"); at != std::string::npos)
        return out.replace(at, 2, url::percentEncode(target));
    if (std::size_t at = out.find("%S"); at != std::string::npos)
        return out.replace(at, 2, target);
    return out + target;
}

std::string errorPageReloadUrl(std::string_view addressText) {
    std::string out(addressText);
    if (std::size_t hash = out.find('#'); hash != std::string::npos && hash != 0)
        out.erase(0, hash + 1);
    if (textStartsWith(out, "file:")) {
        std::replace(out.begin(), out.end(), '\\', '/');
        if (!textContains(out, "file:///"))
            if (std::size_t at = out.find("file://"); at != std::string::npos)
                out.replace(at, 7, "file:///");
    }
    return out;
}

bool isSecureProtocolText(std::string_view protocol) {
    return protocol == "HyperText Transfer Protocol with Privacy" || textContains(protocol, "私人验证") ||
           textContains(protocol, "\xAB\x4F\xB1\x4B");
}

} // namespace tarnel
