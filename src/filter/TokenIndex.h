#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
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
    static constexpr uint64_t hashStart() { return 1469598103934665603ull; } // FNV-1a
    static uint64_t hashByte(uint64_t h, unsigned char c) { return (h ^ c) * 1099511628211ull; }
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
    uint64_t h = hashStart();
    for (char c : token)
        h = hashByte(h, static_cast<unsigned char>(c));
    return h;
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
    // Token boundaries are unpredictable, so the walk has no branch on them: the hash of every token that
    // ends is appended to a small buffer, which is looked up when full and at the end.
    uint64_t ended[32];
    size_t count = 0;
    auto lookUpEnded = [&] {
        for (size_t i = 0; i < count; ++i) {
            if (mayHold(ended[i]) && lookup(ended[i], stop))
                return true;
        }
        count = 0;
        return false;
    };
    uint64_t h = hashStart();
    bool inToken = false;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool token = isTokenByte(c);
        ended[count] = h;
        count += inToken & !token;
        const uint64_t keep = 0 - uint64_t(token); // a select the compiler cannot turn into a branch
        h = (hashByte(h, c) & keep) | (hashStart() & ~keep);
        inToken = token;
        if (count == std::size(ended) && lookUpEnded())
            return true;
    }
    if (inToken)
        ended[count++] = h; // there is room: a full buffer was emptied in the loop
    return lookUpEnded();
}

} // namespace tarnel
