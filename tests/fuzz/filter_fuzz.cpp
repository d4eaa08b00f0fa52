// URL lists: the index must answer every URL exactly as the reference matcher that tries each entry in
// turn. The input is a list, one entry per line, then an empty line, then one URL per line; each entry,
// compiled, is tried as a URL too.
#include "FuzzSupport.h"
#include "filter/PatternList.h"
#include "filter/UrlPatternIndex.h"

using namespace tarnel;
using fuzz::check;

namespace {

void expectAgreement(const UrlPatternIndex& index, const std::vector<std::string>& entries,
                     std::string_view url) {
    if (index.matches(url) == index.matchesReference(url))
        return;
    std::string detail = "url [" + std::string(url) + "] reference says " +
                         (index.matchesReference(url) ? "listed" : "not listed") + "; list:";
    for (const std::string& e : entries)
        detail += " [" + e + "]";
    check(false, "the index agrees with the reference matcher", detail);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > fuzz::kMaxInput)
        return 0;
    const std::vector<std::string_view> lines = fuzz::linesOf(fuzz::textOf(data, size));
    std::vector<std::string> entries;
    size_t i = 0;
    for (; i < lines.size() && !lines[i].empty(); ++i)
        entries.emplace_back(lines[i]);
    const UrlPatternIndex index(entries);
    for (++i; i < lines.size(); ++i)
        expectAgreement(index, entries, lines[i]);
    for (const std::string& e : entries) {
        const std::string url = PatternList::compileUrlEntry(e);
        expectAgreement(index, entries, url);
        if (url.find('*') == std::string::npos)
            check(index.matches(url), "an exact entry lists itself", url);
        // The entry's text with each '*' left empty, and with it standing for a slash.
        std::string empty, slash;
        for (char c : url) {
            empty += c == '*' ? std::string() : std::string(1, c);
            slash += c == '*' ? '/' : c;
        }
        expectAgreement(index, entries, empty);
        expectAgreement(index, entries, slash);
    }
    return 0;
}
