#include "lists/AliasTable.h"

#include "base/Ascii.h"
#include "platform/IniDocument.h"
#include "platform/ProfileFile.h"

#include <algorithm>

namespace tarnel {

namespace {

std::string key(char letter, int n) {
    return letter + std::to_string(n);
}

} // namespace

const std::string* AliasTable::find(std::string_view name) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    return it == entries_.end() ? nullptr : &it->url;
}

bool AliasTable::set(std::string_view name, std::string_view url) {
    std::string trimmed = ascii::trim(name);
    if (trimmed.empty() || ascii::trim(url).empty() || !ProfileFile::isStorable(trimmed) ||
        !ProfileFile::isStorable(url)) {
        return false;
    }
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == trimmed; });
    if (it != entries_.end()) {
        it->url = std::string(url);
    } else {
        entries_.push_back({std::move(trimmed), std::string(url)});
    }
    return true;
}

bool AliasTable::remove(std::string_view name) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    if (it == entries_.end()) {
        return false;
    }
    entries_.erase(it);
    return true;
}

void AliasTable::load(const ProfileFile& ini) {
    entries_.clear();
    auto doc = ini.snapshot();
    // Lists are written from 0; a list written by hand from 1 (no "A0") is read from 1 so it is not lost.
    const int first = doc->value(kSection, key('A', kFirstIndex)) ? kFirstIndex : kFirstIndex + 1;
    for (int n = first;; ++n) {
        std::string name = ascii::trim(doc->value(kSection, key('A', n)).value_or(std::string()));
        std::string address = doc->value(kSection, key('U', n)).value_or(std::string());
        if (name.empty() || address.empty()) {
            break;
        }
        set(name, address);
    }
}

bool AliasTable::save(ProfileFile& ini) const {
    return ini.edit([this](IniDocument& doc) {
        // Old entries beyond the new end would otherwise linger in the file.
        doc.removeSection(kSection);
        int n = kFirstIndex;
        for (const Entry& e : entries_) {
            doc.set(kSection, key('A', n), e.name);
            doc.set(kSection, key('U', n), e.url);
            ++n;
        }
        // An empty pair ends the list for readers that stop there.
        doc.set(kSection, key('A', n), "");
        doc.set(kSection, key('U', n), "");
        return true;
    });
}

} // namespace tarnel
