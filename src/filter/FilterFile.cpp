/*
 * Reads and writes the four filter lists of the profile file through ProfileFile. load reads every
 * section as numbered keys from one snapshot. Each save rewrites a pair of sections inside a
 * single edit. Both sections of a pair share one key prefix, pop or url.
 */
#include "filter/FilterFile.h"

#include "base/Ascii.h"
#include "platform/ProfileFile.h"

namespace tarnel {

namespace {

constexpr std::string_view kPopPrefix = "pop";
constexpr std::string_view kUrlPrefix = "url";

// Keys run prefix1, prefix2 and so on, and the first missing or empty value ends the list: with
// pop1, pop2 and pop4 present, only two entries are read.
std::vector<std::string> readList(const IniDocument& doc, std::string_view section, std::string_view prefix) {
    std::vector<std::string> out;
    for (int n = 1;; ++n) {
        auto value = doc.value(section, std::string(prefix) + std::to_string(n));
        if (!value || value->empty())
            break;
        out.push_back(std::move(*value));
    }
    return out;
}

void writeList(IniDocument& doc, std::string_view section, std::string_view prefix,
               const std::vector<std::string>& entries) {
    // The section keeps its place among the user's own: only its keys are replaced.
    for (const std::string& key : doc.keys(section))
        doc.removeKey(section, key);
    // Kept entries are numbered from 1 with no gap, since a skipped number would end the list at
    // the next load. Entries "a", " " and "b" become pop1 "a" and pop2 "b".
    int n = 0;
    for (const std::string& e : entries) {
        if (ascii::trim(e).empty() || !ProfileFile::isStorable(e))
            continue;
        doc.set(section, std::string(prefix) + std::to_string(++n), e);
    }
}

} // namespace

FilterLists FilterFile::load() const {
    // All four lists come from the same snapshot, so they reflect one state of the file.
    const auto doc = ProfileFile(file_).snapshot();
    FilterLists lists;
    lists.popFilter = readList(*doc, "PopFilter", kPopPrefix);
    lists.popUnFilter = readList(*doc, "PopUnFilter", kPopPrefix);
    lists.urlFilter = readList(*doc, "UrlFilter", kUrlPrefix);
    lists.urlUnFilter = readList(*doc, "UrlUnFilter", kUrlPrefix);
    return lists;
}

bool FilterFile::savePopupLists(const std::vector<std::string>& popFilter,
                                const std::vector<std::string>& popUnFilter) {
    return savePair(kPopPrefix, "PopFilter", popFilter, "PopUnFilter", popUnFilter);
}

bool FilterFile::saveUrlLists(const std::vector<std::string>& urlFilter,
                              const std::vector<std::string>& urlUnFilter) {
    return savePair(kUrlPrefix, "UrlFilter", urlFilter, "UrlUnFilter", urlUnFilter);
}

bool FilterFile::savePair(std::string_view prefix, std::string_view firstSection,
                          const std::vector<std::string>& first, std::string_view secondSection,
                          const std::vector<std::string>& second) {
    // Both sections are written in one edit, so the file never holds one list of a pair new and
    // the other old. The callback always returns true.
    return ProfileFile(file_).edit([&](IniDocument& doc) {
        writeList(doc, firstSection, prefix, first);
        writeList(doc, secondSection, prefix, second);
        return true;
    });
}

} // namespace tarnel
