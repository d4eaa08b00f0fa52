#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarnel {

// Ids filed under grams found at word starts (a word byte after a byte that is not one): whole words, runs
// of exactly four or eight bytes that begin at the word start, and pairs of the separator and the word's
// first byte. A lookup reports the ids of every gram found at a word start of a text (not at its very first
// byte). Word starts come from a bit per byte, 64 bytes at a time; each word then costs three bit tests
// that turn most words away, so the cost follows the number of words however many grams are filed: its
// pair, for the pair table; its first four bytes with its length, for whole words and four-byte grams; its
// first eight bytes, for eight-byte grams. Only a word that passes a test goes on to the tables it stands
// for, where only grams whose bits are set probe their table, which compares the gram bytes exactly (whole
// words by a 64-bit hash: a collision reports extra ids, never misses one) and then the entry's context. An
// id may be reported more than once when its gram occurs several times.
class GramIndex {
  public:
    static constexpr size_t kPair = 2;
    static constexpr size_t kShort = 4;
    static constexpr size_t kLong = 8;
    // Bits per distinct four-byte start in the first test of a word.
    static constexpr size_t kStartBits = 16;
    // Word lengths the first test tells apart; longer words count as this long.
    static constexpr size_t kStartLengths = 16;
    // Letters, digits and bytes from 0x80 up. Joiners such as '-' and '_' count as separators, so the
    // words of "-728x90." and "_ad_banner" start grams.
    static bool isWordByte(unsigned char c) { return kWordBytes[c]; }
    // How many bytes of word bytes the text begins with.
    static size_t wordRun(std::string_view text) {
        size_t run = 0;
        while (run < text.size() && isWordByte(static_cast<unsigned char>(text[run])))
            ++run;
        return run;
    }
    // The bytes of a gram (kPair, kShort or kLong of them) as a number.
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
    struct Entry {
        std::string_view gram; // kPair, kShort or kLong bytes, or a whole word; must outlive build() only
        uint32_t id;
        bool wholeWord = false; // the gram is a whole word of more than kShort bytes, bounded by separators
        // Up to kLong bytes of the same text near the gram that must be found at the same distance from it
        // before the id is reported (empty: none). Compared in one load, it turns away most texts that
        // hold the gram in other company ("com/" of ".com/hit").
        std::string_view context = {};
    };

    // A hash of the text's first and last eight bytes and its length: a few multiplies, whatever the
    // length. Texts that differ only in the middle collide, which reports extra ids, never misses one.
    static uint64_t wordHash(std::string_view text);

    void build(const std::vector<Entry>& entries);

    // True when the callback (id, position of the gram in the text -> bool) returned true; the lookup
    // stops there. Ids whose context is not found beside the gram are not reported.
    template <class Fn> bool find(std::string_view text, Fn&& stop) const;

    bool empty() const { return words_.empty() && pairs_.empty() && short_.empty() && long_.empty(); }
    // Heap bytes held.
    size_t memoryBytes() const {
        return pairSeen_.capacity() * sizeof(uint64_t) + startSeen_.memoryBytes() + eightSeen_.memoryBytes() +
               words_.memoryBytes() + pairs_.memoryBytes() + short_.memoryBytes() + long_.memoryBytes();
    }

  private:
    // Bit i set when byte i of the eight is a word byte.
    static uint64_t wordBytesOf8(uint64_t eightBytes);
    // Bit i set when byte block + i of the text (n bytes) is a word byte, for 64 bytes or those left.
    static uint64_t wordBytesOf(const char* text, size_t n, size_t block);

    class Table {
      public:
        // An id and its context: `length` bytes at `offset` from the gram.
        struct Ref {
            uint64_t bytes = 0;
            uint32_t id = 0;
            int16_t offset = 0;
            uint8_t length = 0;
        };
        void build(std::vector<std::pair<uint64_t, Ref>> keyed);
        bool empty() const { return slots_.empty(); }
        size_t memoryBytes() const;
        // Every bit of the result depends on every byte of the gram: with one multiply, the low bits would
        // depend only on the first bytes, and grams sharing them ("/ad", "://") would pile up in one slot.
        static uint64_t mix(uint64_t key) {
            uint64_t m = key * 0x9E3779B97F4A7C15ull;
            m ^= m >> 32;
            return m * 0xBF58476D1CE4E5B9ull;
        }
        // Two bits of one 64-bit word of seen_ per gram, from hash bits the slot does not use: still one
        // load, and far fewer grams in no table find their bits set than with one bit.
        static uint64_t seenBits(uint64_t mixed) {
            return uint64_t(1) << (mixed >> 58) | uint64_t(1) << (mixed & 63);
        }
        size_t seenWord(uint64_t mixed) const { return static_cast<size_t>(mixed >> 40) & seenMask_; }
        bool mayHold(uint64_t mixed) const {
            const uint64_t bits = seenBits(mixed);
            return (seen_[seenWord(mixed)] & bits) == bits;
        }
        template <class Fn>
        bool lookup(uint64_t key, uint64_t mixed, const char* text, size_t n, size_t at, Fn& stop) const;

      private:
        // A gram's first id lies in its slot, on the cache line the probe has loaded: most grams have
        // one. The others follow in refs_.
        struct alignas(32) Slot {
            uint64_t key = 0;
            Ref first;
            uint32_t begin = 0; // into refs_, for the ids after the first
            uint32_t count = 0; // all ids; 0: free slot
        };
        size_t slotOf(uint64_t mixed) const { return static_cast<size_t>(mixed >> 20) & slotMask_; }
        std::vector<uint64_t> seen_ = std::vector<uint64_t>(1, 0);
        size_t seenMask_ = 0;
        std::vector<Slot> slots_;
        size_t slotMask_ = 0;
        std::vector<Ref> refs_;
    };

    static constexpr std::array<bool, 256> kWordBytes = [] {
        std::array<bool, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[static_cast<size_t>(c)] =
                (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80;
        return t;
    }();

    // A first test: about kStartBits bits per key, one bit a key under a single multiply (whose top bits
    // depend on every bit of the key). A key whose bit is clear was never set.
    class KeyBits {
      public:
        void assign(size_t keys) {
            const size_t bits = std::bit_ceil(std::max<size_t>(keys * kStartBits, 64));
            words_.assign(bits / 64, 0);
            shift_ = static_cast<unsigned>(64 - std::countr_zero(bits));
        }
        void set(uint64_t key) {
            const size_t bit = bitOf(key);
            words_[bit / 64] |= uint64_t(1) << (bit % 64);
        }
        bool mayHold(uint64_t key) const {
            const size_t bit = bitOf(key);
            return words_[bit / 64] >> (bit % 64) & 1;
        }
        size_t memoryBytes() const { return words_.capacity() * sizeof(uint64_t); }

      private:
        size_t bitOf(uint64_t key) const {
            return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
        }
        std::vector<uint64_t> words_ = std::vector<uint64_t>(1, 0);
        unsigned shift_ = 58;
    };
    // A word's first four bytes and its length, up to kStartLengths, as one key. Every whole word and short
    // gram sets the key of each (four bytes, length) that a URL word holding it can have.
    static uint64_t startKey(uint64_t four, size_t length) {
        return four | uint64_t(std::min<size_t>(length, kStartLengths)) << 32;
    }
    KeyBits startSeen_;
    // Eight-byte grams, under their eight bytes.
    KeyBits eightSeen_;
    // Every pair, one bit each by its two bytes.
    std::vector<uint64_t> pairSeen_ = std::vector<uint64_t>(65536 / 64, 0);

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

template <class Fn>
bool GramIndex::Table::lookup(uint64_t key, uint64_t mixed, const char* text, size_t n, size_t at,
                              Fn& stop) const {
    auto reports = [&](const Ref& r) {
        if (r.length != 0) {
            if (static_cast<ptrdiff_t>(at) + r.offset < 0)
                return false;
            const size_t from = static_cast<size_t>(static_cast<ptrdiff_t>(at) + r.offset);
            if (from + r.length > n)
                return false;
            uint64_t bytes = 0;
            if (from + kLong <= n) {
                std::memcpy(&bytes, text + from, kLong);
                bytes &= ~uint64_t(0) >> (64 - 8 * r.length);
            } else {
                std::memcpy(&bytes, text + from, r.length);
            }
            if (bytes != r.bytes)
                return false;
        }
        return stop(r.id, at);
    };
    for (size_t i = slotOf(mixed);; i = (i + 1) & slotMask_) {
        const Slot& s = slots_[i];
        if (s.count == 0)
            return false;
        if (s.key != key)
            continue;
        if (reports(s.first))
            return true;
        for (uint32_t k = s.begin; k < s.begin + s.count - 1; ++k) {
            if (reports(refs_[k]))
                return true;
        }
        return false;
    }
}

inline uint64_t GramIndex::wordBytesOf8(uint64_t x) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    // Each byte below 0x80 gets its high bit set when it lies in [lo, hi]: adding never carries across
    // bytes from there.
    auto inRange = [](uint64_t v, uint64_t lo, uint64_t hi) {
        return (v + kOnes * (0x80 - lo)) & ~(v + kOnes * (0x7f - hi)) & kHigh;
    };
    const uint64_t low = x & ~kHigh;
    const uint64_t word = (x & kHigh) | inRange(low, '0', '9') | inRange(low | kOnes * 0x20, 'a', 'z');
    // The high bit of byte i to bit i.
    return ((word >> 7) * 0x0102040810204080ull) >> 56;
}

inline uint64_t GramIndex::wordBytesOf(const char* text, size_t n, size_t block) {
#if defined(__SSE2__)
    // Sixteen bytes per step. A run of fewer than sixteen at the end is read as the last sixteen bytes of
    // the text and shifted into place, so no byte past the text is read and nothing is copied.
    auto classify = [](const char* at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        auto inRange = [](__m128i x, char lo, char hi) {
            return _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(static_cast<char>(lo - 1))),
                                 _mm_cmplt_epi8(x, _mm_set1_epi8(static_cast<char>(hi + 1))));
        };
        const __m128i high = _mm_cmplt_epi8(v, _mm_setzero_si128()); // from 0x80 up
        const __m128i letter = inRange(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 'z');
        const __m128i word = _mm_or_si128(_mm_or_si128(high, letter), inRange(v, '0', '9'));
        return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(word)));
    };
    uint64_t mask = 0;
    for (size_t i = 0; i < 64; i += 16) {
        const size_t at = block + i;
        if (at + 16 <= n) {
            mask |= classify(text + at) << i;
        } else if (at < n) {
            if (n >= 16) {
                mask |= classify(text + n - 16) >> (at + 16 - n) << i;
            } else {
                char buffer[16] = {}; // zero bytes are no word bytes
                std::memcpy(buffer, text + at, n - at);
                mask |= classify(buffer) << i;
            }
            break;
        } else {
            break;
        }
    }
    return mask;
#else
    const char* p = text + block;
    n -= block;
    char buffer[64] = {};
    if (n < 64) {
        std::memcpy(buffer, p, n); // zero bytes are no word bytes
        p = buffer;
    }
    uint64_t mask = 0;
    for (size_t i = 0; i < 64; i += 8) {
        uint64_t x;
        std::memcpy(&x, p + i, 8);
        mask |= wordBytesOf8(x) << i;
    }
    return mask;
#endif
}

template <class Fn> bool GramIndex::find(std::string_view text, Fn&& stop) const {
    if (empty())
        return false;
    const char* p = text.data();
    const size_t n = text.size();
    // A word whose first four bytes and length passed its first test: its whole word and its four-byte
    // gram. `open`: the word goes on past `end` (beyond the next block), so its length is not known yet.
    auto lookUpStart = [&](size_t at, size_t end, bool open) {
        const uint64_t four = load(p + at, kShort);
        if (open)
            end += wordRun(text.substr(end));
        if (end - at > kShort) {
            const uint64_t key = wordHash(text.substr(at, end - at));
            const uint64_t mixed = Table::mix(key);
            if (words_.mayHold(mixed) && words_.lookup(key, mixed, p, n, at, stop))
                return true;
        }
        const uint64_t mixed = Table::mix(four);
        return short_.mayHold(mixed) && short_.lookup(four, mixed, p, n, at, stop);
    };
    // Word starts come from a bit per byte, 64 bytes at a time, with no branch per byte. The byte before
    // the text counts as a word byte: a word at the very start follows no separator, so no gram is filed
    // under it. Each block's bits are found one block ahead, so a word running into the next block is
    // measured there.
    uint64_t before = 1;
    uint64_t word = wordBytesOf(p, n, 0);
    for (size_t block = 0; block < n; block += 64) {
        const uint64_t next = block + 64 < n ? wordBytesOf(p, n, block + 64) : 0;
        const auto nextRun = static_cast<size_t>(std::countr_one(next));
        uint64_t starts = word & ~(word << 1 | before);
        before = word >> 63;
        // First the words that pass a test, with no branch on any (few pass, and unpredictably), each
        // test for the tables it stands for: the pair (separator and first byte), the first four bytes
        // and length, the first eight bytes.
        uint64_t pairPassed = 0;
        uint64_t startPassed = 0;
        uint64_t eightPassed = 0;
        for (; starts != 0; starts &= starts - 1) {
            const auto bit = static_cast<unsigned>(std::countr_zero(starts));
            const size_t at = block + bit;
            auto length = static_cast<size_t>(std::countr_one(word >> bit));
            length += bit + length == 64 ? nextRun : 0;
            const auto pair = static_cast<uint16_t>(load(p + at - 1, kPair));
            const uint64_t four = at + kShort <= n ? load(p + at, kShort) : 0;
            const uint64_t eight = at + kLong <= n ? load(p + at, kLong) : 0;
            pairPassed |= (pairSeen_[pair / 64] >> (pair % 64) & 1) << bit;
            startPassed |= (uint64_t(at + kShort <= n) & startSeen_.mayHold(startKey(four, length))) << bit;
            eightPassed |= (uint64_t(at + kLong <= n) & eightSeen_.mayHold(eight)) << bit;
        }
        for (; pairPassed != 0; pairPassed &= pairPassed - 1) {
            const size_t at = block + static_cast<unsigned>(std::countr_zero(pairPassed));
            const auto pair = static_cast<uint16_t>(load(p + at - 1, kPair));
            if (pairs_.lookup(pair, Table::mix(pair), p, n, at - 1, stop))
                return true;
        }
        for (; eightPassed != 0; eightPassed &= eightPassed - 1) {
            const size_t at = block + static_cast<unsigned>(std::countr_zero(eightPassed));
            const uint64_t key = load(p + at, kLong);
            const uint64_t mixed = Table::mix(key);
            if (long_.mayHold(mixed) && long_.lookup(key, mixed, p, n, at, stop))
                return true;
        }
        for (; startPassed != 0; startPassed &= startPassed - 1) {
            const auto bit = static_cast<unsigned>(std::countr_zero(startPassed));
            const size_t at = block + bit;
            size_t end = at + static_cast<size_t>(std::countr_one(word >> bit));
            if (end == block + 64)
                end += nextRun;
            if (lookUpStart(at, end, end == block + 128 && end < n))
                return true;
        }
        word = next;
    }
    return false;
}

} // namespace tarnel
