#include "filter/GramIndex.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tarnel {

void GramIndex::build(const std::vector<Entry>& entries) {
    std::vector<std::pair<uint64_t, Table::Ref>> wordKeyed;
    std::vector<std::pair<uint64_t, Table::Ref>> pairKeyed;
    std::vector<std::pair<uint64_t, Table::Ref>> shortKeyed;
    std::vector<std::pair<uint64_t, Table::Ref>> longKeyed;
    std::vector<std::pair<uint64_t, size_t>> starts;
    starts.reserve(entries.size());
    pairSeen_.assign(65536 / 64, 0);
    for (const Entry& e : entries) {
        // Eight-byte grams are tested whole, by the long table's own bits, in the first test of a word:
        // under their first four bytes they would let every word sharing those pass ("com/adse" and
        // "com/" or "www.hrb1" and "www.").
        if (e.gram.size() >= kShort && (e.wholeWord || e.gram.size() != kLong)) {
            // The length of the URL's word where the gram is found: a whole word's own; the run of word
            // bytes a gram begins with when a separator ends it inside the gram; else at least the run.
            const uint64_t four = load(e.gram.data(), kShort);
            const size_t run = wordRun(e.gram);
            if (e.wholeWord || run < e.gram.size()) {
                starts.push_back({four, run});
            } else {
                for (size_t length = run; length <= kStartLengths; ++length)
                    starts.push_back({four, length});
            }
        }
        if (e.gram.size() == kPair && !e.wholeWord) {
            const auto pair = static_cast<uint16_t>(load(e.gram.data(), kPair));
            pairSeen_[pair / 64] |= uint64_t(1) << (pair % 64);
        }
        Table::Ref ref;
        ref.id = e.id;
        if (!e.context.empty()) {
            ref.length = static_cast<uint8_t>(std::min(e.context.size(), kLong));
            ref.offset = static_cast<int16_t>(e.context.data() - e.gram.data());
            std::memcpy(&ref.bytes, e.context.data(), ref.length);
        }
        if (e.wholeWord)
            wordKeyed.emplace_back(wordHash(e.gram), ref);
        else if (e.gram.size() == kLong)
            longKeyed.emplace_back(load(e.gram.data(), kLong), ref);
        else if (e.gram.size() == kShort)
            shortKeyed.emplace_back(load(e.gram.data(), kShort), ref);
        else if (e.gram.size() == kPair)
            pairKeyed.emplace_back(load(e.gram.data(), kPair), ref);
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    startSeen_.assign(starts.size());
    for (const auto& [four, length] : starts)
        startSeen_.set(startKey(four, length));
    eightSeen_.assign(longKeyed.size());
    for (const auto& keyed : longKeyed)
        eightSeen_.set(keyed.first);
    words_.build(std::move(wordKeyed));
    pairs_.build(std::move(pairKeyed));
    short_.build(std::move(shortKeyed));
    long_.build(std::move(longKeyed));
}

void GramIndex::Table::build(std::vector<std::pair<uint64_t, Ref>> keyed) {
    // Sorted by key, then by id: a gram's ids stay in list order.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.id < b.second.id;
    });
    size_t distinct = 0;
    for (size_t i = 0; i < keyed.size(); ++i)
        distinct += i == 0 || keyed[i].first != keyed[i - 1].first;
    refs_.clear();
    refs_.reserve(keyed.size() - distinct);
    slots_.assign(distinct ? std::bit_ceil(distinct * 2) : 0, Slot{});
    slotMask_ = slots_.empty() ? 0 : slots_.size() - 1;
    // Sixteen to 32 bits per gram: few words of a text find their bits set in vain.
    seen_.assign(std::bit_ceil(std::max<size_t>(distinct / 4, 1)), 0);
    seenMask_ = seen_.size() - 1;
    for (size_t i = 0; i < keyed.size();) {
        const uint64_t key = keyed[i].first;
        const Ref first = keyed[i].second;
        const auto begin = static_cast<uint32_t>(refs_.size());
        for (++i; i < keyed.size() && keyed[i].first == key; ++i)
            refs_.push_back(keyed[i].second);
        const uint64_t mixed = mix(key);
        seen_[seenWord(mixed)] |= seenBits(mixed);
        size_t at = slotOf(mixed);
        while (slots_[at].count != 0)
            at = (at + 1) & slotMask_;
        slots_[at] = Slot{key, first, begin, static_cast<uint32_t>(refs_.size()) - begin + 1};
    }
}

size_t GramIndex::Table::memoryBytes() const {
    return seen_.capacity() * sizeof(uint64_t) + slots_.capacity() * sizeof(Slot) +
           refs_.capacity() * sizeof(Ref);
}

} // namespace tarnel
