/*
 * Counts (kind, text) pairs in an open-addressing table with linear probing over a power-of-two
 * slot array. A slot with count 0 is empty. add inserts or increments, and grow doubles the table
 * before more than half the slots would be used. Slots keep only the text's pointer, so added text
 * must outlive the table.
 */
#include "filter/TextCounts.h"

#include <bit>
#include <cstring>

namespace tarnel {

TextCounts::TextCounts(size_t expected) {
    // Example: expected 100 gives 256 slots, and anything up to 32 gives 64. mask_ then stands in
    // for the modulo.
    slots_.resize(std::bit_ceil(std::max<size_t>(expected * 2, 64)));
    mask_ = slots_.size() - 1;
}

uint64_t TextCounts::hashOf(std::string_view text) {
    const char* p = text.data();
    size_t n = text.size();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    auto mixIn = [&h](uint64_t x) {
        h = (h ^ x) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    };
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t x;
        std::memcpy(&x, p, 8);
        mixIn(x);
    }
    // A 4–7 byte tail is read as two overlapping words; for 5 bytes these are bytes 0–3 and 1–4. A
    // 1–3 byte tail mixes its first, middle and last byte.
    if (n >= 4) {
        uint32_t x;
        uint32_t y;
        std::memcpy(&x, p, 4);
        std::memcpy(&y, p + n - 4, 4);
        mixIn(uint64_t(x) << 32 | y);
    } else if (n > 0) {
        mixIn(static_cast<unsigned char>(p[0]) | uint64_t(static_cast<unsigned char>(p[n / 2])) << 8 |
              uint64_t(static_cast<unsigned char>(p[n - 1])) << 16);
    }
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 29);
}

size_t TextCounts::find(unsigned kind, std::string_view text, uint64_t hash) const {
    const uint32_t key = sizeAndKind(kind, text);
    // The probe always ends because add keeps at least half the slots empty. An unseen text lands
    // on an empty slot, so count returns 0 for it.
    for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
        const Slot& s = slots_[i];
        if (s.count == 0 || (s.sizeAndKind == key && std::memcmp(s.data, text.data(), text.size()) == 0))
            return i;
    }
}

void TextCounts::add(unsigned kind, std::string_view text) {
    Slot* s = &slots_[find(kind, text, hashOf(text))];
    if (s->count == 0) {
        if ((used_ + 1) * 2 > slots_.size()) {
            grow();
            s = &slots_[find(kind, text, hashOf(text))];
        }
        *s = Slot{text.data(), sizeAndKind(kind, text), 0};
        ++used_;
    }
    ++s->count;
}

uint32_t TextCounts::count(unsigned kind, std::string_view text) const {
    return slots_[find(kind, text, hashOf(text))].count;
}

void TextCounts::grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.count == 0)
            continue;
        // The length is read back from sizeAndKind's high bits. The entries are distinct, so each
        // is placed without comparing.
        const std::string_view text(s.data, s.sizeAndKind >> 2);
        size_t i = hashOf(text) & mask_;
        while (slots_[i].count != 0)
            i = (i + 1) & mask_;
        slots_[i] = s;
    }
}

} // namespace tarnel
