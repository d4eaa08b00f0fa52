#include "filter/UrlPatternIndex.h"

#include "filter/PatternList.h"

#include <bit>
#include <unordered_map>

namespace tarnel {

namespace {

// Patterns sharing a token that may be filed under it before other anchors are considered.
constexpr uint32_t kFewPatterns = 32;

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
    for (auto& m : uses)
        m.reserve(patterns_.size());
    std::vector<Candidate> candidates;
    for (const std::string& p : patterns_) {
        anchorsOf(p, candidates);
        for (const Candidate& c : candidates)
            ++uses[c.where][c.text];
    }

    std::vector<AnchorTrie::Anchor> byWhere[kWhereCount - 1];
    std::vector<TokenIndex::Entry> byToken;
    for (uint32_t id = 0; id < patterns_.size(); ++id) {
        anchorsOf(patterns_[id], candidates);
        if (candidates.empty()) {
            matchAll_.push_back(id);
            continue;
        }
        // A token costs one probe per URL however many patterns use tokens, so a rarely shared one wins.
        // Otherwise: longer anchors occur in fewer URLs, and a shared one is paid for by every pattern
        // sharing it.
        const Candidate* best = nullptr;
        double bestCost = 0;
        for (const Candidate& c : candidates) {
            const double length = static_cast<double>(c.text.size());
            const uint32_t shared = uses[c.where][c.text];
            const double cost =
                c.where == AsToken && shared <= kFewPatterns ? -1.0 / length : shared / (length * length);
            if (!best || cost < bestCost) {
                best = &c;
                bestCost = cost;
            }
        }
        if (best->where == AsToken)
            byToken.push_back({best->text, id});
        else
            byWhere[best->where].push_back({best->text, id});
    }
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
