/*
 * Builds a byte trie over anchor strings for one of three kinds. Prefix and Suffix, the latter
 * read from the end, also get a bit set of short keys. Anywhere gets failure and output links and,
 * when it fits, a dense step table. Nodes are numbered breadth-first with each node's children
 * consecutive in ascending byte order, and each node names a range of ids_ for the anchors ending
 * there. build clears every table first, so it can be called again.
 */
#include "filter/AnchorTrie.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>

namespace tarnel {

void AnchorTrie::build(std::vector<Anchor> anchors, size_t maxStepEntries) {
    nodes_.clear();
    labels_.clear();
    ids_.clear();
    fail_.clear();
    outLink_.clear();
    step_.clear();
    class_.fill(0);
    classCount_ = 0;
    rootNext_.fill(kNone);
    keyLength_ = 0;
    keySeen_.clear();
    keyMask_ = 0;

    const bool reversed = kind_ == Kind::Suffix;
    // Reads a Suffix anchor from its last byte, so the same walk builds a trie of reversed
    // strings.
    auto at = [reversed](std::string_view s, size_t depth) {
        return static_cast<unsigned char>(reversed ? s[s.size() - 1 - depth] : s[depth]);
    };
    // Sorted (reversed anchors compared from the back), an anchor comes right before those it prefixes,
    // so every node's anchors and every child's anchors are consecutive ranges. Bytes compare unsigned,
    // the order child() searches the labels in: as plain char, a byte from 0x80 up would sort first.
    auto byteLess = [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    };
    std::sort(anchors.begin(), anchors.end(), [&](const Anchor& a, const Anchor& b) {
        if (!reversed)
            return std::lexicographical_compare(a.text.begin(), a.text.end(), b.text.begin(), b.text.end(),
                                                byteLess);
        return std::lexicographical_compare(a.text.rbegin(), a.text.rend(), b.text.rbegin(), b.text.rend(),
                                            byteLess);
    });
    if (kind_ != Kind::Anywhere)
        buildKeys(anchors);
    ids_.reserve(anchors.size());
    // ids_ follows the sorted order, so a node's outBegin and outCount index it directly.
    for (const Anchor& a : anchors)
        ids_.push_back(a.id);

    struct Pending {
        uint32_t node;
        uint32_t lo, hi, depth;
    };
    std::deque<Pending> queue;
    nodes_.emplace_back();
    labels_.push_back(0);
    queue.push_back({0, 0, static_cast<uint32_t>(anchors.size()), 0});
    while (!queue.empty()) {
        const Pending p = queue.front();
        queue.pop_front();
        uint32_t j = p.lo;
        // Anchors ending at this depth sort first in the range, being prefixes of the rest: with
        // ab, abc and abd at depth 2, ab is the node's own and abc, abd go to children c and d.
        while (j < p.hi && anchors[j].text.size() == p.depth)
            ++j;
        const uint32_t ownCount = j - p.lo; // anchors that end at this node
        const auto firstChild = static_cast<uint32_t>(nodes_.size());
        while (j < p.hi) {
            const unsigned char c = at(anchors[j].text, p.depth);
            uint32_t k = j + 1;
            while (k < p.hi && at(anchors[k].text, p.depth) == c)
                ++k;
            const auto id = static_cast<uint32_t>(nodes_.size());
            nodes_.emplace_back();
            labels_.push_back(c);
            if (p.node == 0)
                rootNext_[c] = id;
            queue.push_back({id, j, k, p.depth + 1});
            j = k;
        }
        // The reference is taken only after the children are appended, since emplace_back may move
        // nodes_.
        Node& node = nodes_[p.node];
        node.outBegin = p.lo;
        node.outCount = ownCount;
        node.firstChild = firstChild;
        node.childCount = static_cast<uint32_t>(nodes_.size()) - firstChild;
    }
    nodes_.shrink_to_fit();
    labels_.shrink_to_fit();
    if (kind_ == Kind::Anywhere) {
        buildFailureLinks();
        buildStepTable(maxStepEntries);
    }
}

void AnchorTrie::buildKeys(const std::vector<Anchor>& anchors) {
    // The key covers at most 16 bytes and never more than the shortest anchor, so every anchor
    // fills its key.
    keyLength_ = 16;
    for (const Anchor& a : anchors)
        keyLength_ = std::min(keyLength_, a.text.size());
    // About sixteen bits per anchor.
    keySeen_.assign(std::bit_ceil(std::max<size_t>(anchors.size() / 4, 1)), 0);
    keyMask_ = keySeen_.size() * 64 - 1;
    for (const Anchor& a : anchors) {
        // The same layout keyOfLong() gives: the first (or last) keyLength_ bytes, first byte lowest.
        char bytes[16] = {};
        std::memcpy(bytes, a.text.data() + (kind_ == Kind::Prefix ? 0 : a.text.size() - keyLength_),
                    keyLength_);
        Key key;
        std::memcpy(&key.lo, bytes, 8);
        std::memcpy(&key.hi, bytes + 8, 8);
        const size_t bit = keyBit(key, keyMask_);
        keySeen_[bit / 64] |= uint64_t(1) << (bit % 64);
    }
}

void AnchorTrie::buildFailureLinks() {
    fail_.assign(nodes_.size(), 0);
    outLink_.assign(nodes_.size(), kNone);
    // Breadth-first numbering means a node's failure target, being shallower, is finished before it.
    for (uint32_t u = 0; u < nodes_.size(); ++u) {
        const Node n = nodes_[u];
        // For each child v, the walk starts at the parent's failure target and follows failure
        // links until a node with a child labelled like v is found or the root is reached.
        for (uint32_t v = n.firstChild; v < n.firstChild + n.childCount; ++v) {
            uint32_t f = kNone;
            if (u != 0) {
                uint32_t s = fail_[u];
                for (;;) {
                    f = child(s, labels_[v]);
                    if (f != kNone || s == 0)
                        break;
                    s = fail_[s];
                }
            }
            fail_[v] = f;
            // outLink_ names the nearest node along the failure chain that has anchors ending at
            // it, so reporting can skip nodes with none.
            outLink_[v] = nodes_[f].outCount ? f : outLink_[f];
        }
    }
}

void AnchorTrie::buildStepTable(size_t maxEntries) {
    uint16_t classes = 1;
    for (size_t v = 1; v < labels_.size(); ++v) {
        if (class_[labels_[v]] == 0)
            class_[labels_[v]] = classes++;
    }
    classCount_ = classes;
    if (nodes_.size() * classes > maxEntries)
        return; // the failure links do the work
    auto reports = [&](uint32_t s) { return nodes_[s].outCount != 0 || outLink_[s] != kNone; };
    step_.assign(nodes_.size() * classes, 0);
    // Breadth-first: the row of a node's failure target is complete before the node's own row.
    for (uint32_t u = 0; u < nodes_.size(); ++u) {
        uint32_t* row = step_.data() + size_t(u) * classes;
        if (u != 0)
            std::copy_n(step_.data() + size_t(fail_[u]) * classes, classes, row);
        const Node& n = nodes_[u];
        for (uint32_t v = n.firstChild; v < n.firstChild + n.childCount; ++v)
            row[class_[labels_[v]]] = v * classes | (reports(v) ? kReports : 0);
    }
    fail_.clear();
    fail_.shrink_to_fit();
}

size_t AnchorTrie::memoryBytes() const {
    return nodes_.capacity() * sizeof(Node) + labels_.capacity() + keySeen_.capacity() * sizeof(uint64_t) +
           (ids_.capacity() + fail_.capacity() + outLink_.capacity() + step_.capacity()) * sizeof(uint32_t);
}

} // namespace tarnel
