#include "filter/PatternList.h"
#include "filter/UrlPatternIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace tarnel;

namespace {

// Letters of generated texts: each byte of the ASCII part, then whole characters or stray bytes.
std::vector<std::string> lettersOf(std::string_view bytes, std::vector<std::string> more = {}) {
    std::vector<std::string> letters;
    for (char c : bytes)
        letters.emplace_back(1, c);
    letters.insert(letters.end(), more.begin(), more.end());
    return letters;
}

// Lists and URLs over a tiny alphabet, so that anchors are shared, overlap and recur within one URL, and
// many URLs match. Entries mix "*", "**", leading and trailing '*', empty segments and exact texts.
class Generator {
  public:
    Generator(uint32_t seed, const std::vector<std::string>& alphabet, int segmentLength)
        : rng_(seed), alphabet_(alphabet), segmentLength_(segmentLength) {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // Length counted in letters.
    std::string text(int maxLength, int minLength = 0) {
        std::string s;
        for (int n = minLength + below(maxLength - minLength + 1); n > 0; --n)
            s += alphabet_[static_cast<size_t>(below(static_cast<int>(alphabet_.size())))];
        return s;
    }

    std::string entry() {
        switch (below(12)) {
        case 0:
            return "*";
        case 1:
            return "**";
        case 2:
            return text(6); // exact
        default:
            break;
        }
        std::string e;
        const int segments = 2 + below(4);
        for (int i = 0; i < segments; ++i) {
            if (i > 0)
                e += '*';
            e += below(3) == 0 ? std::string() : text(segmentLength_, segmentLength_ / 2);
        }
        return e;
    }

    // Half of the URLs are built from an entry of the list, so that its anchors appear in them.
    std::string url(const std::vector<std::string>& list) {
        if (list.empty() || below(2) == 0)
            return text(14);
        std::string u;
        for (char c : list[static_cast<size_t>(below(static_cast<int>(list.size())))])
            u += c == '*' ? text(3) : std::string(1, c);
        if (below(3) == 0)
            u += text(2);
        return u;
    }

  private:
    std::mt19937 rng_;
    const std::vector<std::string>& alphabet_;
    int segmentLength_;
};

struct Counts {
    int matched = 0;
    int missed = 0;
    int differences = 0;
};

Counts compare(uint32_t seed, const std::vector<std::string>& alphabet, int segmentLength, int lists,
               int maxEntries, int urlsPerList) {
    Generator gen(seed, alphabet, segmentLength);
    Counts counts;
    for (int l = 0; l < lists; ++l) {
        std::vector<std::string> list(static_cast<size_t>(gen.below(maxEntries) + 1));
        for (auto& e : list)
            e = gen.entry();
        // Lone-star entries match everything; keep most lists without them so misses are tested too.
        if (gen.below(8) != 0)
            std::erase_if(list,
                          [](const std::string& e) { return e.find_first_not_of('*') == std::string::npos; });
        const UrlPatternIndex index(list);
        for (int u = 0; u < urlsPerList; ++u) {
            const std::string url = gen.url(list);
            const bool expected = index.matchesReference(url);
            if (index.matches(url) != expected) {
                if (++counts.differences <= 5) {
                    std::string shown;
                    for (const auto& e : list)
                        shown += " [" + e + "]";
                    ADD_FAILURE() << "seed " << seed << " url [" << url << "] reference " << expected
                                  << " list" << shown;
                }
            }
            ++(expected ? counts.matched : counts.missed);
        }
    }
    return counts;
}

TEST(UrlPatternIndexTest, AgreesWithTheReferenceOnRandomLists) {
    struct Run {
        uint32_t seed;
        std::vector<std::string> alphabet;
        int segmentLength, lists, maxEntries, urlsPerList;
    };
    // Small lists show single-pattern corner cases; large ones build deep tries with long failure chains
    // (with more letters and longer segments, or nearly every URL would match). Non-ASCII letters, whole
    // UTF-8 characters and stray bytes from 0x80 up, sit among ASCII siblings in the tries' nodes.
    const std::vector<std::string> wide = lettersOf("abcdefghijklmn/.");
    const std::vector<std::string> nonAscii =
        lettersOf("abcdefghij/.", {"广", "告", "图", "\x80", "\xbf", "\xe5", "\xff"});
    for (const Run& r :
         {Run{1, lettersOf("ab/."), 4, 4000, 6, 40}, Run{2, lettersOf("ab/."), 4, 1500, 40, 60},
          Run{3, wide, 7, 20, 3000, 1500}, Run{4, nonAscii, 7, 20, 3000, 1500},
          Run{5, lettersOf("ab/.", {"广", "\xff"}), 4, 1500, 40, 60}}) {
        const Counts c = compare(r.seed, r.alphabet, r.segmentLength, r.lists, r.maxEntries, r.urlsPerList);
        EXPECT_EQ(c.differences, 0) << "seed " << r.seed;
        // The generator must give both answers often, or the comparison proves little.
        const int total = c.matched + c.missed;
        EXPECT_GT(c.matched, total / 5) << "seed " << r.seed;
        EXPECT_GT(c.missed, total / 10) << "seed " << r.seed;
    }
}

// More siblings than a node scans in turn, one of them a byte from 0x80 up (the last of "广" in UTF-8):
// the ASCII siblings and the non-ASCII one must all still be found.
TEST(UrlPatternIndexTest, FindsSuffixesBesideANonAsciiSibling) {
    const UrlPatternIndex index({"*a.", "*b.", "*c.", "*d.", "*e.", "*f.", "*g.", "*h.", "*广."});
    const std::pair<const char*, bool> cases[] = {
        {"http://x/a.", true},
        {"http://x/h.", true},
        {"http://x/广.", true},
        {"http://x/i.", false},
        {"http://x/\xbf.", false},
    };
    for (const auto& [url, expected] : cases) {
        EXPECT_EQ(index.matchesReference(url), expected) << url;
        EXPECT_EQ(index.matches(url), expected) << url;
    }
}

// Anchors of each kind, chosen for their rarity, on one list with shared and overlapping texts.
TEST(UrlPatternIndexTest, FindsPatternsByEveryKindOfAnchor) {
    const UrlPatternIndex index({
        "http://*",                 // prefix shared by many patterns
        "http://ads.example.com/*", // long prefix
        "*.swf",                    // suffix
        "*://*/banner/*",           // inner segment
        "*ab**abc*c",               // empty segment, overlapping suffix
        "http://exact.com/a.gif",   // exact
    });
    const std::pair<const char*, bool> cases[] = {
        {"http://x/", true},
        {"https://ads.example.com/1", false},
        {"https://a.com/movie.swf", true},
        {"https://a.com/movie.swf?x", false},
        {"ftp://h/banner/1", true},
        {"ftp://h/banne/r", false},
        {"xabc", true},
        {"xab/c", false},
        {"https://exact.com/a.gif", false},
        {"http://exact.com/a.gif", true},
    };
    for (const auto& [url, expected] : cases) {
        EXPECT_EQ(index.matches(url), expected) << url;
        EXPECT_EQ(index.matchesReference(url), expected) << url;
    }
}

} // namespace
