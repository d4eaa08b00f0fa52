#pragma once
#include "filter/AnchorTrie.h"
#include "filter/GramIndex.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tarnel {

// One URL list in its compiled form: every entry lowercased (ASCII) and trimmed; entries without '*' in a
// set for exact lookup, the others kept as patterns in list order. A URL matches when it is in the set or
// when a pattern matches it by the URL-list rule (PatternList::matchesUrlRule).
//
// matches() answers through an index and must give the same answer as matchesReference(), which tries
// every pattern in turn. Each pattern is filed under one anchor that any URL it matches must contain, and
// only the patterns whose anchor a URL contains are tried by the rule:
//  - its first segment, as a prefix of the URL;
//  - its last segment, as a suffix of the URL;
//  - a gram of one of its inner segments, found at a word start of the URL (GramIndex): eight or four
//    bytes from a word start inside the segment ("griffins" in "*://page.griffinshockey.com/*"), or the
//    separator and first byte of a word ("/q" in "*/q/*"); up to eight bytes of the segment beside the
//    gram, then the whole segment, are compared where the gram was found before the rule runs;
//  - an inner segment with no such gram ("*://*"), anywhere in the URL through an automaton;
// whichever looks most selective: long, and shared by few other patterns (lists share words such as "ads"
// or "track" because URLs do). Patterns with no text at all ("*", "**") are tried for every URL. Most
// patterns of real lists are one segment between stars ("*://ads.example.com/*", "*/pixel.gif?*"): for
// those, finding the segment where the gram was found is the whole rule.
//
// Immutable once built; any number of threads may query it at once.
class UrlPatternIndex {
  public:
    UrlPatternIndex() = default;
    explicit UrlPatternIndex(const std::vector<std::string>& entries);

    // The URL is compared as given; callers lowercase it first (patterns are lowercased).
    bool matches(std::string_view url) const;
    bool matchesReference(std::string_view url) const;

    size_t exactCount() const { return exact_.size(); }
    size_t patternCount() const { return patternBegin_.size() - 1; }
    // Bytes held by the compiled list (containers and strings), not counting allocator overhead.
    size_t memoryBytes() const;

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    void buildIndex();

    std::unordered_set<std::string, Hash, std::equal_to<>> exact_;
    // One bit per exact entry under a cheap hash of the URL's ends and length: most URLs are turned away
    // before the full hash and the table.
    std::vector<uint64_t> exactSeen_ = std::vector<uint64_t>(1, 0);
    size_t exactMask_ = 63;
    bool mayBeExact(std::string_view url) const {
        const size_t bit = static_cast<size_t>(GramIndex::wordHash(url) >> 20) & exactMask_;
        return exactSeen_[bit / 64] >> (bit % 64) & 1;
    }
    // The patterns in list order, one after another in a single string: a candidate's text is one load
    // away from its offset.
    std::string text_;
    std::vector<uint32_t> patternBegin_ = std::vector<uint32_t>(1, 0); // per pattern, and the end
    std::string_view pattern(uint32_t id) const {
        return std::string_view(text_).substr(patternBegin_[id], patternBegin_[id + 1] - patternBegin_[id]);
    }
    std::vector<uint32_t> matchAll_;
    GramIndex grams_;
    // Per pattern filed under a gram: the segment holding it (offset into text_, length) and the gram's
    // offset in that segment. `whole`: the pattern is "*segment*", so finding the segment is the rule.
    struct InnerAnchor {
        uint32_t segmentBegin = 0;
        uint32_t segmentLength : 31 = 0;
        uint32_t whole : 1 = 0;
        uint32_t gramOffset = 0;
    };
    // What the gram table files for a pattern: its id, or for a "*segment*" pattern a code that needs no
    // per-pattern record read (each such read is a cache miss on a large list):
    //  - kFoundByGram: the gram and the bytes compared beside it hold the whole segment, found already;
    //  - kSegmentAt: the segment begins at text_[code & kSegmentBeginMask] and runs to the pattern's
    //    closing '*'; the gram lies (code >> kGramOffsetShift & kGramOffsetMask) bytes into it.
    static constexpr uint32_t kFoundByGram = 1u << 31;
    static constexpr uint32_t kSegmentAt = 1u << 30;
    static constexpr unsigned kGramOffsetShift = 24;
    static constexpr uint32_t kGramOffsetMask = 63;
    static constexpr uint32_t kSegmentBeginMask = (1u << kGramOffsetShift) - 1;
    // True when the URL holds the segment coded as kSegmentAt with its gram at `at`.
    bool holdsSegmentAt(std::string_view url, uint32_t code, size_t at) const;
    std::vector<InnerAnchor> inner_;
    AnchorTrie prefix_{AnchorTrie::Kind::Prefix};
    AnchorTrie suffix_{AnchorTrie::Kind::Suffix};
    AnchorTrie anywhere_{AnchorTrie::Kind::Anywhere};
};

} // namespace tarnel
