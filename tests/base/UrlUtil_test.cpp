#include "base/UrlUtil.h"

#include <gtest/gtest.h>

#include <string>

using namespace tarnel;

namespace {

// One input and the exact text expected back, shared by the parent and site-root tables.
struct TextCase {
    std::string in;
    std::string out;
};

TEST(UrlUtilTest, GetParentUrlGoesOneLevelUp) {
    const TextCase cases[] = {
        {"http://example.com/b/c.htm", "http://example.com/b/"},
        {"http://example.com/b/", "http://example.com/"},
        {"http://news.example.com.cn/", "http://www.example.com.cn/"},
        {"http://news.example.com/", "http://www.example.com/"},
        {"http://example.com/", "http://www.example.com/"},
        {"http://example.com", "http://www.example.com"},
        {"https://a.b.example.org/", "https://www.example.org/"},
        {"http://news.example.de/", "http://www.example.de/"},
        {"C:\\dir\\sub\\", "C:\\dir\\"},
        {"C:\\dir\\", "C:\\"},
        {"C:\\dir\\sub\\file.txt", "C:\\dir\\sub\\"},
        {"\\\\server\\share\\dir\\", "\\\\server\\share\\"},
        {"file:///C:/dir/x.htm", "file:///C:/dir/"},
        // The query is not a path level, even when it holds slashes.
        {"http://example.com/a/b?u=http://x/y", "http://example.com/a/"},
        {"http://example.com/a/?q=1/2", "http://example.com/a/"},
        {"http://example.com?q=1", "http://example.com/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetParentUrl(c.in), c.out) << c.in;
    }
}

TEST(UrlUtilTest, GetParentUrlLeavesTopsAndNonAddressesAlone) {
    // Empty text, schemes without a path, a host already at www in either case, a numeric host,
    // plain words and the top of a drive or share all come back unchanged.
    for (const char* text : {"", "about:blank", "http://www.example.com/", "HTTP://WWW.EXAMPLE.COM/",
                             "http://192.168.1.1/", "just words", "C:\\", "\\\\server\\"}) {
        EXPECT_EQ(GetParentUrl(text), text) << text;
    }
}

// The climb ends at the www host with one slash, or at a drive's root. A numeric host has no
// labels to swap, so it stops at its first slash.
TEST(UrlUtilTest, GetRootUrlClimbsToTheTop) {
    EXPECT_EQ(GetRootUrl("http://news.example.com/a/b/c.htm"), "http://www.example.com/");
    EXPECT_EQ(GetRootUrl("https://x.y.example.com.cn/a/"), "https://www.example.com.cn/");
    EXPECT_EQ(GetRootUrl("C:\\dir\\sub\\file.txt"), "C:\\");
    EXPECT_EQ(GetRootUrl("http://10.0.0.1/a/b"), "http://10.0.0.1/");
    // Not an address: returned as it is.
    EXPECT_EQ(GetRootUrl("notes/a/b"), "notes/a/b");
}

// The scheme is matched in any case and kept as written. A query is cut even when no path precedes
// it, and a port stays. Any other scheme, or none at all, gives empty text.
TEST(UrlUtilTest, GetSiteRootUrl) {
    const TextCase cases[] = {
        {"http://example.com/a/b.htm", "http://example.com/"},
        {"HTTPS://example.com", "HTTPS://example.com/"},
        {"http://example.com?q=a/b", "http://example.com/"},
        {"http://example.com:8080/x", "http://example.com:8080/"},
        {"ftp://example.com/x", ""},
        {"example.com/x", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetSiteRootUrl(c.in), c.out) << c.in;
    }
}

TEST(UrlUtilTest, LooksLikeUrl) {
    for (const char* yes : {"http://x", "HTTPS://x", "file://x", "www.x.com", "WWW.x.com", "ftp://x",
                            "ftp.x.org", "res://x.dll/a", "about:blank", "C:\\x", "c:/x", "D:"}) {
        EXPECT_TRUE(LooksLikeUrl(yes, false)) << yes;
    }
    for (const char* no : {"", "example.com", "hello", "C:x", "javascript:alert(1)", "x http://y"}) {
        EXPECT_FALSE(LooksLikeUrl(no, false)) << no;
    }
    // With the second argument true, javascript and mailto addresses pass too, but only as the
    // leading scheme.
    EXPECT_TRUE(LooksLikeUrl("JavaScript:alert(1)", true));
    EXPECT_TRUE(LooksLikeUrl("mailto:a@b.c", true));
    // Only the scheme counts, not a word further on.
    EXPECT_FALSE(LooksLikeUrl("notes mailto:a@b.c", true));
}

// The scheme comes back lowercased. A single letter before the colon is a drive, a host with a
// port has no scheme, and a colon after a slash or in the query does not count.
TEST(UrlUtilTest, SchemeIsOnlyTheTextBeforeTheFirstColon) {
    EXPECT_EQ(url::schemeOf("HTTP://x"), "http");
    EXPECT_EQ(url::schemeOf("JavaScript:void(0)"), "javascript");
    EXPECT_EQ(url::schemeOf("C:\\dir"), "");
    EXPECT_EQ(url::schemeOf("localhost:8080/x"), "");
    EXPECT_EQ(url::schemeOf("example.com/?u=javascript:x"), "");
    EXPECT_FALSE(url::hasScheme("http://x/?next=javascript:alert(1)", "javascript"));
}

TEST(UrlUtilTest, ClassifyUrlLocalityParsesTheHost) {
    struct Case {
        std::string url;
        UrlLocality expected;
    };
    const Case cases[] = {
        {"about:blank", UrlLocality::Internal},
        {"res://host.dll/x.htm", UrlLocality::Internal},
        {"file:///C:/x.htm", UrlLocality::LocalFile},
        {"FILE:///home/x.htm", UrlLocality::LocalFile},
        {"C:\\x.htm", UrlLocality::LocalFile},
        {"http://localhost/", UrlLocality::LocalNetwork},
        {"http://LOCALHOST:8080/a.b", UrlLocality::LocalNetwork},
        {"http://127.0.0.1/", UrlLocality::LocalNetwork},
        {"http://127.1.2.3:81/x.y", UrlLocality::LocalNetwork},
        {"127.0.0.1/x", UrlLocality::LocalNetwork},
        {"http://[::1]/", UrlLocality::LocalNetwork},
        {"http://intranet/page.htm", UrlLocality::LocalNetwork},
        {"http://192.168.3.4/", UrlLocality::LocalNetwork},
        {"http://example.com/", UrlLocality::Internet},
        // Hostile hosts that merely begin like local ones.
        {"http://127.0.0.1.evil.com/", UrlLocality::Internet},
        {"http://localhost.evil.com/", UrlLocality::Internet},
        {"http://localhost@evil.com/", UrlLocality::Internet},
        {"http://evil.com/?localhost", UrlLocality::Internet},
        {"http://192.168.3.4.evil.com/", UrlLocality::Internet},
        {"http://10.0.0.1/", UrlLocality::Internet},
        {"http://[2001:db8::1]/", UrlLocality::Internet},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifyUrlLocality(c.url, "http://192.168."), c.expected) << c.url;
    }
    // Without a known local network a private address is not trusted.
    EXPECT_EQ(ClassifyUrlLocality("http://192.168.3.4/"), UrlLocality::Internet);
}

// Text of the form "javascript:...\x01|page" is classed by the page address after the bar, so the
// same script is Internet on one page and LocalFile on another.
TEST(UrlUtilTest, ClassifyScriptAddressByThePageItRunsIn) {
    EXPECT_EQ(ClassifyUrlLocality(std::string("javascript:x()\x01") + "|http://evil.com/"),
              UrlLocality::Internet);
    EXPECT_EQ(ClassifyUrlLocality(std::string("javascript:x()\x01") + "|file:///C:/a.htm"),
              UrlLocality::LocalFile);
}

} // namespace

// www is added only when the text is a name followed by exactly .com, .com.cn or .org, and the
// case is kept. Other suffixes, paths, schemes, existing subdomains and a suffix with no name are
// returned as they are.
TEST(UrlUtilTest, BareDomainsGetTheirWww) {
    const std::pair<const char*, const char*> cases[] = {
        {"example.com", "www.example.com"},
        {"Example.COM", "www.Example.COM"},
        {"example.com.cn", "www.example.com.cn"},
        {"example.org", "www.example.org"},
        {"example.community", "example.community"},
        {"example.com/x", "example.com/x"},
        {"www.example.com", "www.example.com"},
        {"http://example.com", "http://example.com"},
        {"news.example.com", "news.example.com"},
        {".com", ".com"},
        {"example", "example"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(url::completeBareDomain(text), expected) << text;
}
