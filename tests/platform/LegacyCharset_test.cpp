#include "lists/CharsetTermEncoding.h"
#include "lists/SearchTemplates.h"
#include "platform/LegacyCharset.h"

#include <gtest/gtest.h>

using namespace tarnel;

TEST(LegacyCharsetTest, TextTheSetHoldsIsConvertedAndTheRestRefused) {
    EXPECT_EQ(LegacyCharset::fromUtf8("GBK", "中文 a"), std::string("\xD6\xD0\xCE\xC4 a"));
    EXPECT_EQ(LegacyCharset::fromUtf8("GBK", "\xF0\x9F\x98\x80"), std::nullopt); // an emoji: not in GBK
    EXPECT_EQ(LegacyCharset::fromUtf8("NO-SUCH-SET", "a"), std::nullopt);
    EXPECT_EQ(LegacyCharset::fromUtf8("", "a"), std::nullopt);

    // An engine that names the set gets "%s" in it; text the set cannot hold falls back to UTF-8.
    const CharsetTermEncoding gbk("GBK");
    EXPECT_EQ(SubstituteSearchTerms("http://x/?q=%s", "中", &gbk), "http://x/?q=%D6%D0");
    EXPECT_EQ(SubstituteSearchTerms("http://x/?q=%s", "\xF0\x9F\x98\x80", &gbk), "http://x/?q=%F0%9F%98%80");
}
