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

// Shapes of real lists: hundreds of patterns sharing hot words ("analytics"), numbered names sharing their
// first eight bytes, patterns whose only anchor is a pair of bytes ("/q/", "?n="), words split by joiners
// ("-728x90."), a bare substring with no word start ("track1234"), a weak gram (".com/hit"), non-ASCII
// words, and URLs longer than a batch of words with the match near the end.
TEST(UrlPatternIndexTest, AgreesWithTheReferenceOnRealListShapes) {
    std::vector<std::string> list;
    for (int i = 0; i < 300; ++i) {
        list.push_back("*://analytics.site" + std::to_string(i) + ".com/*");
        list.push_back("*://*.analytics.site" + std::to_string(i) + ".com/*");
    }
    for (int i = 120; i < 130; ++i)
        list.push_back("*/banner" + std::to_string(i) + "/*");
    for (const char* e : {"*/banner1200/*", "*/q/*", "*?n=*", "*-728x90.*", "*track1234*", "*.com/hit*",
                          "*://t.*/s1/*", "*/广告/*"})
        list.push_back(e);
    const UrlPatternIndex index(list);

    std::string params;
    for (int i = 0; i < 100; ++i)
        params += "k" + std::to_string(i) + "=v" + std::to_string(i) + "&";
    const std::string longUrl = "http://a.com/page?" + params;
    const std::pair<std::string, bool> cases[] = {
        {"https://analytics.site7.com/a.js", true},
        {"https://x.analytics.site7.com/a.js", true},
        {"https://analytics.site7.co/a.js", false},
        {"https://www.example.com/analytics/site7.com/", false},
        {"http://a.com/banner125/x.gif", true},
        {"http://a.com/banner1250/x.gif", false}, // shares "banner12" but is another word
        {"http://a.com/banner1200/x.gif", true},
        {"http://a.com/xbanner125/x.gif", false},
        {"http://a.com/banner125", false},
        {"http://a.com/q/1", true},
        {"http://a.com/qq/1", false},
        {"http://a.com/p?n=1", true},
        {"http://a.com/p?nn=1", false},
        {"http://a.com/img-728x90.png", true},
        {"http://a.com/img_728x90.png", false},
        {"http://a.com/mytrack12345", true},
        {"http://a.com/track123", false},
        {"http://shop.com/hit?x", true},
        {"http://shop.co/hit", false},
        {"http://t.co/s1/x", true},
        {"http://a.com/广告/1", true},
        {"http://a.com/广告x/1", false},
        {longUrl + "zz/q/", true},
        {longUrl + "zz/qx/", false},
        {longUrl + "/banner125/", true},
        {longUrl + "/banner1251/", false},
    };
    for (const auto& [url, expected] : cases) {
        EXPECT_EQ(index.matchesReference(url), expected) << url;
        EXPECT_EQ(index.matches(url), expected) << url;
    }
}

// Lists and URLs drawn from one vocabulary of hot words, joiners and separators, as real lists and real
// request URLs share theirs: every kind of anchor is chosen somewhere, and anchors recur within a URL.
TEST(UrlPatternIndexTest, AgreesWithTheReferenceOnSharedVocabulary) {
    const char* words[] = {"ads",   "ad", "banner", "banner12", "banner123", "track", "tracker", "analytics",
                           "pixel", "q",  "id",     "js",       "728x90",    "www",   "com",     "广告"};
    const char* joins[] = {"/", ".", "-", "_", "?", "=", "&", "/", "."};
    std::mt19937 rng(7);
    auto pick = [&](auto& from) { return std::string(from[rng() % std::size(from)]); };
    auto text = [&](int parts) {
        std::string t;
        for (int i = 0; i < parts; ++i)
            t += (rng() % 3 ? pick(joins) : "") + pick(words);
        return t + (rng() % 2 ? pick(joins) : "");
    };
    std::vector<std::string> list;
    for (int i = 0; i < 1500; ++i) {
        switch (rng() % 4) {
        case 0:
            list.push_back("*://" + text(2) + "/*");
            break;
        case 1:
            list.push_back("*" + text(2 + static_cast<int>(rng() % 2)) + "*");
            break;
        case 2:
            list.push_back("*" + text(2) + "*" + text(1) + "*");
            break;
        default:
            list.push_back("http://" + text(1) + "*" + text(1));
            break;
        }
    }
    const UrlPatternIndex index(list);
    int matched = 0;
    const int total = 3000;
    for (int u = 0; u < total; ++u) {
        const std::string url = (rng() % 2 ? "http://" : "https://") + text(2 + static_cast<int>(rng() % 12));
        const bool expected = index.matchesReference(url);
        EXPECT_EQ(index.matches(url), expected) << url;
        matched += expected;
    }
    // Both answers must be common, or the comparison proves little.
    EXPECT_GT(matched, total / 10);
    EXPECT_LT(matched, total * 9 / 10);
}

// Word starts and lengths are read 64 bytes at a time, and a word's first test holds its length: anchors
// must be found wherever their word falls (across a 64-byte boundary, at the very end, after any byte),
// whatever byte begins it, for whole words, eight- and four-byte grams that end inside or after their
// word, and pairs.
TEST(UrlPatternIndexTest, AgreesWithTheReferenceWhereverAWordFalls) {
    const UrlPatternIndex grams({"*/banner125/*", "*-728x90.*", "*com.cn/v*", "*/newsx*", "*?n=*",
                                 "*.analyticsbeacon.*", "*/trackingpixelserver/*", "*_adunit_*", "*/tid=*"});
    const std::vector<std::string> samples = {"/banner125/",
                                              "/banner1250/",
                                              "-728x90.",
                                              "com.cn/v",
                                              "com.cn/w",
                                              "/newsxyzzyplugh",
                                              "/newsx",
                                              "/news",
                                              "?n=1",
                                              "?nn=1",
                                              ".analyticsbeacon.",
                                              ".analyticsbeacon2.",
                                              "/trackingpixelserver/",
                                              "/trackingpixelserver2/",
                                              "_adunit_",
                                              "/tid=",
                                              "/tidy="};
    // A word beginning with each byte in turn.
    std::vector<std::string> byByte;
    for (int byte = 1; byte < 256; ++byte) {
        if (byte != '*')
            byByte.push_back("*/" + std::string(1, static_cast<char>(byte)) + "zone9/*");
    }
    const UrlPatternIndex firstBytes(byByte);

    int matched = 0;
    int total = 0;
    int differences = 0;
    auto check = [&](const UrlPatternIndex& index, const std::string& url) {
        const bool expected = index.matchesReference(url);
        if (index.matches(url) != expected && ++differences <= 5)
            ADD_FAILURE() << "url [" << url << "] reference " << expected;
        matched += expected;
        ++total;
    };
    for (const char* pad : {"a", "a-", "%2f"}) {
        for (size_t length = 52; length <= 68; ++length) {
            std::string lead = "http://h/";
            while (lead.size() < length)
                lead += pad;
            lead.resize(length);
            for (const char* tail : {"", "/x", "x"}) {
                for (const char* before : {"", "/", "a", "z", "0", "9", "-", "\x80", "\xff"}) {
                    for (const std::string& sample : samples)
                        check(grams, lead + before + sample + tail);
                }
                for (int byte = 1; byte < 256; ++byte)
                    check(firstBytes, lead + "/" + static_cast<char>(byte) + "zone9/" + tail);
            }
        }
    }
    EXPECT_EQ(differences, 0);
    // Both answers must be common, or the comparison proves little.
    EXPECT_GT(matched, total / 10);
    EXPECT_LT(matched, total * 9 / 10);
}

// A "*segment*" pattern is answered from the gram table alone when the gram and the bytes compared beside it
// hold the whole segment, and from the segment without the rule otherwise: a URL that holds the segment with
// any one byte changed, wherever that byte lies (in the gram, beside it, or in neither), must not match.
TEST(UrlPatternIndexTest, FindsAWholeSegmentOnlyWithEveryByteOfIt) {
    std::mt19937 rng(11);
    const std::string letters = "abcdefgh0123/.-_?=";
    std::vector<std::string> segments;
    for (int i = 0; i < 400; ++i) {
        std::string segment = "/";
        for (size_t n = 4 + rng() % 18; segment.size() < n;)
            segment += letters[rng() % letters.size()];
        segments.push_back(segment);
    }
    std::vector<std::string> list;
    for (const std::string& segment : segments)
        list.push_back("*" + segment + "*");
    const UrlPatternIndex index(list);
    int matched = 0;
    int total = 0;
    for (const std::string& segment : segments) {
        for (size_t at = 0; at <= segment.size(); ++at) {
            std::string changed = segment;
            if (at < segment.size())
                changed[at] = changed[at] == 'z' ? 'y' : 'z';
            const std::string url = "http://h.com/p" + changed + "x";
            const bool expected = index.matchesReference(url);
            EXPECT_EQ(index.matches(url), expected) << url;
            matched += expected;
            ++total;
        }
    }
    EXPECT_GE(matched, static_cast<int>(segments.size())); // every unchanged segment at least
    EXPECT_LT(matched, total / 2);
}

} // namespace
