// Address helpers: each input is one address or path as typed or stored.
#include "FuzzSupport.h"
#include "base/Ascii.h"
#include "base/UrlUtil.h"

#include <algorithm>
#include <cctype>

using namespace tarnel;
using fuzz::check;

namespace {

// Only upper-case hex digits count, so a lower-case escape fails the check below: 'B' gives 11,
// while 'b' gives -1.
int hexValue(char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// The output of percentEncode is decoded by hand. Each byte must be unreserved or a %XX escape,
// and the decoded bytes must rebuild the input exactly.
void checkPercentEncoding(std::string_view text) {
    const std::string encoded = url::percentEncode(text);
    std::string decoded;
    for (size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c != '%') {
            check(std::isalnum(static_cast<unsigned char>(c)) ||
                      std::string_view("-._~").find(c) != std::string_view::npos,
                  "an encoded text holds only unreserved bytes and escapes", text);
            decoded += c;
            continue;
        }
        // The test i + 2 < size makes sure both digits exist; a "%4" at the very end fails it.
        check(i + 2 < encoded.size() && hexValue(encoded[i + 1]) >= 0 && hexValue(encoded[i + 2]) >= 0,
              "every escape has two upper-case hex digits", text);
        // For example "%2F" gives 2 * 16 + 15 = 47, which is '/'.
        decoded += static_cast<char>(hexValue(encoded[i + 1]) * 16 + hexValue(encoded[i + 2]));
        // This skips the two digits; the loop's ++i then moves past them.
        i += 2;
    }
    check(decoded == text, "an encoded text decodes to itself", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Inputs over 4096 bytes are skipped.
    if (size > 4096)
        return 0;
    const std::string_view text = fuzz::textOf(data, size);
    checkPercentEncoding(text);

    const std::string scheme = url::schemeOf(text);
    if (!scheme.empty()) {
        check(ascii::lower(scheme) == scheme, "a scheme comes in lower case", text);
        check(url::startsWithNoCase(text, scheme + ":"), "a scheme is what the text starts with", text);
        check(url::hasScheme(text, scheme), "a text has its own scheme", text);
    }
    const std::string host = url::hostOf(text);
    check(ascii::lower(host) == host, "a host comes in lower case", text);
    // The result is not checked; the call only has to return.
    url::isIpv4Literal(host);

    const std::string completed = url::completeBareDomain(text);
    check(completed == text || completed == "www." + std::string(text), "completion only adds www.", text);
    const std::string local = url::localPathUrl(text, "/home/me");
    check(local == text || local.starts_with("file://"), "a local path becomes a file address", text);

    const std::string siteRoot = GetSiteRootUrl(text);
    check(siteRoot.empty() || (url::isWebUrl(siteRoot) && siteRoot.back() == '/'),
          "a site root is a web address ending in /", text);

    const std::string parent = GetParentUrl(text);
    // A parent may add at most four bytes to its address.
    check(parent.size() <= text.size() + 4, "a parent is never much longer than its address", text);
    const std::string root = GetRootUrl(text);
    // Both '/' and '\\' are counted. The root check runs only below 40 of them, and only for text
    // that LooksLikeUrl accepts with false.
    const auto levels = std::count_if(text.begin(), text.end(), [](char c) { return c == '/' || c == '\\'; });
    if (levels < 40 && LooksLikeUrl(text, false))
        check(GetParentUrl(root) == root, "a root has no parent of its own", text);

    LooksLikeUrl(text, true);
    // The results are not checked; each prefix, the empty one included, only has to be classified
    // without failing.
    for (std::string_view prefix : {"", "http://192.168.", "http://10."})
        ClassifyUrlLocality(text, prefix);
    // Every colon's position in the text is passed to portFollows in turn.
    for (size_t colon = text.find(':'); colon != std::string_view::npos; colon = text.find(':', colon + 1))
        url::portFollows(text, colon);
    return 0;
}
