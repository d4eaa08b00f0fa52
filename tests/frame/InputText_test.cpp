#include "frame/InputText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnel {
namespace {

TEST(InputTextTest, SuggestedFileNameStopsAtTheFirstCharacterAFileNameCannotHold) {
    struct Case {
        std::string text;
        std::string name;
    };
    const std::vector<Case> cases = {
        {"Notes for today", "Notes for today"},
        {"http://example.com/a", "http"},
        {"第一行\r\n第二行", "第一行"},
        {"a*b", "a"},
        {"what? now", "what"},
        {"say \"hi\"", "say "},
        {"x<y>z|w", "x"},
        {"dir\\file", "dir"},
        // Starting with one of them: every such character becomes "_", and the text is kept whole.
        {"/usr/bin:ok", "_usr_bin_ok"},
        {"\"quoted\"", "_quoted_"},
        {"\r\nline", "__line"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InputText::suggestedFileName(c.text), c.name) << c.text;
}

TEST(InputTextTest, LongTextsGiveANameTheFileSystemTakes) {
    const std::string ascii(1000, 'a');
    EXPECT_EQ(InputText::suggestedFileName(ascii).size(), InputText::kMaxNameBytes);

    // Three-byte characters: the cut lands on a character boundary.
    std::string chinese;
    for (int i = 0; i < 100; ++i)
        chinese += "字";
    const std::string name = InputText::suggestedFileName(chinese);
    EXPECT_LE(name.size(), InputText::kMaxNameBytes);
    EXPECT_EQ(name.size() % 3, 0u);
    EXPECT_EQ(name, chinese.substr(0, name.size()));
}

} // namespace
} // namespace tarnel
