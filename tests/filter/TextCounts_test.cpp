#include "filter/TextCounts.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace tarnel;

namespace {

// Counts against a plain map, on texts that share their ends and lengths and differ in one middle byte,
// the same text under different kinds, and far more texts than the first table holds (it grows while
// counts are held).
TEST(TextCountsTest, CountsEachTextPerKindAsAMapWould) {
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i) {
        std::string t = "://ads.example.com/";
        t[7 + i % 11] = static_cast<char>('a' + i % 26);
        texts.push_back(t.substr(0, 1 + i % t.size()) + std::to_string(i / 40));
    }
    texts.push_back("");
    std::mt19937 rng(3);
    TextCounts counts;
    std::map<std::pair<unsigned, std::string>, uint32_t> expected;
    for (int i = 0; i < 20000; ++i) {
        const std::string& t = texts[rng() % texts.size()];
        const unsigned kind = rng() % TextCounts::kKinds;
        counts.add(kind, t);
        ++expected[{kind, t}];
    }
    EXPECT_EQ(counts.size(), expected.size());
    for (const std::string& t : texts) {
        for (unsigned kind = 0; kind < TextCounts::kKinds; ++kind) {
            const auto it = expected.find({kind, t});
            EXPECT_EQ(counts.count(kind, t), it == expected.end() ? 0u : it->second) << kind << " " << t;
        }
    }
    EXPECT_EQ(counts.count(0, "never added"), 0u);
}

} // namespace
