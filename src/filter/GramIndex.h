#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace tarnel {

// Ids filed under grams found at word starts (a word byte after a byte that is not one): whole words, runs
// of exactly four or eight bytes that begin at the word start, and pairs of the separator and the word's
// first byte. A lookup reports the ids of every gram found at a word start of a text (not at its very first
// byte). Each word costs a few loads, multiplies and bit tests in sets that turn most words away, so the
// cost follows the number of words however many grams are filed; only grams whose bit is set probe their
// table, which compares the gram bytes exactly (whole words by a 64-bit hash: a collision reports extra
// ids, never misses one). An id may be reported more than once when its gram occurs several times.
class GramIndex {
  public:
    static constexpr size_t kPair = 2;
    static constexpr size_t kShort = 4;
    static constexpr size_t kLong = 8;
    // Letters, digits and bytes from 0x80 up. Joiners such as '-' and '_' count as separators, so the
    // words of "-728x90." and "_ad_banner" start grams.
    static bool isWordByte(unsigned char c) { return kWordBytes[c]; }
    struct Entry {
        std::string_view gram; // kPair, kShort or kLong bytes, or a whole word; must outlive build() only
        uint32_t id;
        bool wholeWord = false; // the gram is a whole word of more than kShort bytes, bounded by separators
    };

    // A hash of the text's first and last eight bytes and its length: a few multiplies, whatever the
    // length. Texts that differ only in the middle collide, which reports extra ids, never misses one.
    static uint64_t wordHash(std::string_view text);

    void build(const std::vector<Entry>& entries);

    // True when the callback (id, position of the gram in the text -> bool) returned true; the lookup
    // stops there.
    template <class Fn> bool find(std::string_view text, Fn&& stop) const;

    bool empty() const { return words_.empty() && pairs_.empty() && short_.empty() && long_.empty(); }
    // Heap bytes held.
    size_t memoryBytes() const {
        return words_.memoryBytes() + pairs_.memoryBytes() + short_.memoryBytes() + long_.memoryBytes();
    }

  private:
    class Table {
      public:
        void build(std::vector<std::pair<uint64_t, uint32_t>> keyed);
        bool empty() const { return ids_.empty(); }
        size_t memoryBytes() const;
        // Every bit of the result depends on every byte of the gram: with one multiply, the low bits would
        // depend only on the first bytes, and grams sharing them ("/ad", "://") would pile up in one slot.
        static uint64_t mix(uint64_t key) {
            uint64_t m = key * 0x9E3779B97F4A7C15ull;
            m ^= m >> 32;
            return m * 0xBF58476D1CE4E5B9ull;
        }
        bool mayHold(uint64_t mixed) const {
            const size_t bit = static_cast<size_t>(mixed >> 40) & seenMask_;
            return seen_[bit / 64] >> (bit % 64) & 1;
        }
        template <class Fn> bool lookup(uint64_t key, uint64_t mixed, size_t at, Fn& stop) const;

      private:
        struct Slot {
            uint64_t key = 0;
            uint32_t begin = 0;
            uint32_t count = 0; // 0: free slot
        };
        size_t slotOf(uint64_t mixed) const { return static_cast<size_t>(mixed >> 20) & slotMask_; }
        std::vector<uint64_t> seen_ = std::vector<uint64_t>(1, 0);
        size_t seenMask_ = 63;
        std::vector<Slot> slots_;
        size_t slotMask_ = 0;
        std::vector<uint32_t> ids_;
    };

    static uint64_t load(const char* p, size_t width) {
        if (width == kLong) {
            uint64_t x;
            std::memcpy(&x, p, 8);
            return x;
        }
        if (width == kShort) {
            uint32_t x;
            std::memcpy(&x, p, 4);
            return x;
        }
        uint16_t x;
        std::memcpy(&x, p, 2);
        return x;
    }

    static constexpr std::array<bool, 256> kWordBytes = [] {
        std::array<bool, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[static_cast<size_t>(c)] =
                (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80;
        return t;
    }();

    Table words_; // keyed by wordHash
    Table pairs_; // begin one byte before the word start
    Table short_;
    Table long_;
};

inline uint64_t GramIndex::wordHash(std::string_view text) {
    const size_t n = text.size();
    const char* d = text.data();
    uint64_t first = 0;
    uint64_t last = 0;
    if (n >= 8) {
        std::memcpy(&first, d, 8);
        std::memcpy(&last, d + n - 8, 8);
    } else if (n >= 4) {
        uint32_t x = 0;
        uint32_t y = 0;
        std::memcpy(&x, d, 4);
        std::memcpy(&y, d + n - 4, 4);
        first = x;
        last = y;
    } else if (n > 0) {
        first = static_cast<unsigned char>(d[0]) | uint64_t(static_cast<unsigned char>(d[n / 2])) << 8 |
                uint64_t(static_cast<unsigned char>(d[n - 1])) << 16;
    }
    uint64_t h = (first ^ 0x9E3779B97F4A7C15ull) * 0xBF58476D1CE4E5B9ull;
    h ^= (last + n) * 0x94D049BB133111EBull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 32);
}

template <class Fn> bool GramIndex::Table::lookup(uint64_t key, uint64_t mixed, size_t at, Fn& stop) const {
    for (size_t i = slotOf(mixed);; i = (i + 1) & slotMask_) {
        const Slot& s = slots_[i];
        if (s.count == 0)
            return false;
        if (s.key == key) {
            for (uint32_t k = s.begin; k < s.begin + s.count; ++k) {
                if (stop(ids_[k], at))
                    return true;
            }
            return false;
        }
    }
}

template <class Fn> bool GramIndex::find(std::string_view text, Fn&& stop) const {
    if (empty())
        return false;
    const char* p = text.data();
    const size_t n = text.size();
    // Word bounds are unpredictable, so the walk has no branch on them: each position is written to small
    // arrays unconditionally and only the counts move; the words are looked up when the arrays fill and
    // at the end.
    constexpr size_t kBatch = 64;
    size_t starts[kBatch + 1];
    size_t ends[kBatch + 1];
    size_t started = 0;
    size_t ended = 0;
    auto lookUp = [&] {
        for (size_t k = 0; k < ended; ++k) {
            const size_t at = starts[k];
            if (ends[k] - at > kShort && !words_.empty()) {
                const uint64_t key = wordHash(text.substr(at, ends[k] - at));
                const uint64_t mixed = Table::mix(key);
                if (words_.mayHold(mixed) && words_.lookup(key, mixed, at, stop))
                    return true;
            }
            if (at + kLong <= n) {
                const uint64_t key = load(p + at, kLong);
                const uint64_t mixed = Table::mix(key);
                if (long_.mayHold(mixed) && long_.lookup(key, mixed, at, stop))
                    return true;
            }
            if (at + kShort <= n) {
                const uint64_t key = load(p + at, kShort);
                const uint64_t mixed = Table::mix(key);
                if (short_.mayHold(mixed) && short_.lookup(key, mixed, at, stop))
                    return true;
            }
            if (!pairs_.empty()) { // the separator before the word and the word's first byte
                const uint64_t key = load(p + at - 1, kPair);
                const uint64_t mixed = Table::mix(key);
                if (pairs_.mayHold(mixed) && pairs_.lookup(key, mixed, at - 1, stop))
                    return true;
            }
        }
        return false;
    };
    // A word at the very start follows no separator, so no gram is filed under it: the walk begins after.
    size_t i = 0;
    while (i < n && kWordBytes[static_cast<unsigned char>(p[i])])
        ++i;
    size_t inWord = 0;
    for (; i < n; ++i) {
        const size_t word = kWordBytes[static_cast<unsigned char>(p[i])];
        starts[started] = i;
        started += word & (inWord ^ 1);
        ends[ended] = i;
        ended += (word ^ 1) & inWord;
        inWord = word;
        if (ended == kBatch) {
            if (lookUp())
                return true;
            ended = 0;
            started = 0; // the last word ended, so none is open
        }
    }
    if (inWord)
        ends[ended++] = n; // there is room: a full batch was looked up in the loop
    return lookUp();
}

} // namespace tarnel
