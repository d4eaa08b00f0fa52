#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

namespace tarnel {

// Ids filed under whole words ("tokens") of a text: maximal runs of letters, digits, '_', '-', '%' and
// bytes from 0x80 up. A lookup splits a text into its tokens and reports the ids filed under each. A bit
// set small enough to stay in cache turns away most tokens before the hash table is probed. Tokens are
// told apart by a 64-bit hash only; a collision reports extra ids, never misses one, so callers must
// confirm what is reported.
//
class TokenIndex {
  public:
    struct Entry {
        std::string_view token; // a whole token; must outlive build() only
        uint32_t id;
    };

    static bool isTokenByte(unsigned char c) { return kTokenBytes[c]; }
    // A hash of the token's first and last eight bytes and its length: a few multiplies per token rather
    // than a dependent step per byte. Long tokens that differ only in the middle collide, which costs an
    // extra confirmation, never a miss.
    static uint64_t hash(std::string_view token);

    void build(const std::vector<Entry>& entries);

    // True when the callback (id -> bool) returned true; the lookup stops there.
    template <class Fn> bool find(std::string_view text, Fn&& stop) const;

  private:
    // False: no token with this hash is filed.
    bool mayHold(uint64_t h) const {
        const size_t bit = static_cast<size_t>(h >> 32) & seenMask_;
        return seen_[bit / 64] >> (bit % 64) & 1;
    }
    template <class Fn> bool lookup(uint64_t h, Fn& stop) const;

  public:
    bool empty() const { return ids_.empty(); }
    // Heap bytes held.
    size_t memoryBytes() const;

  private:
    struct Slot {
        uint64_t hash = 0;
        uint32_t begin = 0; // into ids_
        uint32_t count = 0; // 0: free slot
    };
    static constexpr std::array<bool, 256> kTokenBytes = [] {
        std::array<bool, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[static_cast<size_t>(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '%' ||
                                        c >= 0x80;
        return t;
    }();

    static size_t slotOf(uint64_t h, size_t mask) { return static_cast<size_t>(h ^ (h >> 32)) & mask; }

    std::vector<uint64_t> seen_ = std::vector<uint64_t>(1, 0); // bit per hash (masked): may be filed
    size_t seenMask_ = 63;
    std::vector<Slot> slots_; // open addressing, size a power of two
    std::vector<uint32_t> ids_;
};

inline uint64_t TokenIndex::hash(std::string_view token) {
    const size_t n = token.size();
    const char* d = token.data();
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

template <class Fn> bool TokenIndex::lookup(uint64_t h, Fn& stop) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = slotOf(h, mask);; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.count == 0)
            return false;
        if (s.hash == h) {
            for (uint32_t k = s.begin; k < s.begin + s.count; ++k) {
                if (stop(ids_[k]))
                    return true;
            }
            return false;
        }
    }
}

template <class Fn> bool TokenIndex::find(std::string_view text, Fn&& stop) const {
    if (empty())
        return false;
    // Token boundaries are unpredictable, so the walk has no branch on them: starts and ends are written
    // to small arrays unconditionally and only the counts move; the tokens are hashed and looked up when
    // the arrays fill and at the end.
    constexpr size_t kBatch = 64;
    size_t starts[kBatch + 1];
    size_t ends[kBatch + 1];
    size_t started = 0;
    size_t ended = 0;
    auto lookUpEnded = [&] {
        for (size_t k = 0; k < ended; ++k) {
            const uint64_t h = hash(text.substr(starts[k], ends[k] - starts[k]));
            if (mayHold(h) && lookup(h, stop))
                return true;
        }
        return false;
    };
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    size_t inToken = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t token = kTokenBytes[bytes[i]];
        starts[started] = i;
        started += token & (inToken ^ 1);
        ends[ended] = i;
        ended += (token ^ 1) & inToken;
        inToken = token;
        if (ended == kBatch) {
            if (lookUpEnded())
                return true;
            ended = 0;
            started = 0; // the last token ended, so none is open
        }
    }
    if (inToken)
        ends[ended++] = text.size(); // there is room: a full batch was looked up in the loop
    return lookUpEnded();
}

} // namespace tarnel
