/*
 * Picks the saved section that fills a page. choose() tries the page's own section, then other
 * sections of the same site in file order, then "General", and asks the caller's hasContent about
 * each one. For web addresses the site test is sameOrigin, built from portOf and sameHost. Other
 * addresses compare their scheme and case-folded root address.
 */
#include "tools/FormSection.h"

#include "base/Ascii.h"
#include "base/UrlUtil.h"
#include "tools/FormText.h"

namespace tarnel {

namespace {

// The port an address names, or its scheme's default; -1 when neither is known.
int portOf(std::string_view address, const std::string& scheme) {
    const size_t slashes = address.find("://");
    std::string_view rest =
        slashes == std::string_view::npos ? std::string_view{} : address.substr(slashes + 3);
    rest = rest.substr(0, rest.find_first_of("/?#\\"));
    if (const size_t at = rest.rfind('@'); at != std::string_view::npos)
        rest = rest.substr(at + 1);
    if (const size_t bracket = rest.rfind(']'); bracket != std::string_view::npos)
        rest = rest.substr(bracket + 1);
    // A colon with nothing after it counts as no port and falls through to the scheme defaults.
    if (const size_t colon = rest.rfind(':'); colon != std::string_view::npos && colon + 1 < rest.size()) {
        int port = 0;
        for (char c : rest.substr(colon + 1)) {
            if (c < '0' || c > '9' || port > 65535)
                return -2; // not a port: matches nothing
            port = port * 10 + (c - '0');
        }
        return port;
    }
    if (scheme == "http")
        return 80;
    if (scheme == "https")
        return 443;
    if (scheme == "ftp")
        return 21;
    return -1;
}

bool sameHost(const std::string& a, const std::string& b) {
    return a == b ||
           (a.size() == b.size() + 4 && a.compare(0, 4, "www.") == 0 && a.compare(4, b.size(), b) == 0) ||
           (b.size() == a.size() + 4 && b.compare(0, 4, "www.") == 0 && b.compare(4, a.size(), a) == 0);
}

} // namespace

bool FormSection::sameOrigin(std::string_view a, std::string_view b) {
    const std::string schemeA = url::schemeOf(a);
    const std::string schemeB = url::schemeOf(b);
    if (schemeA.empty() || schemeA != schemeB)
        return false;
    // A -2 on a's side is refused here, although it would equal a -2 on b's side. A -1 on both
    // sides (unknown scheme, no port) still matches.
    const int portA = portOf(a, schemeA);
    return portA != -2 && portA == portOf(b, schemeB) && sameHost(url::hostOf(a), url::hostOf(b));
}

std::optional<FormSection::Choice>
FormSection::choose(std::string_view address, const std::vector<std::string>& sections,
                    const std::function<bool(const std::string&)>& hasContent) {
    // An address that sectionFor reduces to nothing has no section at all.
    const std::string own = FormText::sectionFor(address);
    if (own.empty())
        return std::nullopt;
    if (hasContent(own))
        return Choice{own, false};
    // Same root address: for a web address that is its scheme, host and port, which sameOrigin compares
    // (with the "www." twin that the root address climbs to for longer hosts only).
    for (const std::string& s : sections) {
        // General is left out here, so it is tried only after every same-site section.
        if (ascii::equalsNoCase(s, "general"))
            continue;
        const bool sameRoot = url::isWebUrl(own)
                                  ? sameOrigin(s, own)
                                  : url::schemeOf(s) == url::schemeOf(own) &&
                                        ascii::lower(GetRootUrl(s)) == ascii::lower(GetRootUrl(own));
        if (sameRoot && hasContent(s))
            return Choice{s, true};
    }
    if (hasContent(std::string(FormText::kGeneral)))
        return Choice{std::string(FormText::kGeneral), true};
    return std::nullopt;
}

} // namespace tarnel
