#include "filter/UrlPatternIndex.h"

#include "filter/PatternList.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

namespace tarnel {

namespace {

// Patterns sharing a token that may be filed under it before other anchors are considered.
constexpr uint32_t kFewPatterns = 32;
// Shorter words ("tid", "page", "track") are held by too many URLs to be preferred for rarity in the lists.
constexpr size_t kLongWord = 6;
// Longest inner anchor kept in the automaton.
constexpr size_t kInnerWindow = 8;

// Where an anchor must appear in any URL its pattern matches.
enum Where { AtStart, AtEnd, Anywhere, AsToken, kWhereCount };

struct Candidate {
    Where where;
    std::string_view text;
};

// The anchors of one pattern (which holds at least one '*'): its first segment at the start of the URL,
// its last segment at the end, each inner segment anywhere, and every word of a segment that is bounded
// on both sides (by a non-word byte of the pattern, or by the start or end of the URL) as a whole token.
void anchorsOf(std::string_view pattern, std::vector<Candidate>& out) {
    out.clear();
    size_t begin = 0;
    for (bool first = true;; first = false) {
        const size_t star = pattern.find('*', begin);
        const bool last = star == std::string_view::npos;
        const std::string_view segment = pattern.substr(begin, last ? std::string_view::npos : star - begin);
        if (!segment.empty())
            out.push_back({first ? AtStart : last ? AtEnd : Anywhere, segment});
        for (size_t i = 0; i < segment.size();) {
            if (!TokenIndex::isTokenByte(static_cast<unsigned char>(segment[i]))) {
                ++i;
                continue;
            }
            const size_t from = i;
            while (i < segment.size() && TokenIndex::isTokenByte(static_cast<unsigned char>(segment[i])))
                ++i;
            if ((from > 0 || first) && (i < segment.size() || last))
                out.push_back({AsToken, segment.substr(from, i - from)});
        }
        if (last)
            break;
        begin = star + 1;
    }
}

// Every maximal word of the pattern, whatever bounds it, each once.
void wordsOf(std::string_view pattern, std::vector<std::string_view>& out) {
    out.clear();
    for (size_t i = 0; i < pattern.size();) {
        if (!TokenIndex::isTokenByte(static_cast<unsigned char>(pattern[i]))) {
            ++i;
            continue;
        }
        const size_t from = i;
        while (i < pattern.size() && TokenIndex::isTokenByte(static_cast<unsigned char>(pattern[i])))
            ++i;
        const std::string_view w = pattern.substr(from, i - from);
        if (std::find(out.begin(), out.end(), w) == out.end())
            out.push_back(w);
    }
}

// Words nearly every request URL holds, whatever the lists say: schemes, common host parts and file types.
bool isCommonWord(std::string_view w) {
    static constexpr std::string_view kCommon[] = {
        "http", "https", "www", "com", "net", "org", "html", "htm", "php", "js", "css", "json", "png", "jpg",
        "jpeg", "gif", "svg", "webp", "woff", "woff2", "cdn", "static", "img", "images", "api", "min", "index",
        "cn", "uk", "co", "de", "jp", "ru", "io", "info", "v1", "v2", "assets", "media", "content", "www2"};
    return w.size() <= 2 || std::find(std::begin(kCommon), std::end(kCommon), w) != std::end(kCommon);
}

// Lower is better. Every URL holding a pattern's anchor pays one confirmation for it, so the anchor
// should be one few URLs hold. A rare word is best: the word table costs one probe per word of the URL
// however many patterns it holds, where each anchor of the other kinds grows the trie walked per byte.
// Otherwise: the longer an anchor and the fewer patterns share or mention it, the fewer URLs hold it.
double anchorCost(const Candidate& c, uint32_t shared,
                  const std::unordered_map<std::string_view, uint32_t>& mentions) {
    const double length = static_cast<double>(c.text.size());
    if (c.where != AsToken)
        return shared / (length * length);
    if (isCommonWord(c.text))
        return 1e6 / length;
    const uint32_t mentioned = std::max(shared, mentions.at(c.text));
    if (mentioned <= kFewPatterns && c.text.size() >= kLongWord)
        return -length / mentioned;
    return mentioned / (length * length);
}

// Any part of an inner segment is as good an anchor as the whole for the rule, and the automaton over
// whole segments grows too large for its step table on real lists (tens of thousands of states). So each
// long inner anchor is cut to the window of kInnerWindow bytes that the fewest other anchors hold.
void shortenInnerAnchors(std::vector<AnchorTrie::Anchor>& anchors) {
    std::unordered_map<std::string_view, uint32_t> holders;
    holders.reserve(anchors.size() * 8);
    std::vector<std::string_view> seen;
    auto windowsOf = [&](std::string_view text) {
        seen.clear();
        for (size_t i = 0; i + kInnerWindow <= text.size(); ++i) {
            const std::string_view w = text.substr(i, kInnerWindow);
            if (std::find(seen.begin(), seen.end(), w) == seen.end())
                seen.push_back(w);
        }
    };
    for (const AnchorTrie::Anchor& a : anchors) {
        windowsOf(a.text);
        for (std::string_view w : seen)
            ++holders[w];
    }
    for (AnchorTrie::Anchor& a : anchors) {
        if (a.text.size() <= kInnerWindow)
            continue;
        windowsOf(a.text);
        a.text = *std::min_element(seen.begin(), seen.end(), [&](std::string_view x, std::string_view y) {
            return holders[x] < holders[y];
        });
    }
}

} // namespace

UrlPatternIndex::UrlPatternIndex(const std::vector<std::string>& entries) {
    exact_.reserve(entries.size() / 8);
    for (const std::string& raw : entries) {
        std::string entry = PatternList::compileUrlEntry(raw);
        if (entry.find('*') == std::string::npos)
            exact_.insert(std::move(entry));
        else
            patterns_.push_back(std::move(entry));
    }
    // About sixteen bits per exact entry.
    exactSeen_.assign(std::max<size_t>(1, std::bit_ceil(exact_.size() * 16) / 64), 0);
    exactMask_ = exactSeen_.size() * 64 - 1;
    for (const std::string& e : exact_) {
        const size_t bit = static_cast<size_t>(TokenIndex::hash(e) >> 20) & exactMask_;
        exactSeen_[bit / 64] |= uint64_t(1) << (bit % 64);
    }
    buildIndex();
}

void UrlPatternIndex::buildIndex() {
    // How many patterns share each anchor: a shared anchor makes every URL holding it try them all.
    std::unordered_map<std::string_view, uint32_t> uses[kWhereCount];
    // How many patterns hold each word anywhere, bounded or not: a word many patterns mention is a word
    // many URLs hold ("page", "track", "ads"), even where few patterns could be filed under it.
    std::unordered_map<std::string_view, uint32_t> mentions;
    for (auto& m : uses)
        m.reserve(patterns_.size());
    mentions.reserve(patterns_.size() * 2);
    std::vector<Candidate> candidates;
    std::vector<std::string_view> words;
    for (const std::string& p : patterns_) {
        anchorsOf(p, candidates);
        for (const Candidate& c : candidates)
            ++uses[c.where][c.text];
        wordsOf(p, words);
        for (std::string_view w : words)
            ++mentions[w];
    }

    std::vector<AnchorTrie::Anchor> byWhere[kWhereCount - 1];
    std::vector<TokenIndex::Entry> byToken;
    for (uint32_t id = 0; id < patterns_.size(); ++id) {
        anchorsOf(patterns_[id], candidates);
        if (candidates.empty()) {
            matchAll_.push_back(id);
            continue;
        }
        const Candidate& best = *std::min_element(
            candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
                return anchorCost(a, uses[a.where][a.text], mentions) <
                       anchorCost(b, uses[b.where][b.text], mentions);
            });
        if (best.where == AsToken)
            byToken.push_back({best.text, id});
        else
            byWhere[best.where].push_back({best.text, id});
    }
    shortenInnerAnchors(byWhere[Anywhere]);
    tokens_.build(byToken);
    prefix_.build(std::move(byWhere[AtStart]));
    suffix_.build(std::move(byWhere[AtEnd]));
    anywhere_.build(std::move(byWhere[Anywhere]));
}


bool UrlPatternIndex::matches(std::string_view url) const {
    if (!exact_.empty() && mayBeExact(url) && exact_.find(url) != exact_.end())
        return true;
    auto confirmed = [&](uint32_t id) { return PatternList::matchesUrlRule(patterns_[id], url); };
    for (uint32_t id : matchAll_) {
        if (confirmed(id))
            return true;
    }
    return prefix_.find(url, confirmed) || suffix_.find(url, confirmed) || anywhere_.find(url, confirmed) ||
           tokens_.find(url, confirmed);
}

bool UrlPatternIndex::matchesReference(std::string_view url) const {
    if (exact_.find(url) != exact_.end())
        return true;
    for (const std::string& p : patterns_) {
        if (PatternList::matchesUrlRule(p, url))
            return true;
    }
    return false;
}

size_t UrlPatternIndex::memoryBytes() const {
    auto heapOf = [](const std::string& s) { return s.capacity() > 15 ? s.capacity() + 1 : 0; };
    size_t bytes = sizeof(*this) + exact_.bucket_count() * sizeof(void*);
    for (const std::string& s : exact_)
        bytes += sizeof(std::string) + 2 * sizeof(void*) + heapOf(s); // node: next link, hash, string
    bytes += patterns_.capacity() * sizeof(std::string) + matchAll_.capacity() * sizeof(uint32_t);
    for (const std::string& s : patterns_)
        bytes += heapOf(s);
    return bytes + tokens_.memoryBytes() + prefix_.memoryBytes() + suffix_.memoryBytes() +
           anywhere_.memoryBytes();
}

} // namespace tarnel
