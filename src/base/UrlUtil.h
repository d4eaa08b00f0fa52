#pragma once
#include <string>
#include <string_view>

namespace tarnel {

// Where an address points, as the download-control rules see it.
enum class UrlLocality { LocalFile = 0, LocalNetwork = 1, Internet = 2, Internal = 3 };

// One level up: "http://h/b/c.htm" -> "http://h/b/", "C:\dir\sub\" -> "C:\dir\"; at the top of a web
// address a host other than www climbs to its www host. Anything else comes back unchanged.
std::string GetParentUrl(std::string_view url);
// The top-most parent of an address (at most 100 steps).
std::string GetRootUrl(std::string_view url);
// Scheme, host and one '/' of a web address; empty for anything else.
std::string GetSiteRootUrl(std::string_view url);
// True when the text starts with a known address form.
bool LooksLikeUrl(std::string_view text, bool acceptScripts);
// Classifies by the parsed host, so "localhost.evil.com" is on the internet. Local network: "localhost",
// 127.0.0.0/8, ::1, a host without dots, or an IPv4 address inside localNetworkPrefix ("http://a.b.").
UrlLocality ClassifyUrlLocality(std::string_view url, std::string_view localNetworkPrefix = {});

// Helpers shared by the address rules. Schemes compare without regard to case, and a scheme test looks
// only at the scheme (the text before the first ':'), never at a word further on.
namespace url {
// The empty page: what a new window shows before its first address, and what lists of pages leave out.
inline constexpr std::string_view kAboutBlank = "about:blank";
// "host:8080", "host:8080/path": a port of at most five digits right after the ':' at colon, rather than a
// scheme.
bool portFollows(std::string_view text, size_t colon);
// Every byte except letters, digits and "-._~" as %XX: the text becomes one URL component.
std::string percentEncode(std::string_view text);
// "%20" and the like as their bytes; a '%' not followed by two hex digits stays.
std::string percentDecode(std::string_view text);
// The scheme in lower case ("http" for "HTTP://x"), or empty when the text has none. A drive letter
// ("C:\x") is not a scheme.
std::string schemeOf(std::string_view text);
bool hasScheme(std::string_view text, std::string_view lowerScheme);
// "http://" or "https://" in any case.
bool isWebUrl(std::string_view text);
// A local path: second character ':' and the third '\', '/' or the end ("C:", "C:\dir", "c:/x"), or this
// system's own forms, an absolute path ("/tmp/x", not "//host") and a path in the home folder ("~", "~/x").
bool isDriveForm(std::string_view text);
// A local path of this system as a "file://" address ("~" taken as home); other text unchanged.
std::string localPathUrl(std::string_view text, std::string_view home);
bool startsWithNoCase(std::string_view text, std::string_view lowerPrefix);
bool endsWithNoCase(std::string_view text, std::string_view lowerSuffix);
// The host of an address (user, port and IPv6 brackets removed, lower case, no trailing dot), or empty.
std::string hostOf(std::string_view address);
// Four dot-separated decimal numbers 0..255 and nothing else.
bool isIpv4Literal(std::string_view host);
// A bare domain gets "www." in front: no ':' in the text, its first '.' after the first character followed by
// ".com", ".net", ".edu" or ".org" (any case) and then the end or another '.', and no "www." already.
std::string completeBareDomain(std::string_view text);
// The text a loader parses: C0 controls, spaces and Unicode white space (as UTF-8) removed from both ends.
// Checks of what a text would load look at this, and the loader is given this, so the two never differ.
std::string trimForLoad(std::string_view text);
// Schemes a dropped or page-given text may never load: they run script in the target page, carry a whole
// document, or hand the text to another program. lowerScheme as schemeOf gives it.
bool isRefusedDropScheme(std::string_view lowerScheme);
// The scheme of a text read the way the loader reads it: white space and control characters at the ends
// dropped (Unicode spaces too), tabs and line breaks inside removed, lower case. Empty when it has none.
std::string loadedScheme(std::string_view text);
// Texts whose scheme would run script, carry a document of their own or leave the browser.
bool isRefusedDropText(std::string_view text);
} // namespace url

} // namespace tarnel
