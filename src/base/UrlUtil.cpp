/*
 * Gathers the address helpers for text that is typed, dropped, saved or classified. They cover
 * scheme, host and IPv4 parsing, percent coding, trimming of ASCII and Unicode blanks, and
 * completing bare domains and local paths. GetParentUrl climbs one path level at a time and
 * finally turns a non-www web host into its www host; GetRootUrl repeats it until the result stops
 * changing. ClassifyUrlLocality combines schemeOf, isDriveForm, hostOf and isIpv4Literal to place
 * an address as internal, local file, local network or internet. Case handling is ASCII-only
 * throughout.
 */
#include "base/UrlUtil.h"

#include "base/Ascii.h"

#include <array>
#include <cctype>

namespace tarnel {

namespace {

constexpr auto npos = std::string_view::npos;

bool isSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

bool hasLowerLetter(std::string_view text) {
    for (char c : text) {
        if (c >= 'a' && c <= 'z') {
            return true;
        }
    }
    return false;
}

} // namespace

namespace url {

// A '%' followed by two hex digits becomes one byte, so "a%2Fb" gives "a/b". A malformed sequence
// such as "%zz" is copied as it is. Decoded bytes are not checked as UTF-8.
std::string percentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && ascii::hexValue(text[i + 1]) >= 0 &&
            ascii::hexValue(text[i + 2]) >= 0) {
            out.push_back(
                static_cast<char>(ascii::hexValue(text[i + 1]) * 16 + ascii::hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Only letters, digits and - . _ ~ pass. Every other byte, each UTF-8 byte included, becomes %XX
// with upper-case hex, so a space gives "%20".
std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

// True for one to five digits after the colon that end the text or run into '/', '?' or '#'.
// "host:8080/x" qualifies; "host:80a" does not.
bool portFollows(std::string_view text, size_t colon) {
    size_t i = colon + 1;
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        ++digits;
    }
    return digits > 0 && digits <= 5 &&
           (i == text.size() || text[i] == '/' || text[i] == '?' || text[i] == '#');
}

bool startsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
    return text.size() >= lowerPrefix.size() &&
           ascii::equalsNoCase(text.substr(0, lowerPrefix.size()), lowerPrefix);
}

bool endsWithNoCase(std::string_view text, std::string_view lowerSuffix) {
    return text.size() >= lowerSuffix.size() &&
           ascii::equalsNoCase(text.substr(text.size() - lowerSuffix.size()), lowerSuffix);
}

std::string schemeOf(std::string_view text) {
    size_t colon = text.find(':');
    // One letter before ':' is a drive.
    if (colon == npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(text[0]))) {
        return {};
    }
    for (size_t i = 0; i < colon; ++i) {
        if (!isSchemeChar(text[i])) {
            return {};
        }
    }
    if (url::portFollows(text, colon)) {
        return {};
    }
    return ascii::lower(text.substr(0, colon));
}

bool hasScheme(std::string_view text, std::string_view lowerScheme) {
    return schemeOf(text) == lowerScheme;
}

bool isWebUrl(std::string_view text) {
    return startsWithNoCase(text, "http://") || startsWithNoCase(text, "https://");
}

namespace {
// Length of the white-space character text starts (or ends, atEnd) with; 0 when there is none.
std::size_t spaceLength(std::string_view text, bool atEnd) {
    // Every byte up to 0x20, and DEL, counts as a one-byte blank, so trimming also removes control
    // characters. The Unicode blanks are matched only as whole UTF-8 sequences.
    if (text.empty())
        return 0;
    const unsigned char edge = static_cast<unsigned char>(atEnd ? text.back() : text.front());
    if (edge <= 0x20 || edge == 0x7F)
        return 1;
    // U+0085, U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000, U+FEFF.
    static constexpr std::string_view kSpaces[] = {
        "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
        "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
        "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
        "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80", "\xEF\xBB\xBF"};
    for (std::string_view s : kSpaces)
        if (atEnd ? text.ends_with(s) : text.starts_with(s))
            return s.size();
    return 0;
}
} // namespace

std::string trimForLoad(std::string_view text) {
    // Repeats until no blank remains at that end, so a mixed run such as a space followed by
    // U+3000 goes entirely.
    while (std::size_t n = spaceLength(text, false))
        text.remove_prefix(n);
    while (std::size_t n = spaceLength(text, true))
        text.remove_suffix(n);
    return std::string(text);
}

bool isRefusedDropScheme(std::string_view lowerScheme) {
    return lowerScheme == "javascript" || lowerScheme == "vbscript" || lowerScheme == "data" ||
           lowerScheme == "mailto";
}

// Reads the scheme from the trimmed text; the first character must be a letter. Tabs and line
// breaks are skipped wherever they stand, so "java", a line feed, then "script:x" gives
// "javascript". Text with no colon, or with a character other than letters, digits, + - . before
// it, gives "".
std::string loadedScheme(std::string_view text) {
    const std::string loaded = trimForLoad(text);
    auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    std::string scheme;
    if (loaded.empty() || !alpha(loaded.front()))
        return {};
    for (const char c : loaded) {
        if (c == '\t' || c == '\n' || c == '\r')
            continue; // a parser removes these wherever they stand
        if (c == ':')
            return scheme;
        if (!alpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return {};
        scheme.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    return {};
}

bool isRefusedDropText(std::string_view text) {
    return isRefusedDropScheme(loadedScheme(text));
}

std::string completeBareDomain(std::string_view text) {
    const size_t dot = text.find('.');
    if (text.find(':') != std::string_view::npos || dot == std::string_view::npos || dot == 0 ||
        startsWithNoCase(text, "www."))
        return std::string(text);
    const std::string_view rest = text.substr(dot);
    for (std::string_view tld : {".com", ".net", ".edu", ".org"}) {
        if (startsWithNoCase(rest, tld) && (rest.size() == 4 || rest[4] == '.'))
            return "www." + std::string(text);
    }
    return std::string(text);
}

// Accepts "C:", "C:\x" and "C:/x". Also accepts an absolute path such as "/x", but not "//host",
// and "~" or "~/x".
bool isDriveForm(std::string_view text) {
    if (text.size() >= 2 && text[1] == ':' && (text.size() == 2 || text[2] == '\\' || text[2] == '/'))
        return true;
    if (!text.empty() && text[0] == '/')
        return text.size() == 1 || text[1] != '/';
    return text == "~" || text.substr(0, 2) == "~/";
}

std::string localPathUrl(std::string_view text, std::string_view home) {
    if (!text.empty() && text[0] == '/' && (text.size() == 1 || text[1] != '/'))
        return "file://" + std::string(text);
    if (text == "~" || text.substr(0, 2) == "~/") {
        std::string path(home);
        if (path.empty() || path.back() != '/')
            path += '/';
        return "file://" + path + std::string(text.substr(std::min<size_t>(2, text.size())));
    }
    return std::string(text);
}

std::string hostOf(std::string_view address) {
    std::string_view rest = address;
    std::string scheme = schemeOf(address);
    if (!scheme.empty()) {
        rest = address.substr(scheme.size() + 1);
        if (rest.substr(0, 2) != "//") {
            return {}; // "mailto:", "about:": no host part
        }
        rest.remove_prefix(2);
    }
    rest = rest.substr(0, rest.find_first_of("/?#\\"));
    if (size_t at = rest.rfind('@'); at != npos) {
        rest.remove_prefix(at + 1);
    }
    if (!rest.empty() && rest.front() == '[') {
        size_t close = rest.find(']');
        return close == npos ? std::string() : ascii::lower(rest.substr(1, close - 1));
    }
    rest = rest.substr(0, rest.find(':'));
    if (!rest.empty() && rest.back() == '.') {
        rest.remove_suffix(1);
    }
    return ascii::lower(rest);
}

bool isIpv4Literal(std::string_view host) {
    int parts = 0;
    size_t i = 0;
    while (true) {
        size_t digits = 0;
        int value = 0;
        while (i < host.size() && std::isdigit(static_cast<unsigned char>(host[i])) && digits < 4) {
            value = value * 10 + (host[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0 || digits > 3 || value > 255) {
            return false;
        }
        ++parts;
        if (i == host.size()) {
            return parts == 4;
        }
        if (host[i] != '.' || parts == 4) {
            return false;
        }
        ++i;
    }
}

} // namespace url

std::string GetParentUrl(std::string_view url) {
    std::string text(url);
    if (text.empty() || text == url::kAboutBlank) {
        return text;
    }
    char sep = '/';
    size_t start = 8;
    size_t firstSlash = text.find('/');
    // Holds for a scheme of three to five characters followed by ":/", as in "ftp:/" or "https:/".
    // Other text is handled as a backslash path or returned unchanged.
    if (firstSlash != npos && firstSlash >= 4 && firstSlash <= 6 && text[firstSlash - 1] == ':') {
        // The query and fragment are not path levels: "/a/b?q=1/2" goes up to "/a/".
        size_t query = text.find_first_of("?#", start);
        if (query != npos) {
            std::string base = text.substr(0, query);
            if (base.find('/', start) == npos) {
                return base + "/";
            }
            if (base.back() == '/') {
                return base;
            }
            text = base;
        }
    } else {
        if (text.find('\\') == npos) {
            return text;
        }
        sep = '\\';
        // Start 3 keeps "C:\" as the top of a drive path; start 2 skips the leading pair of a
        // "\\server" path.
        start = text.size() > 1 && text[1] == ':' ? 3 : 2;
    }

    const size_t n = text.size();
    size_t f = start < n ? text.find(sep, start) : npos;
    if (f != npos && (f + 1 != n || start == 3)) {
        size_t l = text.rfind(sep);
        if (l + 1 == n) {
            l = text.rfind(sep, n - 2);
        }
        return text.substr(0, l + 1);
    }
    if (sep != '/') {
        return text;
    }

    // Top of a web address: a host other than www climbs to its www host.
    bool climbs = (url::startsWithNoCase(text, "http://") && !url::startsWithNoCase(text, "http://www.")) ||
                  (url::startsWithNoCase(text, "https://") && !url::startsWithNoCase(text, "https://www."));
    // Hosts already starting with www, and non-web schemes, stop here; this is what gives
    // GetRootUrl its fixed point.
    if (!climbs) {
        return text;
    }
    const size_t hostAt = text.find("://") + 3;
    const std::string lower = ascii::lower(text);
    static constexpr std::array<std::string_view, 4> kTlds = {".com", ".net", ".org", ".edu"};
    size_t stemEnd = npos;
    for (std::string_view tld : kTlds) {
        if (url::endsWithNoCase(lower, std::string(tld) + "/") || url::endsWithNoCase(lower, tld)) {
            stemEnd = lower.rfind('.');
            break;
        }
    }
    if (stemEnd == npos) {
        for (std::string_view tld : kTlds) {
            size_t p = lower.find(std::string(tld) + ".", hostAt);
            if (p != npos && p >= 1) {
                stemEnd = p;
                break;
            }
        }
    }
    size_t d = npos;
    if (stemEnd != npos) {
        d = stemEnd > hostAt ? lower.rfind('.', stemEnd - 1) : npos;
        if (d == npos || d < hostAt) {
            // "example.com" itself: its www host is one name longer.
            return text.substr(0, hostAt) + "www." + text.substr(hostAt);
        }
    } else if (text.find('.') < text.rfind('.') && hasLowerLetter(std::string_view(text).substr(hostAt))) {
        d = text.find('.', hostAt);
    }
    if (d != npos && d > 0) {
        return text.substr(0, hostAt) + "www" + text.substr(d);
    }
    return text;
}

std::string GetRootUrl(std::string_view url) {
    std::string text(url);
    if (text.empty() || !LooksLikeUrl(text, false)) {
        return text;
    }
    for (int i = 0; i < 100; ++i) {
        std::string parent = GetParentUrl(text);
        if (parent == text) {
            break;
        }
        text = std::move(parent);
    }
    return text;
}

std::string GetSiteRootUrl(std::string_view url) {
    if (!url::isWebUrl(url)) {
        return {};
    }
    size_t hostAt = url.find("://") + 3;
    size_t end = url.find_first_of("/?#", hostAt);
    if (end == npos) {
        return std::string(url) + "/";
    }
    if (url[end] == '/') {
        return std::string(url.substr(0, end + 1));
    }
    return std::string(url.substr(0, end)) + "/";
}

bool LooksLikeUrl(std::string_view text, bool acceptScripts) {
    static constexpr std::array<std::string_view, 7> kPrefixes = {"http://", "file://", "https://", "www.",
                                                                  "ftp://",  "ftp.",    "res://"};
    for (std::string_view p : kPrefixes) {
        if (url::startsWithNoCase(text, p)) {
            return true;
        }
    }
    if (ascii::equalsNoCase(text, url::kAboutBlank) || url::isDriveForm(text)) {
        return true;
    }
    if (acceptScripts) {
        std::string scheme = url::schemeOf(text);
        return scheme == "javascript" || scheme == "vbscript" || scheme == "mailto";
    }
    return false;
}

UrlLocality ClassifyUrlLocality(std::string_view address, std::string_view localNetworkPrefix) {
    std::string text(address);
    std::string scheme = url::schemeOf(text);
    if (scheme == "javascript" || scheme == "vbscript" || scheme == "mailto") {
        // Such an address carries the page it runs in after a byte of value 1 and one more character.
        size_t mark = text.find('\x01');
        text = mark == npos || mark + 2 > text.size() ? std::string() : text.substr(mark + 2);
        scheme = url::schemeOf(text);
    }
    if (scheme == "about" || scheme == "res") {
        return UrlLocality::Internal;
    }
    // Besides file: addresses and drive forms, any text whose second character is ':' counts as a
    // local file.
    if (scheme == "file" || url::isDriveForm(text) || (text.size() > 1 && text[1] == ':')) {
        return UrlLocality::LocalFile;
    }
    // An empty text here comes from an empty address or from a script address that carries no page
    // after its mark.
    if (text.empty()) {
        return UrlLocality::LocalNetwork;
    }
    const std::string host = url::hostOf(text);
    if (host.empty()) {
        return UrlLocality::Internet;
    }
    if (host.find(':') != npos) { // IPv6
        return host == "::1" ? UrlLocality::LocalNetwork : UrlLocality::Internet;
    }
    if (host == "localhost") {
        return UrlLocality::LocalNetwork;
    }
    if (url::isIpv4Literal(host)) {
        if (host.rfind("127.", 0) == 0) {
            return UrlLocality::LocalNetwork;
        }
        std::string_view net = localNetworkPrefix;
        if (size_t s = net.find("://"); s != npos) {
            net.remove_prefix(s + 3);
        }
        if (!net.empty() && host.rfind(net, 0) == 0) {
            return UrlLocality::LocalNetwork;
        }
        return UrlLocality::Internet;
    }
    // A single-label name resolves inside the local network.
    return host.find('.') == npos ? UrlLocality::LocalNetwork : UrlLocality::Internet;
}

} // namespace tarnel
