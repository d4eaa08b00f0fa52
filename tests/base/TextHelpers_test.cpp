#include "base/Ascii.h"
#include "base/ScriptText.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnel {
namespace {

TEST(Ascii, CaseAndBlanksAreAsciiOnly) {
    // Bytes of UTF-8 text (here the capital dotted I and a CJK character) are never folded.
    EXPECT_EQ(ascii::lower("HTTP://A\xC4\xB0Z/中文"), "http://a\xC4\xB0z/中文");
    EXPECT_TRUE(ascii::equalsNoCase("About:BLANK", "about:blank"));
    EXPECT_FALSE(ascii::equalsNoCase("about:blan", "about:blank"));
    EXPECT_FALSE(ascii::equalsNoCase("about:blankx", "about:blank"));

    struct Case {
        std::string in;
        std::string spaces; // trimmed of every C-locale space
        std::string blanks; // trimmed of space and tab only
    } cases[] = {
        {"  a b\t", "a b", "a b"},       {"\r\n a \v\f", "a", "\r\n a \v\f"}, {" \t ", "", ""}, {"", "", ""},
        {"\t名 称\t", "名 称", "名 称"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ascii::trim(c.in), c.spaces) << c.in;
        EXPECT_EQ(ascii::trim(c.in, ascii::kBlanks), c.blanks) << c.in;
    }
}

TEST(ScriptText, EscapesOnlyWhatIsAskedFor) {
    const std::string text = "a\"b'c\\d<e>\n\r\x01\xE2\x80\xA8z";
    struct Case {
        unsigned what;
        std::string out;
    } cases[] = {
        {0, text},
        {script::kLineBreaks | script::kDoubleQuote | script::kApostrophe,
         "a\\\"b\\'c\\d<e>\\n\\r\x01\xE2\x80\xA8z"},
        {script::kStringLiteral, "a\\\"b'c\\\\d\\u003ce\\u003e\\n\\r\\u0001\\u2028z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(script::escape(text, c.what), c.out) << c.what;
}

} // namespace
} // namespace tarnel
