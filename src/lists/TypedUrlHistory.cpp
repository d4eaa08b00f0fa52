/*
 * Keeps the typed-address list in memory, newest first and capped at kMaxEntries, and mirrors it
 * to registry values url1, url2 and so on. Each way in, load and replace included, passes through
 * add, so trimming, the line-break check, the duplicate rule and the cap apply alike. save writes
 * the list in order, then deletes leftover values, so the next load sees exactly this list.
 */
#include "lists/TypedUrlHistory.h"

#include "base/Ascii.h"
#include "platform/Registry.h"

#include <algorithm>

namespace tarnel {

namespace {

std::string valueName(size_t n) {
    return "url" + std::to_string(n);
}

// Also lowercases, so the result is the key duplicates are compared by: "Example.com/" and
// "example.com" both give "example.com". Only one trailing slash is removed.
std::string withoutTrailingSlash(std::string_view text) {
    std::string lower = ascii::lower(text);
    if (!lower.empty() && lower.back() == '/') {
        lower.pop_back();
    }
    return lower;
}

// A line break would split the stored value.
bool isStorable(std::string_view text) {
    return text.find_first_of("\r\n") == std::string_view::npos;
}

} // namespace

void TypedUrlHistory::add(std::string_view address) {
    std::string text = ascii::trim(address);
    if (text.empty() || !isStorable(text)) {
        return;
    }
    const std::string same = withoutTrailingSlash(text);
    // Every earlier match is removed, not just the first.
    std::erase_if(entries_, [&](const std::string& e) { return withoutTrailingSlash(e) == same; });
    entries_.insert(entries_.begin(), std::move(text));
    // With 24 entries already, a new one pushes the oldest, now at index 24, off the end.
    if (entries_.size() > kMaxEntries) {
        entries_.resize(kMaxEntries);
    }
}

bool TypedUrlHistory::removeAt(size_t index) {
    if (index >= entries_.size()) {
        return false;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

void TypedUrlHistory::replace(const std::vector<std::string>& addresses) {
    entries_.clear();
    // Adding from the oldest keeps the given order with the first line on top.
    for (auto it = addresses.rbegin(); it != addresses.rend(); ++it) {
        add(*it);
    }
}

std::optional<size_t> TypedUrlHistory::find(std::string_view text) const {
    const std::string lower = ascii::lower(text);
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (ascii::lower(entries_[i]) == lower) {
            return i;
        }
    }
    return std::nullopt;
}

void TypedUrlHistory::load(const Registry& registry) {
    std::vector<std::string> stored;
    // Reading starts at url1 and stops at the first empty or missing value, after kMaxEntries at
    // most.
    for (size_t n = 1; n <= kMaxEntries; ++n) {
        std::string value = registry.readString(kRegistryKey, valueName(n));
        if (value.empty()) {
            break;
        }
        stored.push_back(std::move(value));
    }
    // Going through replace applies add's rules to stored values too, so duplicates or values with
    // line breaks are dropped.
    replace(stored);
}

void TypedUrlHistory::save(Registry& registry) const {
    size_t n = 1;
    // Afterwards n is one past the last written value, which is where the leftover scan starts.
    for (const std::string& e : entries_) {
        registry.writeString(kRegistryKey, valueName(n++), e);
    }
    // Values left from a longer list would come back on the next load.
    while (!registry.readString(kRegistryKey, valueName(n)).empty()) {
        registry.deleteValue(kRegistryKey, valueName(n));
        if (!registry.readString(kRegistryKey, valueName(n)).empty()) {
            break; // a store that will not delete must not hold us here
        }
        ++n;
    }
}

void TypedUrlHistory::clearStored(Registry& registry) {
    // Saving an empty list writes nothing and deletes url1 onward.
    entries_.clear();
    save(registry);
}

} // namespace tarnel
