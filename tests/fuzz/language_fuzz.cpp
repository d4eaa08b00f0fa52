// Language files: every section and key the file itself names is looked up, and each value goes through
// the cuts and escapes the interface applies.
#include "FuzzSupport.h"
#include "lang/Lang.h"
#include "lang/LanguageFile.h"

using namespace tarnel;
using fuzz::check;

namespace {

// A UTF-8 continuation byte has the form 10xxxxxx. The mask keeps the top two bits; for example
// 0xB8 & 0xC0 is 0x80.
bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Characters are counted as the bytes that are not continuation bytes, so the three bytes E4 B8 AD
// count as one. Stray continuation bytes add nothing.
size_t characterCount(std::string_view text) {
    size_t n = 0;
    for (char c : text)
        n += !isContinuation(c);
    return n;
}

void expectSoundValue(std::string_view value) {
    check(value.find_first_of("\r\n") == std::string_view::npos, "a value stays on its line", value);
    // Small limits of 0, 1 and 3 are tried alongside the interface's two real limits.
    for (size_t limit : {size_t(0), size_t(1), size_t(3), Lang::kMenuBarLimit, Lang::kValueLimit}) {
        const std::string_view cut = LanguageFile::cutToCharacters(value, limit);
        check(value.starts_with(cut), "a cut value is a prefix of the value", value);
        check(characterCount(cut) <= limit, "a cut value holds at most the limit's characters", value);
        // (Stray continuation bytes at the very start belong to no character; a cut to none leaves them.)
        check(cut.empty() || cut.size() == value.size() || !isContinuation(value[cut.size()]),
              "a cut never splits a character", value);
        // Either the whole value fits, or the cut holds exactly the limit's number of characters.
        check(cut.size() == value.size() || characterCount(cut) == limit, "a cut keeps as much as it may",
              value);
    }
    const std::string lines = Lang::expandLineEscapes(value);
    // Expanding line escapes may only shrink a value or keep its length.
    check(lines.size() <= value.size(), "escapes never lengthen a value", value);
    // The result is not checked; the call only has to return.
    Lang::expandTabEscapes(value);
    size_t itemBytes = 0;
    for (const std::string& item : Lang::splitComboList(value))
        itemBytes += item.size();
    check(itemBytes <= value.size(), "combo items come from the value", value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > fuzz::kMaxInput)
        return 0;
    const std::string_view text = fuzz::textOf(data, size);
    // The file gets its own copy of the text, while the section names below are views into the
    // input, which stays alive for the whole call.
    const LanguageFile file{std::string(text)};
    std::vector<std::string_view> sections;
    // The input's own lines supply the names to look up, and the list of sections grows as each
    // header is met.
    for (std::string_view line : fuzz::linesOf(text)) {
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            sections.push_back(line.substr(1, line.size() - 2));
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || sections.empty())
            continue;
        const std::string_view key = line.substr(0, eq);
        // Each key is looked up in the first section seen and in the latest one, so some lookups
        // ask a section that does not hold the key.
        for (std::string_view section : {sections.front(), sections.back()}) {
            if (const auto value = file.find(section, key))
                expectSoundValue(*value);
        }
    }
    // A lookup with an empty section name or an empty key must find nothing.
    check(!file.find("", "k") && !file.find("s", ""), "an empty name finds nothing", text);
    return 0;
}
