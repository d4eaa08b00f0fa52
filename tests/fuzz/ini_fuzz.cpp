// INI files: whatever the bytes, a file must read the same after it is saved, and an edit must change only
// what it names.
#include "FuzzSupport.h"
#include "platform/IniDocument.h"

using namespace tarnel;
using fuzz::check;

namespace {

// Every section, key and value as a reader sees them, leaving out one key of one section when asked.
std::string meaningOf(const IniDocument& doc, std::string_view skipSection = {},
                      std::string_view skipKey = {}) {
    std::string out;
    for (const std::string& section : doc.sectionNames()) {
        out += "[" + section + "]\n";
        const bool skipping = IniDocument::fold(section) == IniDocument::fold(skipSection);
        for (const std::string& key : doc.keys(section)) {
            if (!skipping || IniDocument::fold(key) != skipKey)
                out += key + "=" + doc.value(section, key).value_or("<missing>") + "\n";
        }
    }
    return out;
}

void expectSavedTheSame(const IniDocument& doc, const char* after) {
    const std::string saved = doc.serialize();
    const IniDocument again = IniDocument::parse(saved);
    check(meaningOf(again) == meaningOf(doc), after, saved);
    check(again.serialize() == saved, "a saved file saves to the same text", saved);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > fuzz::kMaxInput)
        return 0;
    IniDocument doc = IniDocument::parse(fuzz::textOf(data, size));
    expectSavedTheSame(doc, "a file means the same after a save");

    const std::vector<std::string> sections = doc.sectionNames();
    if (!sections.empty()) {
        // Replace or add a key in the first section and the last; nothing else may change.
        for (const std::string& section : {sections.front(), sections.back()}) {
            const std::string before = meaningOf(doc, section, "fuzzkey");
            doc.set(section, "fuzzkey", "v");
            check(doc.value(section, "fuzzkey") == "v", "a key reads as set", section);
            check(meaningOf(doc, section, "fuzzkey") == before, "a set leaves every other key", section);
            expectSavedTheSame(doc, "an edited file means the same after a save");
        }
        const std::vector<std::string> keys = doc.keys(sections.back());
        if (!keys.empty()) {
            const std::string before = meaningOf(doc, sections.back(), IniDocument::fold(keys.front()));
            doc.removeKey(sections.back(), keys.front());
            check(!doc.value(sections.back(), keys.front()), "a removed key is gone", keys.front());
            check(meaningOf(doc) == before, "a removal leaves every other key", keys.front());
            expectSavedTheSame(doc, "a file with a key removed means the same after a save");
        }
        doc.removeSection(sections.front());
        check(!doc.hasSection(sections.front()), "a removed section is gone", sections.front());
        expectSavedTheSame(doc, "a file with a section removed means the same after a save");
    }
    doc.set("Fuzz New", "k", "v");
    check(doc.value("fuzz new", "K") == "v", "a new section's key reads back", {});
    expectSavedTheSame(doc, "a file with a new section means the same after a save");
    return 0;
}
