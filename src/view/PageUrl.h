#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

// URL text rules the page view decides with. Plain string work: no engine, no window.

bool textStartsWith(std::string_view text, std::string_view prefix);
bool textContains(std::string_view text, std::string_view part);

// A drive path becomes "file:///" plus the path with '/' separators; anything else is returned as is.
std::string normalisePageUrl(std::string_view url);

// Link targets worth opening: the usual schemes, "www." and "ftp." hosts, about:blank and drive paths.
bool isNavigableLink(std::string_view url);

// The last '.' comes after the last '\' and '/', and the text does not end with '.'.
bool namesAFile(std::string_view url);

// Local folder forms handed to the desktop shell: "file:", UNC "\\", "shell:" or a drive path.
bool looksLikeFolderUrl(std::string_view url);

// The local path a "file:" URL names (empty or "localhost" host, %XX decoded). Nothing for other forms,
// including drive paths and UNC names, which have no meaning on this system.
std::optional<std::filesystem::path> localPathOfFileUrl(std::string_view url);

// The address a web proxy with this template fetches for url, or nothing when url is not a web address
// ("http..." or "www.") or already goes through the template. "%s" takes the encoded URL, "%S" the raw
// URL; a template with neither gets the URL appended.
std::optional<std::string> webProxyUrl(std::string_view templ, std::string_view url);

// The address an error page reloads: the address-bar text after its first '#' (unless '#' is first),
// with "file:" results given '/' separators and three slashes.
std::string errorPageReloadUrl(std::string_view addressText);

// The document protocol text of an encrypted page, in the engine's English or Chinese wording.
bool isSecureProtocolText(std::string_view protocol);

} // namespace tarnel
