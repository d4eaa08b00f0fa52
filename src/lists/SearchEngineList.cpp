/*
 * Keeps the ordered search engines in memory and moves them to and from the profile's SearchEngine
 * section, where engine n sits under the keys N, S, I, C and E followed by n. load reads until the
 * first empty name, and save rewrites the whole section, so both number engines from zero without
 * gaps. The remaining methods map menu and drag command ids onto list indexes and change ticks and
 * icons in place.
 */
#include "lists/SearchEngineList.h"

#include "platform/IniDocument.h"
#include "platform/ProfileFile.h"

#include <algorithm>

namespace tarnel {

namespace {
// Builds a value name such as "N0" or "S12": the letter followed by the decimal index.
std::string key(char letter, size_t n) {
    return letter + std::to_string(n);
}

// A line break would end the value and start a key of its own.
std::string oneLine(std::string text) {
    // Every CR, LF and NUL is removed wherever it sits, not only at the ends.
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    return text;
}
} // namespace

void SearchEngineList::load(const ProfileFile& file) {
    engines_.clear();
    // Stops at kMaxEngines even when the file names more, the same cut that replace makes.
    for (size_t n = 0; n < kMaxEngines; ++n) {
        SearchEngine e;
        e.name = file.readString(kSection, key('N', n));
        // A gap ends the list: engines numbered after a missing or empty name are never read.
        if (e.name.empty())
            break;
        e.templates = file.readString(kSection, key('S', n));
        e.icon = file.readString(kSection, key('I', n));
        // Any non-zero C value counts as ticked; a missing key reads as 0.
        e.ticked = file.readInt(kSection, key('C', n), 0) != 0;
        e.charset = file.readString(kSection, key('E', n));
        engines_.push_back(std::move(e));
    }
}

bool SearchEngineList::save(ProfileFile& file) const {
    return file.edit([this](IniDocument& doc) {
        // Clearing the section first drops the keys of engines beyond the new count, which load
        // would otherwise read back as engines.
        doc.removeSection(kSection);
        for (size_t n = 0; n < engines_.size(); ++n) {
            const SearchEngine& e = engines_[n];
            // An unticked engine gets no C key, and load reads that as 0.
            if (e.ticked)
                doc.set(kSection, key('C', n), "1");
            doc.set(kSection, key('N', n), oneLine(e.name));
            doc.set(kSection, key('S', n), oneLine(e.templates));
            if (!e.icon.empty())
                doc.set(kSection, key('I', n), oneLine(e.icon));
            if (!e.charset.empty())
                doc.set(kSection, key('E', n), oneLine(e.charset));
        }
        // The callback itself never fails, so a false from save can only come from edit.
        return true;
    });
}

void SearchEngineList::replace(std::vector<SearchEngine> engines) {
    // Extra entries are dropped from the end, so every command id stays inside its own range.
    if (engines.size() > kMaxEngines)
        engines.resize(kMaxEngines);
    engines_ = std::move(engines);
}

int SearchEngineList::buttonCount() const {
    return static_cast<int>(std::count_if(engines_.begin(), engines_.end(),
                                          [](const SearchEngine& e) { return !e.icon.empty(); }));
}

int SearchEngineList::findByName(std::string_view name) const {
    for (size_t i = 0; i < engines_.size(); ++i)
        if (engines_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

std::optional<size_t> SearchEngineList::indexOfCommand(int id) const {
    // Example: id 30722 is in the drag range and gives index 2; id 30210 in the first range also
    // gives 2. An id outside both ranges leaves -1.
    int index = -1;
    if (isDragCommand(id))
        index = id - kFirstDragCommand;
    else if (id >= kFirstCommand && id < kFirstCommand + kMaxEngines)
        index = id - kFirstCommand;
    // Also rejects an id whose slot has no engine yet, e.g. 30300 (index 92) when the list holds
    // 10 engines.
    if (index < 0 || static_cast<size_t>(index) >= engines_.size())
        return std::nullopt;
    return static_cast<size_t>(index);
}

void SearchEngineList::invertTick(size_t i) {
    // An index past the end is ignored.
    if (i < engines_.size())
        engines_[i].ticked = !engines_[i].ticked;
}

void SearchEngineList::tickOnly(size_t i) {
    if (i >= engines_.size())
        return;
    // Every tick is cleared first so only i stays ticked; an out-of-range i returns earlier and
    // leaves all ticks as they were.
    for (SearchEngine& e : engines_)
        e.ticked = false;
    engines_[i].ticked = true;
}

void SearchEngineList::dropIcon(size_t i) {
    if (i < engines_.size())
        engines_[i].icon.clear();
}

} // namespace tarnel
