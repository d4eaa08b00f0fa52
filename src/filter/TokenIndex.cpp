/*
 * Builds the hash table and bit set that TokenIndex::find() reads, and totals the heap bytes they
 * hold. build() sorts entries by token hash so that all ids filed under one hash sit in one run of
 * ids_. Each distinct hash gets one slot that records where its run begins and how long it is,
 * plus one bit in seen_. Duplicate entries are kept, so an id can be reported twice.
 */
#include "filter/TokenIndex.h"

#include <algorithm>
#include <bit>

namespace tarnel {

void TokenIndex::build(const std::vector<Entry>& entries) {
    std::vector<std::pair<uint64_t, uint32_t>> keyed;
    keyed.reserve(entries.size());
    for (const Entry& e : entries)
        keyed.emplace_back(hash(e.token), e.id);
    // Sorting by (hash, id) makes equal hashes adjacent, so each run below is one contiguous range
    // of ids_.
    std::sort(keyed.begin(), keyed.end());

    ids_.clear();
    ids_.reserve(keyed.size());
    size_t distinct = 0;
    for (size_t i = 0; i < keyed.size(); ++i)
        distinct += i == 0 || keyed[i].first != keyed[i - 1].first;
    // At least twice as many slots as hashes, so at most half are used and a probe always reaches
    // a free slot: 5 hashes give bit_ceil(10) = 16 slots.
    slots_.assign(distinct ? std::bit_ceil(distinct * 2) : 0, Slot{});
    // 1000 hashes give bit_ceil(125) = 128 words, that is 8192 bits.
    seen_.assign(std::bit_ceil(std::max<size_t>(distinct / 8, 1)), 0); // about 8 bits per token
    seenMask_ = seen_.size() * 64 - 1;
    const size_t mask = slots_.size() - 1;
    for (size_t i = 0; i < keyed.size();) {
        const uint64_t h = keyed[i].first;
        const auto begin = static_cast<uint32_t>(ids_.size());
        for (; i < keyed.size() && keyed[i].first == h; ++i)
            ids_.push_back(keyed[i].second);
        // This must be the same bit that mayHold() reads, or a filed token would be turned away
        // before the probe.
        const size_t bit = static_cast<size_t>(h >> 32) & seenMask_;
        seen_[bit / 64] |= uint64_t(1) << (bit % 64);
        size_t at = slotOf(h, mask);
        while (slots_[at].count != 0)
            at = (at + 1) & mask;
        // Each run holds at least one id, so count is never 0 here, and 0 still marks a free slot
        // for lookup().
        slots_[at] = Slot{h, begin, static_cast<uint32_t>(ids_.size()) - begin};
    }
}

size_t TokenIndex::memoryBytes() const {
    // seen_ holds 64-bit words, counted here as two 32-bit units each.
    return slots_.capacity() * sizeof(Slot) + (seen_.capacity() * 2 + ids_.capacity()) * sizeof(uint32_t);
}

} // namespace tarnel
