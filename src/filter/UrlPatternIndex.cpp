#include "filter/UrlPatternIndex.h"

#include "filter/PatternList.h"
#include "filter/TextCounts.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

namespace tarnel {

namespace {

// Words found in most URLs, whatever the list: a four-byte gram or whole word made of one of them ("com/",
// "www.", "cdn.") turns few URLs away, however few patterns share it.
constexpr double kCommonWordPenalty = 64;
// Inner segments without a gram go whole to the automaton, which every URL then pays for byte by byte:
// dearer than any gram, even one of a common word (on real lists it stays empty).
constexpr double kEveryBytePenalty = 8 * kCommonWordPenalty;
// Longest anchor kept in the automaton.
constexpr size_t kAutomatonWindow = 6;
constexpr std::string_view kCommonWords[] = {
    "http", "https", "www",  "com", "net",    "org", "io",     "co",  "cn",     "de", "jp",  "uk",
    "ru",   "fr",    "info", "cdn", "static", "img", "images", "api", "assets", "js", "css", "php",
    "html", "htm",   "json", "min", "png",    "jpg", "gif",    "svg", "utm",    "id", "v",   "ver"};

// The gram begins with one of kCommonWords, whole (a separator or the gram's end after it).
bool beginsWithCommonWord(std::string_view gram) {
    const std::string_view word = gram.substr(0, GramIndex::wordRun(gram));
    return std::find(std::begin(kCommonWords), std::end(kCommonWords), word) != std::end(kCommonWords);
}

// Where an anchor must appear in any URL its pattern matches.
// (AsWord: counts of whole words, which are filed as Anywhere.)
enum Where { AtStart, AtEnd, Anywhere, AsWord };

// How an inner segment is filed.
enum class Filed { Automaton, Gram, Word };

struct Candidate {
    Where where;
    std::string_view text;
};

// The segments of one pattern (which holds at least one '*'): its first at the start of the URL, its last
// at the end, each inner one anywhere.
void anchorsOf(std::string_view pattern, std::vector<Candidate>& out) {
    out.clear();
    size_t begin = 0;
    for (bool first = true;; first = false) {
        const size_t star = pattern.find('*', begin);
        const bool last = star == std::string_view::npos;
        const std::string_view segment = pattern.substr(begin, last ? std::string_view::npos : star - begin);
        if (!segment.empty())
            out.push_back({first ? AtStart : last ? AtEnd : Anywhere, segment});
        if (last)
            break;
        begin = star + 1;
    }
}

// Any part of an inner segment is as good an anchor as the whole. The gram table is asked only at word
// starts of the URL, so a gram must begin at a word start inside the segment (a word byte after a byte that
// is not one: the URL has that byte too); it is eight bytes long, or four where fewer remain. Each distinct
// gram once.
// With `fromStart`, a word at the segment's first byte counts too (for telling how common a gram is in
// URLs: the URL may well have a separator there).
void gramsOf(std::string_view segment, std::vector<std::string_view>& out, bool fromStart = false) {
    out.clear();
    for (size_t i = fromStart ? 0 : 1; i + GramIndex::kShort <= segment.size(); ++i) {
        if (!GramIndex::isWordByte(static_cast<unsigned char>(segment[i])) ||
            (i > 0 && GramIndex::isWordByte(static_cast<unsigned char>(segment[i - 1]))))
            continue;
        const size_t width = i + GramIndex::kLong <= segment.size() ? GramIndex::kLong : GramIndex::kShort;
        const std::string_view w = segment.substr(i, width);
        // Compared as numbers: grams are four or eight bytes, and a call to compare them costs more.
        const uint64_t bytes = GramIndex::load(w.data(), width);
        if (std::none_of(out.begin(), out.end(), [&](std::string_view o) {
                return o.size() == width && GramIndex::load(o.data(), width) == bytes;
            }))
            out.push_back(w);
    }
}

// The whole words of a segment that a URL holding it has as whole words: bounded by a byte that is not a
// word byte on both sides inside the segment. Each distinct word once; none of four bytes or fewer, which
// many URLs hold ("id", "js", "ads") and the four-byte grams cover.
void wordsOf(std::string_view segment, std::vector<std::string_view>& out, bool fromStart = false) {
    out.clear();
    for (size_t i = fromStart ? 0 : 1; i < segment.size(); ++i) {
        if (!GramIndex::isWordByte(static_cast<unsigned char>(segment[i])) ||
            (i > 0 && GramIndex::isWordByte(static_cast<unsigned char>(segment[i - 1]))))
            continue;
        const size_t end = i + GramIndex::wordRun(segment.substr(i));
        if (end == segment.size())
            break;
        const std::string_view w = segment.substr(i, end - i);
        if (w.size() > GramIndex::kShort && std::find(out.begin(), out.end(), w) == out.end())
            out.push_back(w);
        i = end;
    }
}

// The pairs of a segment that a URL holding it has at a word start: a byte that is not a word byte and
// the word byte after it. Each distinct pair once.
void pairsOf(std::string_view segment, std::vector<std::string_view>& out) {
    out.clear();
    for (size_t i = 0; i + GramIndex::kPair <= segment.size(); ++i) {
        if (GramIndex::isWordByte(static_cast<unsigned char>(segment[i])) ||
            !GramIndex::isWordByte(static_cast<unsigned char>(segment[i + 1])))
            continue;
        const std::string_view w = segment.substr(i, GramIndex::kPair);
        if (std::find(out.begin(), out.end(), w) == out.end())
            out.push_back(w);
    }
}

// Any part of a segment is as good an anchor for the automaton as the whole, and an automaton over whole
// segments outgrows its step table when many patterns are bare words ("*track1234*"). So each long one is
// cut to the run of kAutomatonWindow bytes that the fewest other anchors hold.
void shortenWholeSegments(std::vector<AnchorTrie::Anchor>& anchors) {
    std::unordered_map<std::string_view, uint32_t> holders;
    holders.reserve(anchors.size() * 4);
    std::vector<std::string_view> runs;
    auto runsOf = [&](std::string_view text) {
        runs.clear();
        for (size_t i = 0; i + kAutomatonWindow <= text.size(); ++i) {
            const std::string_view w = text.substr(i, kAutomatonWindow);
            if (std::find(runs.begin(), runs.end(), w) == runs.end())
                runs.push_back(w);
        }
    };
    for (const AnchorTrie::Anchor& a : anchors) {
        runsOf(a.text);
        for (std::string_view w : runs)
            ++holders[w];
    }
    for (AnchorTrie::Anchor& a : anchors) {
        if (a.text.size() <= kAutomatonWindow)
            continue;
        runsOf(a.text);
        a.text = *std::min_element(runs.begin(), runs.end(), [&](std::string_view x, std::string_view y) {
            return holders[x] < holders[y];
        });
    }
}

// Up to eight bytes of the segment, beside its gram rather than on it, that a URL holding the segment has
// at the same distance from the gram (none when the gram is the whole segment).
std::string_view contextOf(std::string_view segment, std::string_view gram) {
    if (segment.size() == gram.size())
        return {};
    if (segment.size() <= GramIndex::kLong)
        return segment;
    const size_t gramBegin = static_cast<size_t>(gram.data() - segment.data());
    const size_t gramEnd = gramBegin + gram.size();
    size_t best = 0;
    size_t bestOverlap = GramIndex::kLong + 1;
    for (size_t at = 0; at + GramIndex::kLong <= segment.size(); ++at) {
        const size_t from = std::max(at, gramBegin);
        const size_t to = std::min(at + GramIndex::kLong, gramEnd);
        const size_t overlap = to > from ? to - from : 0;
        if (overlap < bestOverlap) {
            best = at;
            bestOverlap = overlap;
        }
        if (overlap == 0 || at > gramEnd)
            break; // the first window clear of the gram, or past it
    }
    const std::string_view context = segment.substr(best, GramIndex::kLong);
    const ptrdiff_t offset = context.data() - gram.data();
    return offset >= INT16_MIN && offset <= INT16_MAX ? context : std::string_view();
}

// The gram and its context (views of the segment) hold every byte of the segment between them.
bool covers(std::string_view segment, std::string_view gram, std::string_view context) {
    if (context.empty())
        return gram.size() == segment.size();
    const char* firstBegin = std::min(gram.data(), context.data());
    const char* lastEnd = std::max(gram.data() + gram.size(), context.data() + context.size());
    const char* firstEnd =
        gram.data() < context.data() ? gram.data() + gram.size() : context.data() + context.size();
    const char* secondBegin = std::max(gram.data(), context.data());
    return firstBegin == segment.data() && lastEnd == segment.data() + segment.size() &&
           secondBegin <= firstEnd;
}

// The segment of the pattern (between stars) that holds the given view of the pattern.
std::string_view segmentHolding(std::string_view pattern, std::string_view part) {
    const size_t at = static_cast<size_t>(part.data() - pattern.data());
    const size_t star = pattern.rfind('*', at);
    const size_t begin = star == std::string_view::npos ? 0 : star + 1;
    const size_t end = std::min(pattern.find('*', at), pattern.size());
    return pattern.substr(begin, end - begin);
}

} // namespace

UrlPatternIndex::UrlPatternIndex(const std::vector<std::string>& entries) {
    exact_.reserve(entries.size() / 8);
    for (const std::string& raw : entries) {
        std::string entry = PatternList::compileUrlEntry(raw);
        if (entry.find('*') == std::string::npos)
            exact_.insert(std::move(entry));
        else
            patternBegin_.push_back(static_cast<uint32_t>((text_ += entry).size()));
    }
    text_.shrink_to_fit();
    // About sixteen bits per exact entry.
    exactSeen_.assign(std::max<size_t>(1, std::bit_ceil(exact_.size() * 16) / 64), 0);
    exactMask_ = exactSeen_.size() * 64 - 1;
    for (const std::string& e : exact_) {
        const size_t bit = static_cast<size_t>(GramIndex::wordHash(e) >> 20) & exactMask_;
        exactSeen_[bit / 64] |= uint64_t(1) << (bit % 64);
    }
    buildIndex();
}

void UrlPatternIndex::buildIndex() {
    // How many patterns share each anchor: a shared anchor makes every URL holding it try them all. Gram
    // counts also stand for how common a gram is in URLs ("/ads", "track", ".com/").
    TextCounts uses(patternCount() * 5 / 2); // about 2.2 distinct texts per pattern on real lists
    std::vector<Candidate> candidates;
    std::vector<std::string_view> windows;
    for (uint32_t id = 0; id < patternCount(); ++id) {
        anchorsOf(pattern(id), candidates);
        for (const Candidate& c : candidates) {
            uses.add(c.where, c.text); // inner ones as a whole, for the automaton
            // Grams, words and pairs of every segment, wherever they could begin a word of the URL:
            // besides the patterns that share a gram, this tells how common it is in URLs ("www.",
            // "com/", "/i" and host words of many host patterns).
            wordsOf(c.text, windows, true);
            for (std::string_view w : windows)
                uses.add(AsWord, w);
            gramsOf(c.text, windows, true);
            for (std::string_view w : windows)
                uses.add(Anywhere, w);
            pairsOf(c.text, windows);
            for (std::string_view w : windows)
                uses.add(Anywhere, w);
        }
    }

    // Every URL holding a pattern's anchor pays one confirmation for it: the longer an anchor and the fewer
    // patterns share it, the fewer URLs hold it. Position-bound anchors (first and last segments) cost a
    // walk of a few bytes, grams a probe per word of the URL, the automaton a step per URL byte.
    std::vector<AnchorTrie::Anchor> byWhere[Anywhere + 1];
    std::vector<GramIndex::Entry> byGram;
    inner_.assign(patternCount(), InnerAnchor{});
    for (uint32_t id = 0; id < patternCount(); ++id) {
        anchorsOf(pattern(id), candidates);
        if (candidates.empty()) {
            matchAll_.push_back(id);
            continue;
        }
        Candidate best{};
        Filed bestFiled = Filed::Automaton;
        double bestCost = 0;
        auto consider = [&](Where where, std::string_view text, Filed filed, double cost) {
            if (best.text.empty() || cost < bestCost) {
                best = {where, text};
                bestFiled = filed;
                bestCost = cost;
            }
        };
        auto lengthSquared = [](std::string_view text) {
            const double n = static_cast<double>(text.size());
            return n * n;
        };
        for (const Candidate& c : candidates) {
            if (c.where != Anywhere) {
                consider(c.where, c.text, Filed::Automaton,
                         uses.count(c.where, c.text) / lengthSquared(c.text));
                continue;
            }
            // Grams first: a whole word is taken only where it is strictly better (a numbered name such as
            // "banner123" whose first eight bytes many patterns share, a host word beside a shared one).
            gramsOf(c.text, windows);
            if (windows.empty())
                pairsOf(c.text, windows);
            for (std::string_view w : windows)
                consider(
                    Anywhere, w, Filed::Gram,
                    uses.count(Anywhere, w) / lengthSquared(w) *
                        (w.size() == GramIndex::kShort && beginsWithCommonWord(w) ? kCommonWordPenalty : 1));
            if (windows.empty()) {
                consider(Anywhere, c.text, Filed::Automaton,
                         uses.count(Anywhere, c.text) / lengthSquared(c.text) * kEveryBytePenalty);
            }
            wordsOf(c.text, windows);
            for (std::string_view w : windows)
                consider(Anywhere, w, Filed::Word,
                         uses.count(AsWord, w) / lengthSquared(w) *
                             (beginsWithCommonWord(w) ? kCommonWordPenalty : 1));
        }
        if (bestFiled != Filed::Automaton) {
            // The gram lies inside its segment, which lies inside the pattern (both are views of it).
            const std::string_view p = pattern(id);
            const std::string_view segment = segmentHolding(p, best.text);
            const std::string_view context = contextOf(segment, best.text);
            // Most patterns of real lists are "*segment*" (host rules, file names): a URL holding the
            // segment anywhere matches, with no need to run the rule.
            const bool whole =
                p.size() == segment.size() + 2 && segment.data() == p.data() + 1 && p.back() == '*';
            // Grams and contexts are compared byte for byte (whole words only by a hash).
            const bool covered = bestFiled == Filed::Gram && covers(segment, best.text, context);
            const auto segmentBegin = static_cast<uint32_t>(segment.data() - text_.data());
            const auto gramOffset = static_cast<uint32_t>(best.text.data() - segment.data());
            uint32_t code = id;
            if (whole && covered)
                code = kFoundByGram;
            else if (whole && segmentBegin <= kSegmentBeginMask && gramOffset <= kGramOffsetMask)
                code = kSegmentAt | gramOffset << kGramOffsetShift | segmentBegin;
            byGram.push_back({best.text, code, bestFiled == Filed::Word, context});
            inner_[id] = InnerAnchor{segmentBegin, static_cast<uint32_t>(segment.size()), whole, gramOffset};
        } else {
            byWhere[best.where].push_back({best.text, id});
        }
    }
    grams_.build(byGram);
    prefix_.build(std::move(byWhere[AtStart]));
    suffix_.build(std::move(byWhere[AtEnd]));
    shortenWholeSegments(byWhere[Anywhere]);
    anywhere_.build(std::move(byWhere[Anywhere]));
}

bool UrlPatternIndex::matches(std::string_view url) const {
    if (!exact_.empty() && mayBeExact(url) && exact_.find(url) != exact_.end())
        return true;
    auto confirmed = [&](uint32_t id) { return PatternList::matchesUrlRule(pattern(id), url); };
    // A gram found at `at` stands for its whole segment: compared there first, which turns away most
    // URLs that hold the gram in another word, before the rule searches the URL from its start.
    auto segmentThenRule = [&](uint32_t id, size_t at) {
        if (id & kFoundByGram)
            return true;
        if (id & kSegmentAt)
            return holdsSegmentAt(url, id, at);
        const InnerAnchor& a = inner_[id];
        if (at < a.gramOffset || url.size() - (at - a.gramOffset) < a.segmentLength ||
            url.compare(at - a.gramOffset, a.segmentLength,
                        std::string_view(text_).substr(a.segmentBegin, a.segmentLength)) != 0)
            return false;
        return a.whole || confirmed(id);
    };
    for (uint32_t id : matchAll_) {
        if (confirmed(id))
            return true;
    }
    // Nearly every match of real lists is found through a gram, where the scan stops; the suffix walk and
    // the automaton, which read the whole URL, come after it.
    return prefix_.find(url, confirmed) || grams_.find(url, segmentThenRule) ||
           suffix_.find(url, confirmed) || anywhere_.find(url, confirmed);
}

bool UrlPatternIndex::holdsSegmentAt(std::string_view url, uint32_t code, size_t at) const {
    const size_t gramOffset = code >> kGramOffsetShift & kGramOffsetMask;
    if (at < gramOffset)
        return false;
    const char* segment = text_.data() + (code & kSegmentBeginMask);
    const std::string_view rest = url.substr(at - gramOffset);
    for (size_t i = 0; segment[i] != '*'; ++i) {
        if (i == rest.size() || rest[i] != segment[i])
            return false;
    }
    return true;
}

bool UrlPatternIndex::matchesReference(std::string_view url) const {
    if (exact_.find(url) != exact_.end())
        return true;
    for (uint32_t id = 0; id < patternCount(); ++id) {
        if (PatternList::matchesUrlRule(pattern(id), url))
            return true;
    }
    return false;
}

size_t UrlPatternIndex::memoryBytes() const {
    auto heapOf = [](const std::string& s) { return s.capacity() > 15 ? s.capacity() + 1 : 0; };
    size_t bytes = sizeof(*this) + exact_.bucket_count() * sizeof(void*);
    for (const std::string& s : exact_)
        bytes += sizeof(std::string) + 2 * sizeof(void*) + heapOf(s); // node: next link, hash, string
    bytes += heapOf(text_) + (patternBegin_.capacity() + matchAll_.capacity()) * sizeof(uint32_t);
    bytes += inner_.capacity() * sizeof(InnerAnchor);
    return bytes + grams_.memoryBytes() + prefix_.memoryBytes() + suffix_.memoryBytes() +
           anywhere_.memoryBytes();
}

} // namespace tarnel
