/*
 * Holds the search keywords newest first and stores them in a profile section as numbered keys.
 * remember and replace keep the list free of empty and repeated entries. load reads key0, key1,
 * ... until the first empty value, so save writes only non-empty keys, numbered without gaps.
 */
#include "lists/KeywordHistory.h"

#include "platform/IniDocument.h"
#include "platform/ProfileFile.h"

#include <algorithm>

namespace tarnel {

bool KeywordHistory::remember(std::string_view keyword) {
    if (keyword.empty() || std::find(entries_.begin(), entries_.end(), keyword) != entries_.end())
        return false;
    entries_.insert(entries_.begin(), std::string(keyword));
    return true;
}

void KeywordHistory::replace(const std::vector<std::string>& keywords) {
    entries_.clear();
    // The first copy of a repeated keyword keeps its place.
    for (const std::string& k : keywords)
        if (!k.empty() && std::find(entries_.begin(), entries_.end(), k) == entries_.end())
            entries_.push_back(k);
}

void KeywordHistory::load(const ProfileFile& file) {
    entries_.clear();
    for (int n = 0;; ++n) {
        std::string k = file.readString(kSection, "key" + std::to_string(n));
        if (k.empty())
            break;
        entries_.push_back(std::move(k));
    }
}

bool KeywordHistory::save(ProfileFile& file) const {
    return file.edit([this](IniDocument& doc) {
        doc.removeSection(kSection);
        int n = 0;
        // kStored limits the entries looked at, not the keys written. An entry that empties out
        // once line breaks are cut uses up a slot without writing a key.
        for (size_t i = 0; i < entries_.size() && i < kStored; ++i) {
            std::string k = entries_[i];
            std::erase_if(k, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
            // A keyword of line breaks alone would end the list early when read back.
            if (!k.empty())
                doc.set(kSection, "key" + std::to_string(n++), k);
        }
        return true;
    });
}

} // namespace tarnel
