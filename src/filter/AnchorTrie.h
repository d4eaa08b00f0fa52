#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace tarnel {

// A read-only trie over byte strings ("anchors"), each tagged with an id, laid out for fast lookups: nodes
// are numbered breadth-first so the children of a node are consecutive, and the root has a direct table.
// One trie answers one kind of question, fixed when it is built:
//  - Prefix: which anchors are prefixes of a text (walked from the front);
//  - Suffix: which anchors are suffixes of a text (anchors stored reversed, walked from the back);
//  - Anywhere: which anchors occur somewhere in a text (Aho-Corasick). While small enough, the automaton is
//    expanded into a table with one step per text byte (bytes grouped into classes: each byte used by an
//    anchor, and all others); beyond that it follows failure links.
// Lookups report ids to a callback that returns true to stop; an id may be reported more than once when
// its anchor occurs several times.
// A Prefix or Suffix walk costs a step per byte the text shares with the trie's paths, and nearly every URL
// shares "http://" with some first segment. So such a walk is first asked of a bit set of the anchors' first
// (or last) bytes, as many as the shortest anchor has, up to 16: most texts are turned away by one probe.
class AnchorTrie {
  public:
    enum class Kind { Prefix, Suffix, Anywhere };
    struct Anchor {
        std::string_view text; // not empty; must outlive build() only
        uint32_t id;
    };

    // Largest step table (entries: nodes times byte classes) an Anywhere trie expands into.
    static constexpr size_t kMaxStepEntries = size_t(1) << 21;

    explicit AnchorTrie(Kind kind = Kind::Prefix) : kind_(kind) {}
    void build(std::vector<Anchor> anchors, size_t maxStepEntries = kMaxStepEntries);

    // True when the callback stopped the lookup.
    template <class Fn> bool find(std::string_view text, Fn&& stop) const;

    bool empty() const { return nodes_.size() <= 1; }
    size_t nodeCount() const { return nodes_.size(); }
    // Heap bytes held (the object itself not included).
    size_t memoryBytes() const;

  private:
    struct Node {
        uint32_t firstChild = 0;
        uint32_t childCount = 0;
        uint32_t outBegin = 0; // into ids_
        uint32_t outCount = 0;
    };
    static constexpr uint32_t kNone = 0;              // the root is never a child, so 0 can mean "no node"
    static constexpr uint32_t kReports = 0x80000000u; // in step_: the target state has anchors to report
    uint32_t child(uint32_t node, unsigned char c) const;
    template <class Fn> bool report(uint32_t node, Fn& stop) const;
    template <class Fn> bool findOccurrences(std::string_view text, Fn& stop) const;
    template <class Fn> bool advanceByLinks(uint32_t& state, unsigned char c, Fn& stop) const;
    // Reports the anchors ending at the node and at every node on its failure chain.
    template <class Fn> bool reportFrom(uint32_t node, Fn& stop) const;
    // The key of the text's first (Prefix) or last (Suffix) keyLength_ bytes; the text holds at least 16.
    struct Key {
        uint64_t lo = 0, hi = 0;
    };
    Key keyOfLong(const char* p, size_t n) const;
    static size_t keyBit(Key k, size_t mask) {
        uint64_t h = (k.lo ^ 0x9E3779B97F4A7C15ull) * 0xBF58476D1CE4E5B9ull;
        h = (h ^ (h >> 31) ^ k.hi) * 0x94D049BB133111EBull;
        return static_cast<size_t>(h >> 32) & mask;
    }
    bool mayHoldEnd(std::string_view text) const;
    void buildKeys(const std::vector<Anchor>& anchors);
    void buildFailureLinks();
    void buildStepTable(size_t maxEntries);

    Kind kind_;
    std::vector<Node> nodes_;
    std::vector<unsigned char> labels_; // per node: the byte on the edge into it
    std::vector<uint32_t> ids_;         // anchor ids grouped by node
    std::vector<uint32_t> fail_;        // Anywhere only: longest proper suffix that is a trie node
    std::vector<uint32_t> outLink_;     // Anywhere only: nearest node on the failure chain with ids
    std::vector<uint32_t> step_; // Anywhere, when small: row + class -> next row (row: state * classCount_)
    std::array<uint16_t, 256> class_{}; // byte -> class; 0 for bytes no anchor holds
    uint32_t classCount_ = 0;
    std::array<uint32_t, 256> rootNext_{}; // children of the root by byte
    size_t keyLength_ = 0;                 // Prefix and Suffix: bytes of the key, 1 to 16
    std::vector<uint64_t> keySeen_;
    size_t keyMask_ = 0;
};

inline AnchorTrie::Key AnchorTrie::keyOfLong(const char* p, size_t n) const {
    uint64_t a;
    uint64_t b;
    const size_t k = keyLength_;
    if (kind_ == Kind::Prefix) {
        std::memcpy(&a, p, 8);
        std::memcpy(&b, p + 8, 8);
        if (k <= 8)
            return {k == 8 ? a : a & ((uint64_t(1) << 8 * k) - 1), 0};
        return {a, k == 16 ? b : b & ((uint64_t(1) << 8 * (k - 8)) - 1)};
    }
    // The last k bytes, first byte lowest, as the anchor's key is laid out.
    std::memcpy(&a, p + n - 16, 8);
    std::memcpy(&b, p + n - 8, 8);
    if (k <= 8)
        return {b >> 8 * (8 - k), 0};
    if (k == 16)
        return {a, b};
    const size_t drop = 8 * (16 - k);
    return {a >> drop | b << (64 - drop), b >> drop};
}

inline bool AnchorTrie::mayHoldEnd(std::string_view text) const {
    if (text.size() < keyLength_)
        return false; // shorter than every anchor
    if (text.size() < 16)
        return true;
    const size_t bit = keyBit(keyOfLong(text.data(), text.size()), keyMask_);
    return keySeen_[bit / 64] >> (bit % 64) & 1;
}

inline uint32_t AnchorTrie::child(uint32_t node, unsigned char c) const {
    if (node == 0)
        return rootNext_[c];
    const Node& n = nodes_[node];
    const unsigned char* begin = labels_.data() + n.firstChild;
    const unsigned char* end = begin + n.childCount;
    if (n.childCount > 8) {
        const unsigned char* it = begin;
        size_t count = n.childCount;
        while (count > 0) { // lower bound over the sorted labels
            size_t half = count / 2;
            if (it[half] < c) {
                it += half + 1;
                count -= half + 1;
            } else {
                count = half;
            }
        }
        return it != end && *it == c ? n.firstChild + static_cast<uint32_t>(it - begin) : kNone;
    }
    for (const unsigned char* it = begin; it != end; ++it) {
        if (*it == c)
            return n.firstChild + static_cast<uint32_t>(it - begin);
    }
    return kNone;
}

template <class Fn> bool AnchorTrie::report(uint32_t node, Fn& stop) const {
    const Node& n = nodes_[node];
    for (uint32_t i = n.outBegin, end = n.outBegin + n.outCount; i < end; ++i) {
        if (stop(ids_[i]))
            return true;
    }
    return false;
}

template <class Fn> bool AnchorTrie::find(std::string_view text, Fn&& stop) const {
    if (empty())
        return false;
    if (kind_ == Kind::Anywhere)
        return findOccurrences(text, stop);
    if (!mayHoldEnd(text))
        return false;
    const size_t n = text.size();
    uint32_t node = 0;
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(kind_ == Kind::Prefix ? text[i] : text[n - 1 - i]);
        node = child(node, c);
        if (node == kNone)
            return false;
        if (report(node, stop))
            return true;
    }
    return false;
}

template <class Fn> bool AnchorTrie::advanceByLinks(uint32_t& state, unsigned char c, Fn& stop) const {
    for (;;) {
        const uint32_t next = child(state, c);
        if (next != kNone) {
            state = next;
            break;
        }
        if (state == 0)
            break;
        state = fail_[state];
    }
    return reportFrom(state, stop);
}

template <class Fn> bool AnchorTrie::reportFrom(uint32_t node, Fn& stop) const {
    for (uint32_t o = nodes_[node].outCount ? node : outLink_[node]; o != kNone; o = outLink_[o]) {
        if (report(o, stop))
            return true;
    }
    return false;
}

template <class Fn> bool AnchorTrie::findOccurrences(std::string_view text, Fn& stop) const {
    uint32_t state = 0;
    if (step_.empty()) {
        for (char c : text) {
            if (advanceByLinks(state, static_cast<unsigned char>(c), stop))
                return true;
        }
        return false;
    }
    const uint32_t* step = step_.data();
    uint32_t row = 0; // state * classCount_
    for (char c : text) {
        const uint32_t next = step[row + class_[static_cast<unsigned char>(c)]];
        row = next & ~kReports;
        if ((next & kReports) && reportFrom(row / classCount_, stop))
            return true;
    }
    return false;
}

} // namespace tarnel
