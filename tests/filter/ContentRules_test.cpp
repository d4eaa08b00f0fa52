#include "filter/ContentRules.h"

#include <gtest/gtest.h>

#include <string>

using namespace tarnel;

TEST(ContentRules, LocalityTable) {
    constexpr int kSaved = 0x10;
    constexpr int kNow = 0x90;
    struct Case {
        int downAll;
        const char* next;
        const char* previous;
        int expected;
    };
    const Case cases[] = {
        {0, "file:///tmp/a.htm", "http://x.com/", kNow},
        {1, "file:///tmp/a.htm", "http://x.com/", 0x70},   // a local file gets everything
        {1, "C:\\a.htm", "about:blank", 0x70},             // drive paths count as local files
        {1, "http://x.com/", "file:///tmp/a.htm", kSaved}, // leaving the local file restores
        {1, "http://intra/", "file:///tmp/a.htm", kSaved},
        {1, "http://x.com/b", "http://x.com/", kSaved}, // same site, internet: restore
        {1, "http://y.com/", "http://x.com/", kNow},    // internet to internet: no change
        {2, "http://intra/", "http://intra/a", 0x70},   // same site on the local network
        {2, "http://x.com/", "http://intra/a", kSaved},
        {2, "http://intra/", "http://x.com/", kNow}, // written rule: no lift from the internet
        {1, "about:blank", "about:blank", kSaved},   // internal page, same site
        {1, "http://127.0.0.1.evil.com/", "file:///a", kSaved},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalityDownloadFlags(c.downAll, c.next, c.previous, kNow, kSaved), c.expected)
            << c.downAll << " " << c.next << " from " << c.previous;
}

TEST(ContentRules, TheMachinesAddressMakesTheLocalNetworkClass) {
    const std::pair<const char*, const char*> prefixes[] = {
        {"192.168.1.5", "http://192.168."}, {"10.0.0.1", "http://10.0."}, {"::1", ""},
        {"", ""}, {"1.2.3", ""}, {"300.1.1.1", ""}, {"1.2.3.4.5", ""}, {"1..2.3", ""},
    };
    for (const auto& [address, prefix] : prefixes)
        EXPECT_EQ(LocalNetworkPrefixOf(address), prefix) << address;
    // With the prefix, an address on the machine's own network is local: a lift from a local file stays.
    constexpr int kSaved = 0x10;
    constexpr int kNow = 0x90;
    EXPECT_EQ(LocalityDownloadFlags(2, "http://192.168.7.7/", "http://192.168.7.7/a", kNow, kSaved,
                                    "http://192.168."),
              0x70);
    // Without it the same address is the internet: the saved flags come back.
    EXPECT_EQ(LocalityDownloadFlags(2, "http://192.168.7.7/", "http://192.168.7.7/a", kNow, kSaved), kSaved);
}

TEST(ContentRules, KillerFile) {
    EXPECT_FALSE(ParseKillerFile(std::nullopt).fromFile);
    std::string short39(39, 'x');
    KillerScript s = ParseKillerFile(short39);
    EXPECT_FALSE(s.fromFile);
    EXPECT_FALSE(s.parseError);
    EXPECT_EQ(s.text, BuiltinKillerScript());

    KillerScript ok =
        ParseKillerFile(std::string("<SCRIPT language=JavaScript>var a = 1;  </Script> trailing"));
    EXPECT_TRUE(ok.fromFile);
    EXPECT_EQ(ok.language, "javascript");
    EXPECT_EQ(ok.text, "var a = 1;  ");

    // An HTML file that holds no script never runs: the built-in killer does, and the caller is told.
    KillerScript bad =
        ParseKillerFile(std::string("<html><body>nothing to run here at all, really.</body></html>"));
    EXPECT_TRUE(bad.parseError);
    EXPECT_FALSE(bad.fromFile);
    EXPECT_EQ(bad.text, BuiltinKillerScript());
}

TEST(ContentRules, StringLiteralCannotLeaveItsScript) {
    const std::string nasty = "a\"b'c\\d</script><script>alert(1)</script>\n\xE2\x80\xA8<!--";
    std::string lit = JsStringLiteral(nasty);
    EXPECT_EQ(lit.front(), '"');
    EXPECT_EQ(lit.back(), '"');
    EXPECT_EQ(lit.find("</"), std::string::npos);
    EXPECT_EQ(lit.find("<!--"), std::string::npos);
    EXPECT_EQ(lit.find('\n'), std::string::npos);
    EXPECT_EQ(lit.find("\xE2\x80\xA8"), std::string::npos);
    // Every quote inside is escaped: stripping escapes leaves no bare quote between the ends.
    std::string inner = lit.substr(1, lit.size() - 2);
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == '\\') {
            ++i;
            continue;
        }
        EXPECT_NE(inner[i], '"') << "unescaped quote at " << i;
    }
}
