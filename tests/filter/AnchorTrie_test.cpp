#include "filter/AnchorTrie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace tarnel;

namespace {

std::set<uint32_t> reported(const AnchorTrie& trie, const std::string& text) {
    std::set<uint32_t> ids;
    trie.find(text, [&](uint32_t id) {
        ids.insert(id);
        return false;
    });
    return ids;
}

// Prefix, suffix and Anywhere tries, and both forms of the last (step table and failure links), against
// a plain search on random anchors and texts over the alphabet; half of the texts begin and end with
// anchors, so that long anchors are found too.
void expectAgreement(std::string_view alphabet, size_t maxAnchors, size_t maxAnchorLength,
                     size_t maxTextLength) {
    std::mt19937 rng(7);
    auto text = [&](size_t min, size_t max) {
        std::string s(std::uniform_int_distribution<size_t>(min, max)(rng), 'a');
        for (char& c : s)
            c = alphabet[rng() % alphabet.size()];
        return s;
    };
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> anchors(1 + rng() % maxAnchors);
        for (auto& a : anchors)
            a = text(1, maxAnchorLength);
        std::vector<AnchorTrie::Anchor> list;
        for (uint32_t i = 0; i < anchors.size(); ++i)
            list.push_back({anchors[i], i});

        AnchorTrie prefix(AnchorTrie::Kind::Prefix), suffix(AnchorTrie::Kind::Suffix);
        AnchorTrie table(AnchorTrie::Kind::Anywhere), links(AnchorTrie::Kind::Anywhere);
        prefix.build(list);
        suffix.build(list);
        table.build(list);
        links.build(list, 0);
        ASSERT_LT(links.memoryBytes(), table.memoryBytes()); // the second really has no step table

        for (int t = 0; t < 30; ++t) {
            const std::string s = rng() % 2 ? text(0, maxTextLength)
                                            : anchors[rng() % anchors.size()] + text(0, maxTextLength / 2) +
                                                  anchors[rng() % anchors.size()];
            std::set<uint32_t> starts, ends, inside;
            for (uint32_t i = 0; i < anchors.size(); ++i) {
                if (s.starts_with(anchors[i]))
                    starts.insert(i);
                if (s.ends_with(anchors[i]))
                    ends.insert(i);
                if (s.find(anchors[i]) != std::string::npos)
                    inside.insert(i);
            }
            ASSERT_EQ(reported(prefix, s), starts) << s;
            ASSERT_EQ(reported(suffix, s), ends) << s;
            ASSERT_EQ(reported(table, s), inside) << s;
            ASSERT_EQ(reported(links, s), inside) << s;
        }
    }
}

// Every kind of trie, and both forms of the Aho-Corasick one (step table and failure links), against a
// plain search, on anchors that share prefixes and suffixes and overlap in the texts. The wide alphabet
// gives nodes more children than a linear scan handles, and bytes from 0x80 up (parts of UTF-8
// characters, and stray ones) among them. Long anchors and texts reach past the sixteen bytes that the
// prefix and suffix tries test before a walk, with the shortest anchor of a list anywhere from 1 to 20.
TEST(AnchorTrieTest, ReportsExactlyTheAnchorsATextHolds) {
    struct Run {
        std::string_view alphabet;
        size_t maxAnchors, maxAnchorLength, maxTextLength;
    };
    for (const Run& r : {Run{"abc/", 30, 5, 12}, Run{"abcdefgh/.\x80\xb9\xbf\xe5\xff", 120, 5, 12},
                         Run{"abc/\xff", 6, 20, 40}}) {
        SCOPED_TRACE(r.alphabet);
        expectAgreement(r.alphabet, r.maxAnchors, r.maxAnchorLength, r.maxTextLength);
    }
}

TEST(AnchorTrieTest, StopsWhenTheCallbackSaysSo) {
    AnchorTrie trie(AnchorTrie::Kind::Anywhere);
    trie.build({{"ab", 1}, {"b", 2}, {"bc", 3}});
    std::vector<uint32_t> seen;
    EXPECT_TRUE(trie.find("abc", [&](uint32_t id) {
        seen.push_back(id);
        return id == 2;
    }));
    EXPECT_EQ(seen.back(), 2u);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 3u), 0); // "bc" ends later, after the stop
    EXPECT_FALSE(AnchorTrie(AnchorTrie::Kind::Anywhere).find("abc", [](uint32_t) { return true; }));
}

} // namespace
